#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/DataSource.h"

#include <QSqlDatabase>
#include <QString>

class Tdata;

// The engine the logic tests run on: SQLite, or the throwaway PostgreSQL cluster that scripts/test.sh starts
// (STORELEDGER_TEST_ENGINE=postgresql, with PGHOST and PGPORT naming its socket).
namespace testserver {
bool enabled();
// The cluster's maintenance database.
DataSource maintenance();
// A new empty database of its own for one test; withSchema: every fixed table already made. ctype: its
// lc_ctype (a shop's server has a UTF-8 one, such as "C.UTF-8", where pg_trgm counts Chinese as letters).
Result<DataSource> freshDatabase(bool withSchema, const QString &ctype = QStringLiteral("C"));
void dropDatabase(const DataSource &source);
// Runs a statement on the maintenance database (roles, terminating connections).
Result<void> maintenanceStatement(const QString &sql);
// A connection of the name to the maintenance database, opened unless the server refused (isOpen() says); the caller
// closes and removes it.
QSqlDatabase maintenanceConnection(const QString &name);
// The same to the database `source` names, on any server.
QSqlDatabase connection(const DataSource &source, const QString &name);
// The server ends the connection of `data`, as a restart or a network cut would.
Result<void> endConnection(const Tdata &data);
// The server takes new connections of the set's database or refuses them, as a stopped server does.
Result<void> allowConnections(const DataSource &set, bool allowed);
} // namespace testserver

// Skips a test whose behaviour is the embedded file's own (paths, file modes, the SQLite lock).
#define SQLITE_ONLY()                                                                                                  \
    if (testserver::enabled()) GTEST_SKIP() << "file-level behaviour of the embedded database"
// Skips a test of the server's own behaviour on SQLite.
#define SERVER_ONLY()                                                                                                  \
    if (!testserver::enabled()) GTEST_SKIP() << "behaviour of the database server"
