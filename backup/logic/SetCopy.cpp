#include "backup/logic/SetCopy.h"

#include "backup/logic/BackupChecksum.h"
#include "backup/logic/DatabaseFileCopy.h"
#include "backup/logic/FileHolders.h"
#include "backup/logic/ServerSetCopy.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/SetLock.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace backup {
namespace {

const QString kDatabase = QStringLiteral("KVLR.db");
const QStringList kCompanions = {QStringLiteral("KVLR.db-wal"), QStringLiteral("KVLR.db-shm"),
                                 QStringLiteral("KVLR.db-journal")};
const QStringList kAccountTables = {QStringLiteral("商品"), QStringLiteral("销售主"), QStringLiteral("权限密码")};

QString databaseOf(const QString &setFolder)
{
    return QDir(setFolder).absoluteFilePath(kDatabase);
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat first, second;
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    const QFileInfo left(a), right(b);
    const QString leftFolder = QDir(left.absolutePath()).canonicalPath();
    return !leftFolder.isEmpty() && leftFolder == QDir(right.absolutePath()).canonicalPath() &&
           left.fileName() == right.fileName();
}

// The set's database, its companions, its engine log and its lock and server files: replacing or reading one of
// them as a backup file would destroy the set.
bool isSetFile(const QString &setFolder, const QString &path)
{
    QStringList own = kCompanions;
    own << kDatabase << QStringLiteral("KVLR.LOG") << QStringLiteral("KVLR.lock") << QStringLiteral("dbserver.ini");
    for (const QString &name : own)
        if (sameFile(path, QDir(setFolder).absoluteFilePath(name))) return true;
    return false;
}

// Whether `folder` (canonical) is `kept` or lies below it, however either is reached (a link, a bind mount): each
// folder on the way up is compared with `kept` as the same folder, by device and inode.
bool within(const QString &folder, const QString &kept)
{
    struct stat keptFolder;
    if (kept.isEmpty() || ::stat(QFile::encodeName(kept).constData(), &keptFolder) != 0) return false;
    for (QDir up(folder);;) {
        struct stat step;
        if (::stat(QFile::encodeName(up.absolutePath()).constData(), &step) == 0 && step.st_dev == keptFolder.st_dev &&
            step.st_ino == keptFolder.st_ino)
            return true;
        if (up.isRoot() || !up.cdUp()) return false;
    }
}

// Whether the existing file `path` is an earlier backup, told by its content: a copy of a set's database or a
// server set's dump. Never a set's own database, whatever it holds.
bool isEarlierBackup(const QString &path)
{
    if (QFileInfo(path).fileName().compare(kDatabase, Qt::CaseInsensitive) == 0) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const bool dump = file.read(5) == "PGDMP";
    file.close();
    return dump ? checkServerDump(path, kAccountTables).ok() : isAccountDatabaseCopy(path, kAccountTables);
}

const QStringList kLogSuffixes = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

QStringList withLogFiles(const QString &database)
{
    QStringList files{database};
    for (const QString &suffix : kLogSuffixes)
        files << database + suffix;
    return files;
}

// Why `path` cannot take a backup of the set in `setFolder`, or nothing. A backup writes a new file or replaces an
// earlier backup: never a file of the program or of a set (the registry, the seed, a database, a settings file), a
// database's log, nor a file another program has open, which would go on writing into the replaced file.
std::optional<QString> refusedTarget(const QString &setFolder, const ProtectedFolders &kept, const QString &path)
{
    const QFileInfo target(path);
    const QString folder = QDir(target.absolutePath()).canonicalPath();
    if (folder.isEmpty())
        return QStringLiteral("文件夹 %1 不存在，请另选备份路径。")
            .arg(QDir::toNativeSeparators(target.absolutePath()));
    if (isSetFile(setFolder, path) || within(folder, setFolder))
        return QStringLiteral("不能把备份写在账套自己的文件夹里(那里是账套的数据库文件和设置文件)，请另选文件夹。");
    for (const QString &other : kept.setFolders)
        if (within(folder, other))
            return QStringLiteral("所选文件在另一个账套的文件夹里，不能覆盖另一个账套的数据库文件或设置文件，"
                                  "请另选文件夹。");
    if (within(folder, kept.programFolder))
        return QStringLiteral("所选文件在程序文件夹里，不能覆盖程序自己的文件(账套登记库、新账套的样本数据库等)，"
                              "请另选文件夹。");
    for (const QString &suffix : kLogSuffixes)
        if (target.fileName().endsWith(suffix, Qt::CaseInsensitive))
            return QStringLiteral("以 %1 结尾的是数据库的日志文件，不能作为备份文件，请另选文件名。").arg(suffix);
    if ((target.exists() || target.isSymLink()) && !target.isFile())
        return QStringLiteral("所选的 %1 不是普通文件，不能作为备份文件，请另选文件名。").arg(target.fileName());
    // a log beside the name: SQLite would replay another database's frames onto the backup when it is opened
    for (const QString &companion : withLogFiles(path).mid(1))
        if (QFileInfo::exists(companion))
            return QStringLiteral("所选文件旁有另一个数据库的日志文件 %1，不能在这里备份，请另选文件名。")
                .arg(QFileInfo(companion).fileName());
    if (const QList<qint64> holders = processesHolding({path}); !holders.isEmpty())
        return QStringLiteral("所选文件正被另一个程序打开(%1)，不能作为备份文件，请另选文件名。")
            .arg(holdersText(holders));
    if (target.exists() && !isEarlierBackup(path))
        return QStringLiteral("所选的 %1 已经存在，它不是本程序的备份文件，不能覆盖它，请另选文件名。")
            .arg(target.fileName());
    return std::nullopt;
}

// Why nothing can be written in the target's folder (read-only, no right to), the system's reason for the log; none
// when it can.
std::optional<AppError> unwritableFolder(const QString &path)
{
    const QString folder = QDir(QFileInfo(path).absolutePath()).canonicalPath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0) return std::nullopt;
    return makeLoggedError(QStringLiteral("数据备份失败!"),
                           QStringLiteral("无法在文件夹 %1 中写入文件").arg(QDir::toNativeSeparators(folder)),
                           qt_error_string(errno), ErrorKind::Refused);
}

