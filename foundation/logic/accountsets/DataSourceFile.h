#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/DataSource.h"

#include <optional>

#include <QString>

// The per-user data source "qmxslj": an INI file in the user's config folder whose key DatabaseFile names
// the account database the programs open. The connection's user and password are kept there as settings.
namespace datasource {
QString iniPath();
void setIniPath(const QString &path); // tests point it elsewhere; empty restores the default
// Points the data source at the set in `folder`: its server (the folder's "dbserver.ini") or folder + "KVLR.db"
// as DatabaseFile. Only the data source's own keys change. A data-source file that is not GBK text (it cannot be
// rewritten without losing what it holds) is kept beside it as "odbc.ini.damaged-<yyyyMMddhhmmss>" and a new one
// takes its place, so it stops no set from opening. A bad "dbserver.ini" stops its own set only.
Result<void> SetDataSourceFile(const QString &folder);
QString DatabaseFile();
// What the data source names now.
DataSource current();
// The server a set folder names in "dbserver.ini" (section PostgreSQL: Host, Port, Database, User; never a
// password), or nothing for a set whose data is its KVLR.db.
std::optional<DataSource> serverOfFolder(const QString &folder);
// The same, checked for an opening: a file that is not GBK text, a port that is not a number from 1 to 65535 or a
// missing Database or User fails with "数据库出错!", the reason and the file's path.
Result<std::optional<DataSource>> checkedServerOfFolder(const QString &folder);
Result<void> writeServerFile(const QString &folder, const DataSource &server);
QString password(); // "trovik" unless set; unused by SQLite
} // namespace datasource
