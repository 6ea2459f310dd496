#pragma once

#include "foundation/logic/Result.h"

#include <QString>

// The per-user data source "qmxslj": an INI file in the user's config folder whose key DatabaseFile names
// the account database the programs open. The connection's user and password are kept there as settings.
namespace datasource {
QString iniPath();
void setIniPath(const QString &path); // tests point it elsewhere; empty restores the default
// Writes folder + "KVLR.db" as DatabaseFile; nothing else in the file changes.
Result<void> SetDataSourceFile(const QString &folder);
QString DatabaseFile();
QString userId();   // "trovik" unless set
QString password(); // "trovik" unless set; unused by SQLite
} // namespace datasource
