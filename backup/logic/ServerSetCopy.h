#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/DataSource.h"

#include <QString>
#include <QStringList>

namespace backup {

// The server form of a backup and a restore, for a set whose folder names a PostgreSQL database. The client
// tools run as processes with an argument list; the connection comes from the environment (PGHOST, PGPORT,
// PGUSER, PGDATABASE) and libpq's own password means, never from the command line.

// Dumps the set's database in the custom format into a new file in `targetFolder`, checks that the dump
// lists the account tables and returns the file's path. The caller moves it into place.
Result<QString> dumpServerDatabase(const DataSource &server, const QString &targetFolder,
                                   const QStringList &requiredTables);
// The part of the names of the databases a restore makes ("safekeep_new_<tag>…", "safekeep_old_<tag>…")
// that names the set's database.
QString spareDatabaseTag(const DataSource &server);
// Whether `dumpFile` is a custom-format dump listing every table of `requiredTables`.
Result<void> checkServerDump(const QString &dumpFile, const QStringList &requiredTables);
// Restores `dumpFile` into a new database on the set's server, checks it and swaps it in under the set's
// database name in one transaction, then drops the replaced database. Refused while any other session is
// connected to the set's database; any failure leaves that database as it was and drops the new one.
Result<void> restoreServerDatabase(const DataSource &server, const QString &dumpFile,
                                   const QStringList &requiredTables);

} // namespace backup
