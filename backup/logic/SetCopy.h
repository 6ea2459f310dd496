#pragma once

#include "backup/logic/ProcessTermination.h"
#include "foundation/logic/Result.h"

#include <QString>

namespace backup {

// What a finished backup or restore has to tell besides its success.
struct SetCopyReport {
    TerminationReport backOffices; // the back offices asked to end first
};

// The folders a backup never writes into, nor into any folder below them.
struct ProtectedFolders {
    QString programFolder = {};  // the set registry, the seed, the demo set, the programs
    QStringList setFolders = {}; // every registered set's folder
};

// The first check of a backup; the window closes when it fails: "原数据库文件不存在！文件备份失败!".
Result<void> checkBackupSource(const QString &setFolder);
// Saves the set's KVLR.db as `target`: "请选择正确的备份路径!" for an empty path; otherwise ends the running
// back offices, copies the database online (a consistent copy even while the till writes), checks the
// copy and only then renames it over the target, and writes the checksum of its bytes beside it
// (checksumFileOf). Every failure is "数据备份失败!" with the reason beneath it in words (another program's lock in the
// busy sentence, kind Busy; a full disk in the full-disk sentence), what an engine, the system or a tool said of it
// kept in `logged` for the log, and leaves an existing target as it was. A backup writes only a new file or replaces an
// earlier backup; refused in words before anything is ended or written (kind Refused): a target in the set's own
// folder, in the program folder or a set's folder of `kept` (or below them), a name ending in -wal, -shm or -journal or
// with such a file beside it, a file another process has open (a descriptor or a lock), anything but a plain file, and
// a folder that cannot be written. A set whose folder names a server database is dumped by pg_dump (custom format)
// instead; the connection to it is also checked before any program is ended.
Result<SetCopyReport> backupSet(const QString &setFolder, const QString &target, const BackOfficeEnder &endBackOffices,
                                const ProtectedFolders &kept = {});

// The first checks of a restore, in order; the window closes when one fails: "数据库文件不存在！文件恢复失败!"
// (an empty path included) and "请确保本程序目录下面有数据库文件！文件恢复失败!".
Result<void> checkRestoreFiles(const QString &setFolder, const QString &source);
// What a restore does with a backup that has no checksum file (made before backups carried one).
enum class UncheckedBackup { Refuse, Restore };

// Copies `source` back over the set's KVLR.db: checks the backup's checksum (a backup without one only with
// UncheckedBackup::Restore, after the user was asked), refuses while a process other than the back offices has the
// set's database or its -wal or -shm open (a descriptor or a lock), copies the source into the set's folder and checks
// that it is a sound account database that the programs would open (every table and column of the version it is
// stamped with and, once opened and brought up to date, the whole structure the program makes for a set of this
// version, else the damaged-backup words; the same schema version rule and upgrade), closes the set's door
// (SetLock::Mode::Door: every program opening the set from then on is refused at its start, until the restore returns),
// asks again for those holders (one that opened the set meanwhile refuses it); only then ends the running back offices,
// takes the set's lock (refused while a till or a back office still has the set open, or any other process its database
// files), renames the copy over KVLR.db and removes the old companion files and KVLR.LOG. Every failure is
// "数据还原失败!" with the reason beneath it in words (what an engine, the system or a tool said in `logged`) and
// leaves the set's database as it was; the set's own database files are never a source. A file that cannot be written
// (a full disk, also where the copy is opened) is named as such, not the backup. Once past their first checks, a backup
// and a restore remove whatever a killed backup or restore of the set left, wherever it left it (removeLeftovers). A
// set on a server takes a pg_dump file, restored into a new database and swapped in under the set's database name
// (restoreServerDatabase, which asks the back offices to end only once all its checks have passed).
Result<SetCopyReport> restoreSet(const QString &setFolder, const QString &source, const BackOfficeEnder &endBackOffices,
                                 UncheckedBackup unchecked = UncheckedBackup::Refuse);

// The suffix of a backup of the set: ".db" (a copy of its KVLR.db), ".dump" for a set on a server (a pg_dump file).
QString backupSuffix(const QString &setFolder);

// A name from the save dialog: `suffix` (".db" unless given) added when it has none.
QString withDatabaseSuffix(const QString &fileName, const QString &suffix = QStringLiteral(".db"));

} // namespace backup
