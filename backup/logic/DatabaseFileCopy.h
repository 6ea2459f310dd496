#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/DataSource.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace backup {

// What a copy reads. A set's own database, which another program may be writing while it is read (its WAL and
// uncommitted work are handled by SQLite). Or a backup, never opened where it lies: its file, its -wal and its -journal
// are copied and the copy read as SQLite reads the backup (the log's whole commits with it, the unfinished transaction
// of a hot journal rolled back), so nothing beside it is made, changed, locked or deleted,
// whatever lies there (a -wal, -shm or -journal, sound or not), and it reads from a read-only medium as from any
// folder.
enum class CopySource { LiveDatabase, Backup };

// Why a copy's source was refused (an error of kind Invalid), for the caller's own words; None when the copy
// failed writing (a full disk) or succeeded.
enum class SourceFault { None, Unreadable, NotADatabase, Damaged, MissingTable };

// Copies the SQLite database `source` with SQLite's online backup into a new temporary file in `folder`: a
// consistent copy of the committed data. The copy is one self-contained file (rollback journal) that passed
// integrity_check (a damaged file's findings in a few lines) and holds every table of `requiredTables`; a Backup
// stamped with a version also holds every table and column a set of that version holds
// (schema::missingTableOfVersion), else it is Damaged.
// Returns the temporary file's path, held (see removeStaleCopies) until moveIntoPlace() or discardCopy(); on failure
// no temporary file is left, and `fault` tells whether the source was at fault. A source that cannot be opened or
// read is its own fault, never the folder's.
Result<QString> copyDatabaseInto(const QString &source, const QString &folder, CopySource kind,
                                 const QStringList &requiredTables = {}, SourceFault *fault = nullptr);

// A failure said as `message` with the words of `reason` beneath it (kind Busy when `reason` is another program's
// lock): the engine's, library's, tool's or system's own text of `reason`, its `logged` and the detail of a failed
// statement or of a lock, is kept for the log alone.
AppError failedWith(const QString &message, const AppError &reason);

// What a restore says of a damaged backup: "所选备份文件已损坏，不能用它还原。".
QString damagedBackupWords();

// Whether `file` is a copy of an account database, as a backup is: an SQLite database with a schema version that
// holds every table of `requiredTables`. Read as an unchanging file: no lock, no journal, nothing written beside it.
bool isAccountDatabaseCopy(const QString &file, const QStringList &requiredTables);

// A new empty temporary file in `folder` for a copy another tool writes (a server's dump), held like the copies of
// copyDatabaseInto until moveIntoPlace() or discardCopy(), so a killed run's file is found by removeStaleCopies.
Result<QString> reserveTemporaryFile(const QString &folder);
// The same, holding `bytes`: each write and the sync checked, so they are on the disk before it takes any file's
// place; a full disk in the full-disk words.
Result<QString> temporaryFileHolding(const QString &folder, const QByteArray &bytes);

// An empty database on the set's server, made when asked for (the caller drops it); none for a file set.
using EmptyDatabase = std::function<Result<DataSource>()>;

// Whether a restore's copy (a file, or a database on the set's server) opens as a set: the programs' own opening,
// with its schema version rule and the upgrade of an older set (a file without the lock of its folder, which the
// restore holds). What opening would refuse is never swapped in; the refusal is in words (kind Invalid) and names
// `chosen`, the backup the user chose, in place of the copy. An opening that failed for a cause not the copy's (the
// server out of reach, or refusing the connection; another program's lock) is said by that cause. Opened, the copy must
// then have the whole structure the program makes for a set of this version with a stock table for each of its
// locations (schema::readStructure), made for the comparison in `emptyDatabase` or, for a file, in a held folder of the
// system's temporary folder (once a process, for the same engine and locations; see removeStaleScratch); what differs
// is refused in the damaged-backup words, a few lines of it beneath.
Result<void> opensAsSet(const DataSource &copy, const QString &chosen, const EmptyDatabase &emptyDatabase = {});

// Makes `temporary` durable and renames it over `target` (atomic: `target` is either the old or the new
// file), then makes the rename durable. On failure `temporary` is removed and `target` untouched.
Result<void> moveIntoPlace(const QString &temporary, const QString &target);

// Removes a temporary copy that will not be placed.
void discardCopy(const QString &temporary);
// Removes the temporary copies in `folder` that a killed backup or restore left behind (".KVLR-copy-*.tmp" and
// their companions, and the ".safekeep-*.tmp" dumps of earlier versions); a copy another program is still writing
// is kept. Returns how many were removed.
int removeStaleCopies(const QString &folder);
// Removes the folders a killed restore left in the system's temporary folder where it made the structure it compares
// a backup against ("safekeep-structure-*"); one a running restore holds is kept. Returns how many were removed.
int removeStaleScratch();

// A note in a set's folder of the folders where a backup of the set makes its temporary copies (its target's folder),
// each written and synced before anything is made there, held under an flock() while the backup runs and removed as it
// ends: one nobody holds was left by a killed backup, whose copies removeLeftovers finds through it. A note that
// cannot be written (the set's disk full) refuses nothing: the copies are then found where a later backup copies into
// the same folder.
class FoldersNote {
  public:
    explicit FoldersNote(const QString &setFolder) : m_setFolder(setFolder) {}
    ~FoldersNote();
    FoldersNote(const FoldersNote &) = delete;
    FoldersNote &operator=(const FoldersNote &) = delete;
    void add(const QString &folder);

  private:
    QString m_setFolder;
    QString m_path;
    int m_fd = -1;
};

// Removes whatever killed backups and restores of the set at `setFolder` left, wherever they left it: the temporary
// copies in the set's folder (a restore's) and in every folder a note of a killed backup names (FoldersNote), each
// with its -wal, -shm and -journal (removeStaleCopies), and the structure folders in the system's temporary folder
// (removeStaleScratch). Nothing a running backup or restore holds is removed.
void removeLeftovers(const QString &setFolder);

// Writes the WAL of an existing database back into its file and ends every transaction a crashed program
// left behind, so its companion files hold nothing the file still needs. False when it could not.
bool checkpointDatabase(const QString &file);

} // namespace backup