// The processes that keep a restore from replacing the set's database: every other process with the database or its
// log files open or holding the set's lock, or, before the back offices were asked to end, every one that `ending`
// does not end (a back office of another user, a holder whose number cannot be told, such as a program of a pid
// namespace this one cannot see, which only its byte of the lock file shows).
std::optional<QString> refusedByHolders(const QString &setFolder, const BackOfficeEnder *ending)
{
    const Result<QList<qint64>> programs = SetLock::holdersOf(setFolder);
    if (!programs) {
        // the system's own reason goes to the log; our words are shown
        if (const QString reason = engineReason(programs.error()); !reason.isEmpty()) qWarning().noquote() << reason;
        return programs.error().message + QStringLiteral(" ") + programs.error().detail;
    }
    // one answer per program: a lock on the database whose holder cannot be told is one of those the lock file
    // already counts, unless it counts none
    QList<qint64> holders = *programs;
    for (const qint64 pid : processesHolding(withLogFiles(databaseOf(setFolder))))
        if (!holders.contains(pid)) holders << pid;
    if (ending) holders.removeIf([ending](qint64 pid) { return ending->endsProcess(pid); });
    if (holders.isEmpty()) return std::nullopt;
    return QStringLiteral("账套的数据库文件正被其它程序打开(%1)，请先关闭它们再还原。").arg(holdersText(holders));
}

// Once the set's door is closed, an opener that began before holds the set's lock, or its byte of the lock file, only
// until it sees the door: asks `free` again for that moment while it does not hold, never longer. Whether it holds.
bool onceOpenersPassed(const std::function<bool()> &free)
{
    for (QDeadlineTimer patience(1000);; QThread::msleep(2)) {
        if (free()) return true;
        if (patience.hasExpired()) return false;
    }
}

