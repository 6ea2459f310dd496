#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/DataSource.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace backup {

// The server form of a backup and a restore, for a set whose folder names a PostgreSQL database. The client
// tools run as processes with an argument list; the connection comes from the environment (PGHOST, PGPORT,
// PGUSER, PGDATABASE) and libpq's own password means, never from the command line. A tool ends with this program,
// however it ends (killed included). A server found silent (a connection or a tool that got no answer within the
// connect time) is not waited on again in that backup or restore: it is said in the network's words.

// The file the client tools' own output goes to when they fail (the user is told what failed in words); none
// when empty.
void setToolLog(const QString &file);

// Drops the databases a killed restore of the set left on its server ("safekeep_new_<tag>…", "safekeep_old_<tag>…"),
// first ending the sessions that still hold them (of this program's role); fails, in words, when one stays. Nothing is
// dropped while a restore of the set runs (it holds the set's restore lock on the server), nor when the
// password saved for the set does not open the server's maintenance database: a backup needs no more than the set's
// own database, and the next restore drops them or says why it cannot.
Result<void> removeSpareDatabases(const DataSource &server);

// Dumps the set's database in the custom format into a new file in `targetFolder`, checks that the dump
// lists the account tables and returns the file's path. The caller moves it into place. pg_dump's output is written
// into the file by this program, every write, the sync and the size checked: a full disk is said in the full-disk
// sentence (an earlier backup the caller would replace stays as it was).
Result<QString> dumpServerDatabase(const DataSource &server, const QString &targetFolder,
                                   const QStringList &requiredTables);
// The part of the names of the databases a restore makes ("safekeep_new_<tag>…", "safekeep_old_<tag>…")
// that names the set's database.
QString spareDatabaseTag(const DataSource &server);
// Whether `dumpFile` is a custom-format dump listing every table of `requiredTables`.
Result<void> checkServerDump(const QString &dumpFile, const QStringList &requiredTables);
// What a dump needs before any program is ended: pg_dump at hand and a connection to the set's database.
Result<void> checkDumpPossible(const DataSource &server);
// Restores `dumpFile` into a new database on the set's server, checks it (it must open as a set), calls
// `endPrograms` and swaps it in under the set's database name in one transaction, then drops the replaced database.
// Holds the set's restore lock on the server throughout and first drops what a killed restore left. Everything that
// can refuse is checked before `endPrograms` is called: the connection, another restore of the set, a session on the
// set's database other than those of the back offices `endPrograms` ends (a "storeledger" session of this computer
// whose process `endsProcess` names: never one by its address alone), the dump and the database restored from it
// (every table a set of the version it is stamped with holds and, once it opened as a set, the whole structure the
// program makes, compared with a set made in a spare database; else the damaged-backup words), then closes the door
// (serverdoor: every program connecting from then on is refused at its start, until the restore returns) and asks for
// the sessions once more, so one that connected meanwhile keeps every program running; after it, any other session
// still connected refuses the swap, but for one the server started after the door closed: a program the door turns
// away is no user of the set, and cannot make the restore fail once it has ended anyone: the swap ends such a session
// (of this program's role) rather than wait on it. The swap runs on the door's own session, in one transaction that
// first finds the door still closed by it: it takes effect only while the door holds, and a session the server gives up
// takes its uncommitted swap with it. A swap whose COMMIT's answer was lost is looked up on new connections once that
// session is gone, and said as it stands: done, not done, or not known. Any failure leaves the set's database as it was
// and drops the new one, ending its sessions (left for the next run, and said so, when the server cannot be reached or
// the drop fails). Every connection, the tools' too, gives a silent server up as soon as the door's session does.
// Whether the backup is damaged is told by reading it whole on this computer first, and only that: the restore into the
// server runs its statements through psql, whose connection going bad is said in the network's words, or by the
// server's own cause where the server turns a connection of this program's away at once (its connection slots full),
// and a statement the server refuses in ours, neither as a damaged backup; the opening of the restored database as a
// set is judged alike. The client library's and the tools' text is kept in `logged`.
Result<void> restoreServerDatabase(const DataSource &server, const QString &dumpFile, const QStringList &requiredTables,
                                   const std::function<void()> &endPrograms = {},
                                   const std::function<bool(qint64)> &endsProcess = {});

// For tests: runs a hook once, at a moment of the next restore on a server that reaches it.
namespace restore_seam {
enum class Moment {
    RestoringDump,   // before the dump's statements are sent to the new database (psql not yet connected)
    OpeningRestored, // the dump restored, before the new database is opened as a set
    DoorChecked,     // in the swap's transaction, once the door's session found the door still closed
    CommitSending,   // the swap's renames made, before its COMMIT is sent
};
void at(Moment moment, std::function<void()> hook);
} // namespace restore_seam

} // namespace backup
