#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/DataSource.h"

#include <QString>

class Tdata;

namespace serversets {
// Connects once (with `password` when given, else libpq's own means) and says which server answered;
// a refused login gives "数据库出错!" with the server's message.
Result<QString> testConnection(const DataSource &server, const QString &password = {});
// Gives an empty server database every fixed table and operator 947 (empty password, every right), and the
// demo shop's data when a demo script is given. A database that holds any table is refused.
Result<void> createSetDatabase(const DataSource &server, const QString &demoScript = {});
// libpq's password file: PGPASSFILE, else ~/.pgpass.
QString passwordFilePath();
// Adds or replaces the line of this server, database and user in the password file, which is kept at mode 0600.
Result<void> rememberPassword(const DataSource &server, const QString &password);
} // namespace serversets