// "失败" with the reason's words beneath; what an engine, the system or a client tool said of it only for the log.
AppError failure(const QString &message, const AppError &reason, const QString &more = {})
{
    AppError said = failedWith(message, reason);
    said.detail = (said.detail + more).trimmed();
    return said;
}

// Places a checked copy (or dump) over `target` with the checksum of its bytes beside it. The checksum is written whole
// on the disk before anything is replaced: a disk with room for the copy alone leaves the target as it was.
Result<void> placeWithChecksum(const QString &copy, const QString &target)
{
    Result<QString> checksum = fileChecksum(copy);
    if (!checksum) {
        discardCopy(copy);
        return checksum.error();
    }
    const Result<QString> line =
        temporaryFileHolding(QFileInfo(target).absolutePath(), checksumLine(target, *checksum));
    if (!line) {
        discardCopy(copy);
        return line.error();
    }
    // an older backup's checksum never stands beside the new backup
    const QString checksumFile = checksumFileOf(target);
    if (QFileInfo::exists(checksumFile) && !QFile::remove(checksumFile)) {
        discardCopy(copy);
        discardCopy(*line);
        return makeError(QStringLiteral("无法替换校验文件 %1").arg(checksumFile));
    }
    if (Result<void> placed = moveIntoPlace(copy, target); !placed) {
        discardCopy(*line);
        return placed;
    }
    return moveIntoPlace(*line, checksumFile);
}

// Where the client tools' own output is kept when they fail: beside the set's server file.
QString toolLogOf(const QString &setFolder)
{
    return QDir(setFolder).absoluteFilePath(QStringLiteral("safekeep.log"));
}

QString notEndedText(const TerminationReport &report)
{
    if (report.notEnded.isEmpty()) return {};
    QStringList pids;
    for (qint64 pid : report.notEnded)
        pids << QString::number(pid);
    return QStringLiteral("\n未能结束的后台程序（进程号）：%1").arg(pids.join(QStringLiteral(", ")));
}

} // namespace

Result<void> checkBackupSource(const QString &setFolder)
{
    if (datasource::serverOfFolder(setFolder)) return {}; // the server says at the copy whether it is there
    if (!QFileInfo(databaseOf(setFolder)).isFile())
        return makeError(QStringLiteral("原数据库文件不存在！文件备份失败!"), databaseOf(setFolder));
    return {};
}

Result<SetCopyReport> backupSet(const QString &setFolder, const QString &target, const BackOfficeEnder &endBackOffices,
                                const ProtectedFolders &kept)
{
    const QString failed = QStringLiteral("数据备份失败!");
    if (Result<void> found = checkBackupSource(setFolder); !found) return found.error();
    const QString path = target.trimmed();
    if (path.isEmpty()) return makeError(QStringLiteral("请选择正确的备份路径!"));
    if (const std::optional<QString> refused = refusedTarget(setFolder, kept, path))
        return makeError(failed, *refused, ErrorKind::Refused);
    if (std::optional<AppError> unwritable = unwritableFolder(path)) return *unwritable;

    removeLeftovers(setFolder); // whatever a killed backup or restore of the set left, wherever it left it
    // this backup's copy is made in the target's folder: should it be killed, the next backup or restore looks there
    const QString targetFolder = QFileInfo(path).absolutePath();
    FoldersNote note(setFolder);
    SetCopyReport report;
    if (const std::optional<DataSource> server = datasource::serverOfFolder(setFolder)) {
        setToolLog(toolLogOf(setFolder));
        // what can refuse is asked before any back office is ended
        if (Result<void> reachable = checkDumpPossible(*server); !reachable) return failure(failed, reachable.error());
        if (Result<void> spare = removeSpareDatabases(*server); !spare) return failure(failed, spare.error());
        if (endBackOffices) report.backOffices = endBackOffices();
        // what a killed backup of any set left in the target's folder
        note.add(targetFolder);
        removeStaleCopies(targetFolder);
        // the server's dump is a consistent snapshot while the till writes
        Result<QString> dump = dumpServerDatabase(*server, targetFolder, kAccountTables);
        if (!dump) return failure(failed, dump.error());
        if (Result<void> placed = placeWithChecksum(*dump, path); !placed) return failure(failed, placed.error());
        return report;
    }
    // Shared, and taken before the back offices are ended (they share it): the till may go on writing, but no
    // restore can swap the file while it is read.
    SetLock lock;
    if (Result<void> locked = lock.acquire(setFolder, SetLock::Mode::Shared); !locked)
        return failure(failed, locked.error());
    if (endBackOffices) report.backOffices = endBackOffices();
    note.add(targetFolder);
    removeStaleCopies(targetFolder); // what a killed backup of any set left in the target's folder
    Result<QString> copy = copyDatabaseInto(databaseOf(setFolder), targetFolder, CopySource::LiveDatabase);
    if (!copy) return failure(failed, copy.error());
    if (Result<void> placed = placeWithChecksum(*copy, path); !placed) return failure(failed, placed.error());
    return report;
}

