#pragma once

#include "backup/logic/ProcessTermination.h"
#include "foundation/logic/Result.h"

#include <QString>

namespace backup {

// What a finished backup or restore has to tell besides its success.
struct SetCopyReport {
    TerminationReport backOffices; // the back offices asked to end first
};

// The first check of a backup; the window closes when it fails: "原数据库文件不存在！文件备份失败!".
Result<void> checkBackupSource(const QString &setFolder);
// Saves the set's KVLR.db as `target`: "请选择正确的备份路径!" for an empty path; otherwise ends the running
// back offices, copies the database online (a consistent copy even while the till writes), checks the
// copy and only then renames it over the target. Every failure is "数据备份失败!" with the reason beneath it
// and leaves an existing target as it was; the set's own database files are never a target.
// A set whose folder names a server database is dumped by pg_dump (custom format) instead.
Result<SetCopyReport> backupSet(const QString &setFolder, const QString &target, const BackOfficeEnder &endBackOffices);

// The first checks of a restore, in order; the window closes when one fails: "数据库文件不存在！文件恢复失败!"
// (an empty path included) and "请确保本程序目录下面有数据库文件！文件恢复失败!".
Result<void> checkRestoreFiles(const QString &setFolder, const QString &source);
// Copies `source` back over the set's KVLR.db: ends the running back offices, takes the set's lock (refused
// while a till or a back office still has the set open), checks that the source is a sound account
// database, copies it into the set's folder and renames it over KVLR.db, then removes the old companion
// files and KVLR.LOG. Every failure is "数据还原失败!" with the reason beneath it and leaves the set's
// database as it was; the set's own database files are never a source.
// A set on a server takes a pg_dump file, restored into a new database and swapped in under the set's
// database name; refused while any other session has that database open.
Result<SetCopyReport> restoreSet(const QString &setFolder, const QString &source,
                                 const BackOfficeEnder &endBackOffices);

// A name from the save dialog: ".db" added when it has no suffix.
QString withDatabaseSuffix(const QString &fileName);

} // namespace backup