Result<void> checkRestoreFiles(const QString &setFolder, const QString &source)
{
    const QString path = source.trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return makeError(QStringLiteral("数据库文件不存在！文件恢复失败!"), path);
    if (!datasource::serverOfFolder(setFolder) && !QFileInfo(databaseOf(setFolder)).isFile())
        return makeError(QStringLiteral("请确保本程序目录下面有数据库文件！文件恢复失败!"), databaseOf(setFolder));
    return {};
}

Result<SetCopyReport> restoreSet(const QString &setFolder, const QString &source, const BackOfficeEnder &endBackOffices,
                                 UncheckedBackup unchecked)
{
    const QString failed = QStringLiteral("数据还原失败!");
    if (Result<void> found = checkRestoreFiles(setFolder, source); !found) return found.error();
    const QString path = source.trimmed();
    if (isSetFile(setFolder, path))
        return makeError(failed, QStringLiteral("所选文件是账套正在使用的数据库文件，不能用它还原。"));
    const Result<ChecksumCheck> checksum = checkChecksum(path);
    if (!checksum) return failure(failed, checksum.error());
    if (*checksum == ChecksumCheck::Missing && unchecked == UncheckedBackup::Refuse)
        return makeError(failed,
                         QStringLiteral("所选备份文件没有校验文件(%1)，无法确认它完好。")
                             .arg(QFileInfo(checksumFileOf(path)).fileName()),
                         ErrorKind::Refused);

    removeLeftovers(setFolder); // whatever a killed backup or restore of the set left, wherever it left it
    SetCopyReport report;
    const auto endPrograms = [&] {
        if (endBackOffices) report.backOffices = endBackOffices();
    };
    if (const std::optional<DataSource> server = datasource::serverOfFolder(setFolder)) {
        setToolLog(toolLogOf(setFolder));
        // the server's session list stands in for the lock file
        Result<void> restored = restoreServerDatabase(*server, path, kAccountTables, endPrograms,
                                                      [&](qint64 pid) { return endBackOffices.endsProcess(pid); });
        if (!restored) return failure(failed, restored.error(), notEndedText(report.backOffices));
        QFile::remove(QDir(setFolder).absoluteFilePath(QStringLiteral("KVLR.LOG")));
        return report;
    }
    // Everything that can refuse comes before any back office is ended: another program holding the set's
    // files (the stock sqlite3 tool holds no lock file), then the backup itself.
    if (const std::optional<QString> held = refusedByHolders(setFolder, &endBackOffices))
        return makeError(failed, *held, ErrorKind::Busy);
    SourceFault fault = SourceFault::None;
    Result<QString> copy = copyDatabaseInto(path, setFolder, CopySource::Backup, kAccountTables, &fault);
    if (!copy) {
        const AppError &reason = copy.error();
        // a copy that could not be written (a full disk) says so: the backup may well be sound
        if (fault == SourceFault::None) return failure(failed, reason);
        const QString words = fault == SourceFault::Damaged ? damagedBackupWords()
                              : fault == SourceFault::Unreadable ? QStringLiteral("无法读取所选文件，不能用它还原。")
                                                                 : QStringLiteral("所选文件不是完好的账套数据库。");
        return failure(failed, makeLoggedError(words, (reason.message + QLatin1Char('\n') + reason.detail).trimmed(),
                                               reason.logged));
    }
    if (Result<void> opens = opensAsSet(DataSource::sqliteFile(*copy), path); !opens) {
        discardCopy(*copy);
        return failure(failed, opens.error());
    }
    // The door closes before the holders are asked the last time, so nothing can come between that answer and the
    // swap: a program opening the set from now on is refused at its start. It opens again as this returns.
    SetLock door;
    if (Result<void> closed = door.acquire(setFolder, SetLock::Mode::Door); !closed) {
        discardCopy(*copy);
        return failure(failed, closed.error());
    }
    // Asked again right before any back office is ended: a program that opened the set while the backup was copied
    // and checked (a till started meanwhile) keeps every program running.
    std::optional<QString> held;
    if (!onceOpenersPassed([&] { return !(held = refusedByHolders(setFolder, &endBackOffices)); })) {
        discardCopy(*copy);
        return makeError(failed, *held, ErrorKind::Busy);
    }

    endPrograms();
    // Exclusive, waiting only for openers passing the closed door: a till or a back office that still has the set open
    // keeps its file.
    SetLock lock;
    Result<void> locked;
    onceOpenersPassed([&] {
        locked = lock.acquire(setFolder, SetLock::Mode::Exclusive);
        return locked || locked.error().kind != ErrorKind::Busy;
    });
    if (!locked) {
        discardCopy(*copy);
        AppError reason = locked.error();
        reason.detail.clear(); // the lock file's name says nothing more to the user
        return failure(failed, reason, notEndedText(report.backOffices));
    }
    if (const std::optional<QString> held = refusedByHolders(setFolder, nullptr)) {
        discardCopy(*copy);
        return makeError(failed, (*held + notEndedText(report.backOffices)).trimmed(), ErrorKind::Busy);
    }

    // The old file's WAL goes back into it first, so removing the companions below loses nothing while
    // the old file is still the set's database; a leftover -wal must never meet the new file. When it cannot
    // be written back, every file stays as it was.
    if (!checkpointDatabase(databaseOf(setFolder))) {
        discardCopy(*copy);
        return makeError(failed,
                         QStringLiteral("无法把账套数据库的日志(KVLR.db-wal)写回数据库文件，账套的文件都保持原样。"));
    }
    for (const QString &name : kCompanions) {
        const QString companion = QDir(setFolder).absoluteFilePath(name);
        if (QFileInfo::exists(companion) && !QFile::remove(companion)) {
            discardCopy(*copy);
            return makeError(failed, QStringLiteral("无法删除文件 %1").arg(companion));
        }
    }
    // the new file keeps the old one's access rights (a till of another user may share the set)
    QFile::setPermissions(*copy, QFileInfo(databaseOf(setFolder)).permissions());
    if (Result<void> placed = moveIntoPlace(*copy, databaseOf(setFolder)); !placed)
        return failure(failed, placed.error());
    QFile::remove(QDir(setFolder).absoluteFilePath(QStringLiteral("KVLR.LOG")));
    return report;
}

QString backupSuffix(const QString &setFolder)
{
    return datasource::serverOfFolder(setFolder) ? QStringLiteral(".dump") : QStringLiteral(".db");
}

QString withDatabaseSuffix(const QString &fileName, const QString &suffix)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) return fileName;
    return fileName + suffix;
}

} // namespace backup
