#include "backup/logic/DatabaseFileCopy.h"

#include "foundation/logic/database/GbkCollation.h"
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/SchemaStructure.h"
#include "foundation/logic/database/ServerProbe.h"
#include "foundation/logic/database/SetLock.h"
#include "foundation/logic/database/SqlDialect.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "foundation/logic/text/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace backup {
namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A database file nobody writes, opened only for reading as an SQLite URI: read as its bytes stand, without a
// lock, nothing made beside it.
QString unchangingUri(const QString &file)
{
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=ro&immutable=1");
}

// One sqlite3 connection, closed when it goes.
class Connection {
  public:
    Connection(const QString &file, int flags)
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, flags, nullptr);
        if (m_db) {
            sqlite3_busy_timeout(m_db, 10000);
            sqlite3_extended_result_codes(m_db, 1); // a write that failed tells why (SQLITE_IOERR_WRITE, ...)
        }
        // indexes of the account database are ordered by it: quick_check needs it
        if (m_rc == SQLITE_OK) registerGbkCollation(m_db);
    }
    ~Connection() { close(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool opened() const { return m_rc == SQLITE_OK; }
    sqlite3 *handle() const { return m_db; }
    QString error() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory"); }
    bool close()
    {
        const int rc = m_db ? sqlite3_close(m_db) : SQLITE_OK;
        m_db = nullptr;
        return rc == SQLITE_OK;
    }
    // The rows of a statement, each value as text, or an error text.
    Result<QList<QStringList>> rows(const QByteArray &sql, const QStringList &values = {}) const
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) return makeError(error());
        for (int i = 0; i < values.size(); ++i) {
            const QByteArray text = values[i].toUtf8();
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        QList<QStringList> found;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
            found << row;
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) return makeError(error());
        return found;
    }
    // The rows of a statement's first column, or an error text.
    Result<QStringList> column(const char *sql, const QStringList &values = {}) const
    {
        const Result<QList<QStringList>> found = rows(sql, values);
        if (!found) return found.error();
        QStringList first;
        for (const QStringList &row : *found)
            first << row.value(0);
        return first;
    }

  private:
    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_ERROR;
};

// What a full disk is said with.
QString fullDiskWords(const QString &folder)
{
    return QStringLiteral("磁盘空间已满，无法在文件夹 %1 中写入。请腾出空间后再试。").arg(folder);
}

// A failure writing the copy in `folder`: what failed there (the disk full above all), never the source. The
// engine's or the system's reason is for the log.
AppError writeFailure(const QString &folder, int rc, int systemErrno)
{
    const QString reason = systemErrno != 0 ? systemError(systemErrno) : QString::fromUtf8(sqlite3_errstr(rc));
    if ((rc & 0xff) == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT)
        return makeLoggedError(fullDiskWords(folder), {}, reason);
    return makeLoggedError(QStringLiteral("无法在文件夹 %1 中写入文件").arg(folder), {}, reason);
}

AppError writeFailure(const QString &folder, const Connection &into)
{
    return writeFailure(folder, sqlite3_extended_errcode(into.handle()), sqlite3_system_errno(into.handle()));
}

// A fault of the copy's source, noted for the caller; `logged` is the engine's or the system's own text.
AppError sourceFailure(SourceFault fault, const QString &message, const QString &detail, SourceFault *noted,
                       const QString &logged = {})
{
    if (noted) *noted = fault;
    return makeLoggedError(message, detail, logged, ErrorKind::Invalid);
}

// The programs' busy sentence: another program's lock, said as the programs say it when they open a set.
const QString &busyWords()
{
    static const QString text = QStringLiteral("数据库正忙，请稍后再试!");
    return text;
}

// A failure reading a database, by its code: another program's lock (its read locks of the WAL held, the file
// held exclusively), pages that fail SQLite's checks, a file that is no database, or one that cannot be read at all.
// The engine's reason is for the log.
AppError readFailure(int rc, const QString &reason, SourceFault *noted)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return makeLoggedError(busyWords(), {}, reason, ErrorKind::Busy);
    case SQLITE_NOTADB:
        return sourceFailure(SourceFault::NotADatabase, QStringLiteral("不是数据库文件"), {}, noted, reason);
    case SQLITE_CORRUPT:
        return sourceFailure(SourceFault::Damaged, QStringLiteral("数据库文件已损坏"), {}, noted, reason);
    default:
        return sourceFailure(SourceFault::Unreadable, QStringLiteral("无法读取数据库文件"), {}, noted, reason);
    }
}

AppError readFailure(const Connection &db, SourceFault *noted)
{
    return readFailure(sqlite3_extended_errcode(db.handle()), db.error(), noted);
}

// Whether the folder of `file` has less room left than an opening of it may write: a log and its index, and an
// upgrade's pages, up to about the file's own size.
bool lacksRoomToOpen(const QString &file)
{
    struct statvfs room;
    if (::statvfs(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &room) != 0) return false;
    return qint64(room.f_bavail) * qint64(room.f_frsize) < QFileInfo(file).size() + (qint64(1) << 20);
}

constexpr qsizetype kShownFindings = 5;

// The first findings of integrity_check, a line each: a damaged file may have a hundred, in as many rows or in one.
QString firstFindings(const QStringList &rows)
{
    QStringList lines;
    for (const QString &line : rows.join(QLatin1Char('\n')).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("*** "))) lines << line; // "*** in database main ***" heads them
    if (lines.size() > kShownFindings) {
        lines.resize(kShownFindings - 1);
        lines << QStringLiteral("……");
    }
    return lines.join(QLatin1Char('\n'));
}

// Whether an error of the online copy came from writing the copy rather than from reading the source.
bool failedWriting(int rc)
{
    if ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN) return true;
    return (rc & 0xff) == SQLITE_IOERR && rc != SQLITE_IOERR_READ && rc != SQLITE_IOERR_SHORT_READ;
}

Result<void> copyPages(const Connection &from, const Connection &into, const QString &folder, SourceFault *fault)
{
    sqlite3_backup *copy = sqlite3_backup_init(into.handle(), "main", from.handle(), "main");
    if (!copy) return writeFailure(folder, into);
    int rc;
    int busyRounds = 0;
    // One step over all pages: the source is read in one read transaction, so the copy is one snapshot.
    while ((rc = sqlite3_backup_step(copy, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (++busyRounds > 100) break;
        sqlite3_sleep(100);
    }
    const int intoErrno = sqlite3_system_errno(into.handle());
    const int finished = sqlite3_backup_finish(copy);
    if (rc != SQLITE_DONE || finished != SQLITE_OK) {
        const int failed = rc == SQLITE_DONE ? finished : rc;
        if (failedWriting(failed)) return writeFailure(folder, failed, intoErrno);
        const QString reason = from.error() == QLatin1String("not an error") ? into.error() : from.error();
        return readFailure(failed, QString::fromUtf8(sqlite3_errstr(failed)) + QStringLiteral(": ") + reason, fault);
    }
    return {};
}

// A backup stamped with a version lacking a table or column a set of that version holds lost its rows: its opening
// would make it anew, empty.
Result<void> checkWholeForItsVersion(const Connection &copy, SourceFault *fault)
{
    const Result<QStringList> version = copy.column("pragma user_version");
    if (!version) return readFailure(copy, fault);
    const Result<QString> missing = schema::missingTableOfVersion(
        version->value(0).toInt(), SqlDialect(), [&copy](const QString &sql) { return copy.rows(sql.toUtf8()); });
    if (!missing) return readFailure(copy, fault);
    if (!missing->isEmpty())
        return sourceFailure(SourceFault::Damaged, QStringLiteral("数据库文件已损坏"),
                             QStringLiteral("缺少") + *missing, fault);
    return {};
}

Result<void> checkCopy(const Connection &copy, CopySource kind, const QStringList &requiredTables,
                       const QString &folder, SourceFault *fault)
{
    // A single file: the copy must not depend on a -wal beside it.
    Result<QStringList> mode = copy.column("pragma journal_mode=delete");
    if (!mode) {
        // a copy of a damaged file fails here on its own pages (malformed, not a database): the source's fault
        if (failedWriting(sqlite3_extended_errcode(copy.handle()))) return writeFailure(folder, copy);
        return sourceFailure(SourceFault::Damaged, QStringLiteral("数据库文件已损坏"), {}, fault, mode.error().message);
    }
    // every page, index entry and constraint: a backup is small enough to check whole; the engine's findings are
    // for the log
    Result<QStringList> check = copy.column("pragma integrity_check");
    if (!check)
        return sourceFailure(SourceFault::Damaged, QStringLiteral("数据库文件已损坏"), {}, fault,
                             check.error().message);
    if (*check != QStringList{QStringLiteral("ok")})
        return sourceFailure(SourceFault::Damaged, QStringLiteral("数据库文件已损坏"), {}, fault,
                             firstFindings(*check));
    if (kind == CopySource::Backup)
        if (Result<void> complete = checkWholeForItsVersion(copy, fault); !complete) return complete;
    for (const QString &table : requiredTables) {
        Result<QStringList> found =
            copy.column("select name from sqlite_master where type='table' and name=?", {table});
        if (!found) return readFailure(copy, fault);
        if (found->isEmpty())
            return sourceFailure(SourceFault::MissingTable, QStringLiteral("不是账套数据库：缺少数据表 %1").arg(table),
                                 {}, fault);
    }
    return {};
}

const QString kTemporaryPattern = QStringLiteral(".KVLR-copy-XXXXXX.tmp");

// The temporary copies this program is writing, each held under an flock() until it is placed or removed: a copy
// nobody holds was left by a killed program.
QHash<QString, int> &heldCopies()
{
    static QHash<QString, int> held;
    return held;
}

void release(const QString &path)
{
    if (const int fd = heldCopies().take(path); fd > 0) ::close(fd);
}

// Removes a temporary copy and the companion files SQLite may have made beside it.
void removeCopy(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    release(path);
}

// Whether the descriptor `fd` is still the file at `path` (not removed or replaced meanwhile).
bool stillAt(int fd, const QString &path)
{
    struct stat held, there;
    return ::fstat(fd, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &there) == 0 &&
           held.st_dev == there.st_dev && held.st_ino == there.st_ino;
}

// A new empty file named by `pattern` in `folder`, held under an flock() of the descriptor returned with it for as
// long as this program keeps that open: one nobody holds was left by a killed program. A next run that finds it in the
// moment before it is held may remove it: it is then made again.
Result<std::pair<QString, int>> newHeldFile(const QString &folder, const QString &pattern)
{
    int error = EEXIST;
    for (int attempt = 0; attempt < 3; ++attempt) {
        QTemporaryFile file(QDir(folder).absoluteFilePath(pattern));
        file.setAutoRemove(false);
        if (!file.open()) return writeFailure(folder, SQLITE_CANTOPEN, errno);
        const QString path = file.fileName();
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            QFile::remove(path);
            break;
        }
        // waits while a next run that found it unheld removes it
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (stillAt(fd, path)) return std::pair{path, fd};
        ::close(fd);
    }
    return makeLoggedError(QStringLiteral("无法在文件夹 %1 中写入文件").arg(folder), {}, systemError(error));
}

Result<QString> newTemporaryFile(const QString &folder)
{
    Result<std::pair<QString, int>> made = newHeldFile(folder, kTemporaryPattern);
    if (!made) return made.error();
    heldCopies().insert(made->first, made->second);
    return made->first;
}

bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// A file as it stands: a change while it was copied (another program writing the database chosen) shows in it.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0, changed = 0;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {true,
            st.st_dev,
            st.st_ino,
            st.st_size,
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// Copies the bytes of `from` into `to` (made or emptied). A failure reading is the source's, writing the folder's.
Result<void> copyBytes(const QString &from, const QString &to, const QString &folder, SourceFault *fault)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return sourceFailure(SourceFault::Unreadable, QStringLiteral("无法读取文件 %1").arg(from), {}, fault,
                             systemError(errno));
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return writeFailure(folder, SQLITE_CANTOPEN, error);
    }
    Result<void> result;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result = sourceFailure(SourceFault::Unreadable, QStringLiteral("无法读取文件 %1").arg(from), {}, fault,
                                   systemError(errno));
            break;
        }
        if (got == 0) break;
        for (ssize_t written = 0; written < got && result;) {
            const ssize_t put = ::write(out, buffer.constData() + written, size_t(got - written));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0)
                result = writeFailure(folder, SQLITE_IOERR_WRITE, put < 0 ? errno : ENOSPC);
            else
                written += put;
        }
        if (!result) break;
    }
    ::close(in);
    if (::close(out) != 0 && result) result = writeFailure(folder, SQLITE_IOERR_WRITE, errno);
    return result;
}

constexpr int kCopyRounds = 5;

// Copies a backup with its log and its journal to `copy`, `copy`-wal and `copy`-journal, again while they change
// under the copy, so the copy is read as SQLite reads the backup: the whole commits of the log, and a transaction a
// hot journal shows unfinished rolled back. Never its -shm, whose index SQLite makes again from the log.
Result<void> copyBackupFiles(const QString &backup, const QString &copy, const QString &folder, SourceFault *fault)
{
    const QStringList companions = {QStringLiteral("-wal"), QStringLiteral("-journal")};
    for (int round = 0; round < kCopyRounds; ++round) {
        QList<FileStamp> before = {stampOf(backup)};
        for (const QString &suffix : companions)
            before << stampOf(backup + suffix);
        if (Result<void> copied = copyBytes(backup, copy, folder, fault); !copied) return copied;
        for (qsizetype i = 0; i < companions.size(); ++i) {
            QFile::remove(copy + companions[i]);
            if (before[i + 1].exists)
                if (Result<void> copied = copyBytes(backup + companions[i], copy + companions[i], folder, fault);
                    !copied)
                    return copied;
        }
        QList<FileStamp> after = {stampOf(backup)};
        for (const QString &suffix : companions)
            after << stampOf(backup + suffix);
        if (after == before) return {};
        QThread::msleep(100);
    }
    return sourceFailure(SourceFault::Unreadable, QStringLiteral("所选文件正被其它程序改写"), backup, fault);
}

// A backup is never opened where it lies: its bytes, its log's and its journal's are copied into a held temporary file
// in `folder`, which is opened there as any database (the log's whole commits read into it, a hot journal's unfinished
// transaction rolled back). Nothing beside the backup is opened
// for writing, locked, changed or made, whatever lies there, and a read-only medium reads as any folder.
Result<QString> copyBackupInto(const QString &source, const QString &folder, const QStringList &requiredTables,
                               SourceFault *fault)
{
    Result<QString> temporary = newTemporaryFile(folder);
    if (!temporary) return temporary.error();
    const auto checked = [&]() -> Result<void> {
        if (Result<void> copied = copyBackupFiles(source, *temporary, folder, fault); !copied) return copied;
        Connection copy(*temporary, SQLITE_OPEN_READWRITE);
        if (!copy.opened()) return writeFailure(folder, copy);
        if (!copy.column("select count(*) from sqlite_master")) {
            // the log's index is made beside the copy: a full disk there
            const int rc = sqlite3_extended_errcode(copy.handle());
            if (failedWriting(rc)) return writeFailure(folder, rc, sqlite3_system_errno(copy.handle()));
            return readFailure(copy, fault);
        }
        if (Result<void> sound = checkCopy(copy, CopySource::Backup, requiredTables, folder, fault); !sound)
            return sound;
        if (!copy.close()) return writeFailure(folder, SQLITE_IOERR, 0);
        return {};
    }();
    if (!checked) {
        removeCopy(*temporary);
        return checked.error();
    }
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(*temporary + QLatin1String(suffix));
    return *temporary;
}

// Where a restore makes the structure it compares against: a folder of the system's temporary folder, held under an
// flock() of the folder itself while it is used, so that one nobody holds was left by a killed restore.
const QString kScratchPattern = QStringLiteral("safekeep-structure-XXXXXX");

class ScratchFolder {
  public:
    ScratchFolder()
    {
        // a next run may take a new folder for stale in the moment before it is held: it is then made again
        for (int attempt = 0; attempt < 3 && m_fd < 0; ++attempt) {
            QTemporaryDir made(QDir(QDir::tempPath()).filePath(kScratchPattern));
            made.setAutoRemove(false);
            if (!made.isValid()) {
                m_error = made.errorString();
                return;
            }
            const int fd = ::open(QFile::encodeName(made.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) {
                m_error = systemError(errno);
                QDir(made.path()).removeRecursively();
                return;
            }
            // waits while a next run that found it unheld removes it
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            if (QFileInfo(made.path()).isDir()) {
                m_fd = fd;
                m_path = made.path();
            } else {
                ::close(fd);
            }
        }
    }
    ~ScratchFolder()
    {
        if (m_fd < 0) return;
        QDir(m_path).removeRecursively();
        ::close(m_fd);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    bool made() const { return m_fd >= 0; }
    QString filePath(const QString &name) const { return QDir(m_path).filePath(name); }
    QString error() const { return m_error; }

  private:
    int m_fd = -1;
    QString m_path;
    QString m_error;
};

// A connection of the restore's own: named as safekeep's, and on a server giving a silent server up as soon as the
// restore's door does.
void safekeepsOwn(Tdata &data)
{
    data.setApplicationName(QStringLiteral("safekeep"));
    data.setServerOptions(serverdoor::sessionOptions());
}

// The structure the program makes for a set of its version with a stock table for each of `locations` (each name
// checked first), made in an empty database `empty` gives (on the set's server) or else in a new file of its own.
// The same program on the same engine makes the same: kept for the process, a restore after another asks nothing.
Result<schema::Structure> madeStructure(const DataSource &copy, const EmptyDatabase &empty, QStringList locations)
{
    locations.sort();
    const QString key = (copy.isServer() ? QStringLiteral("%1:%2").arg(copy.host).arg(copy.port) : QString()) +
                        QLatin1Char('\n') + locations.join(QLatin1Char('\n'));
    static QMutex guard;
    static QHash<QString, schema::Structure> made;
    {
        const QMutexLocker locked(&guard);
        if (const auto known = made.constFind(key); known != made.cend()) return *known;
    }
    std::optional<ScratchFolder> scratch;
    Result<DataSource> where = [&]() -> Result<DataSource> {
        if (empty) return empty();
        if (!scratch.emplace().made())
            return makeLoggedError(QStringLiteral("无法在系统的临时文件夹中建立文件夹"), QDir::tempPath(),
                                   scratch->error());
        return DataSource::sqliteFile(scratch->filePath(QStringLiteral("KVLR.db")));
    }();
    if (!where) return where.error();
    Tdata set;
    safekeepsOwn(set);
    if (Result<void> created = set.create(*where); !created) return created.error();
    for (const QString &location : locations)
        if (Result<void> table = makeStockTableOf(set, location); !table) return table.error();
    Result<schema::Structure> structure = schema::readStructure(set.dialect(), schema::catalogueRowsOf(set));
    if (structure) {
        const QMutexLocker locked(&guard);
        made.insert(key, *structure);
    }
    return structure;
}

} // namespace

Result<QString> copyDatabaseInto(const QString &source, const QString &folder, CopySource kind,
                                 const QStringList &requiredTables, SourceFault *fault)
{
    if (fault) *fault = SourceFault::None;
    if (kind == CopySource::Backup) return copyBackupInto(source, folder, requiredTables, fault);
    Connection from(source, SQLITE_OPEN_READWRITE);
    if (!from.opened())
        return sourceFailure(SourceFault::Unreadable, QStringLiteral("无法打开数据库文件"), {}, fault, from.error());
    // read before anything is written: what fails here is the source's, never the folder's
    if (!from.column("select count(*) from sqlite_master")) {
        const int rc = sqlite3_extended_errcode(from.handle());
        // a reader of a live database in WAL mode writes the WAL index beside it: a full disk there
        if (failedWriting(rc))
            return writeFailure(QFileInfo(source).absolutePath(), rc, sqlite3_system_errno(from.handle()));
        return readFailure(from, fault);
    }
    Result<QString> temporary = newTemporaryFile(folder);
    if (!temporary) return temporary.error();
    Connection into(*temporary, SQLITE_OPEN_READWRITE);
    auto fail = [&](const AppError &error) -> Result<QString> {
        into.close();
        removeCopy(*temporary);
        return error;
    };
    if (!into.opened()) return fail(writeFailure(folder, into));
    if (Result<void> copied = copyPages(from, into, folder, fault); !copied) return fail(copied.error());
    from.close();
    if (Result<void> checked = checkCopy(into, kind, requiredTables, folder, fault); !checked)
        return fail(checked.error());
    if (!into.close()) return fail(writeFailure(folder, SQLITE_IOERR, 0));
    return *temporary;
}

QString damagedBackupWords()
{
    return QStringLiteral("所选备份文件已损坏，不能用它还原。");
}

bool isAccountDatabaseCopy(const QString &file, const QStringList &requiredTables)
{
    QFile header(file);
    if (!header.open(QIODevice::ReadOnly) || header.read(16) != QByteArray("SQLite format 3", 16)) return false;
    header.close();
    const Connection db(unchangingUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!db.opened()) return false;
    const Result<QStringList> version = db.column("pragma user_version");
    if (!version || version->value(0).toInt() <= 0) return false;
    for (const QString &table : requiredTables) {
        const Result<QStringList> found =
            db.column("select name from sqlite_master where type='table' and name=?", {table});
        if (!found || found->isEmpty()) return false;
    }
    return true;
}

AppError failedWith(const QString &message, const AppError &reason)
{
    QString detail = reason.message;
    if (!detailIsEngines(reason) && !reason.detail.isEmpty()) detail += QLatin1Char('\n') + reason.detail;
    return makeLoggedError(message, detail.trimmed(), engineReason(reason),
                           reason.kind == ErrorKind::Busy ? ErrorKind::Busy : ErrorKind::General);
}

Result<void> opensAsSet(const DataSource &copy, const QString &chosen, const EmptyDatabase &emptyDatabase)
{
    Tdata probe;
    safekeepsOwn(probe);
    const Result<void> opened = copy.isServer() ? probe.open(copy) : probe.openCopy(copy.file);
    if (!opened) {
        const AppError &reason = opened.error();
        // the user knows the file chosen, not the copy made of it
        const QString detail = QString(reason.detail).replace(copy.describe(), chosen);
        if (reason.message == schema::newerVersionMessage())
            return makeLoggedError(QStringLiteral("所选备份由较新版本的程序建立，本程序不能打开它，不能用它还原。"),
                                   detail, reason.logged, ErrorKind::Invalid);
        // an opening that failed for a cause of its own (the server out of reach or refusing the connection, another
        // program's lock) says nothing of the copy: that cause is said; a server out of reach is not asked again
        if (reason.kind == ErrorKind::Disconnected)
            return makeLoggedError(QStringLiteral("检查还原的数据库时与数据库服务器的连接中断或超时，"
                                                  "账套的数据库没有被替换。请检查网络后重新还原。"),
                                   {}, (reason.detail + QLatin1Char('\n') + reason.logged).trimmed(),
                                   ErrorKind::Disconnected);
        if (reason.kind == ErrorKind::Busy || reason.kind == ErrorKind::Refused ||
            (copy.isServer() && !serverprobe::tryConnecting(copy, QStringLiteral("safekeep")).opened))
            return failedWith(QStringLiteral("无法打开还原的数据库检查它"), reason);
        // the copy passed every check of its pages already: where its folder lacks the room an opening writes (its
        // log and the log's index, an upgrade's pages), the disk is what failed, not the backup
        if (!copy.isServer() && lacksRoomToOpen(copy.file))
            return makeLoggedError(
                fullDiskWords(QFileInfo(copy.file).absolutePath()), {},
                (reason.message + QLatin1Char('\n') + reason.detail + QLatin1Char('\n') + reason.logged).trimmed());
        return makeLoggedError(QStringLiteral("所选文件不是本程序能打开的账套数据库。"), detail, reason.logged,
                               ErrorKind::Invalid);
    }
    // Opened, and brought up to date when it was older, it has the whole structure the program makes for a set of
    // this version with the same locations: what it lacks or holds otherwise, the set would fail on or get wrong.
    const QString unchecked = QStringLiteral("无法检查所选备份的数据结构");
    const Result<QStringList> locations = probe.column(QStringLiteral("select 货位名称 from 货位"));
    if (!locations) return failedWith(unchecked, locations.error());
    for (const QString &location : *locations)
        if (Result<void> name = validateStockTableName(location); !name)
            return makeError(damagedBackupWords(), QStringLiteral("仓库名称[%1]不能作为库存表的名称").arg(location),
                             ErrorKind::Invalid);
    const Result<schema::Structure> found = schema::readStructure(probe.dialect(), schema::catalogueRowsOf(probe));
    if (!found) return failedWith(unchecked, found.error());
    const Result<schema::Structure> made = madeStructure(copy, emptyDatabase, *locations);
    if (!made) return failedWith(unchecked, made.error());
    if (const QStringList differences = schema::structureDifferences(*found, *made, probe.dialect());
        !differences.isEmpty())
        return makeError(damagedBackupWords(), firstFindings(differences), ErrorKind::Invalid);
    return {};
}

Result<QString> reserveTemporaryFile(const QString &folder)
{
    return newTemporaryFile(folder);
}

Result<QString> temporaryFileHolding(const QString &folder, const QByteArray &bytes)
{
    Result<QString> made = newTemporaryFile(folder);
    if (!made) return made;
    const int fd = ::open(QFile::encodeName(*made).constData(), O_WRONLY | O_CLOEXEC);
    int error = fd < 0 ? errno : writeAllTo(fd, bytes.constData(), bytes.size());
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (fd >= 0 && ::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return made;
    removeCopy(*made);
    return writeFailure(folder, SQLITE_IOERR, error);
}

Result<void> moveIntoPlace(const QString &temporary, const QString &target)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(QFileInfo(target).absoluteFilePath());
    auto fail = [&](const QString &what, int error) -> Result<void> {
        removeCopy(temporary);
        if (error == ENOSPC || error == EDQUOT)
            return makeLoggedError(fullDiskWords(QFileInfo(target).absolutePath()), {}, systemError(error));
        return makeLoggedError(what, target, systemError(error));
    };
    if (!syncPath(temporary, O_RDONLY)) return fail(QStringLiteral("无法写入文件"), errno);
    if (::rename(from.constData(), to.constData()) != 0) return fail(QStringLiteral("无法替换文件"), errno);
    release(temporary);
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
    return {};
}

void discardCopy(const QString &temporary)
{
    removeCopy(temporary);
}

int removeStaleCopies(const QString &folder)
{
    int removed = 0;
    const QString glob = QString(kTemporaryPattern).replace(QStringLiteral("XXXXXX"), QStringLiteral("*"));
    for (const QFileInfo &found :
         QDir(folder).entryInfoList({glob, QStringLiteral(".safekeep-*.tmp")}, QDir::Files | QDir::Hidden)) {
        const QString path = found.absoluteFilePath();
        if (heldCopies().contains(path)) continue;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // a program still writing it holds the lock
        const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale) {
            for (const char *suffix : {"-journal", "-wal", "-shm"})
                QFile::remove(path + QLatin1String(suffix));
            if (QFile::remove(path)) ++removed;
        }
        ::close(fd);
    }
    // companions whose copy is gone
    QStringList companions;
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        companions << glob + QLatin1String(suffix);
    for (const QFileInfo &found : QDir(folder).entryInfoList(companions, QDir::Files | QDir::Hidden)) {
        const QString path = found.absoluteFilePath();
        if (!QFileInfo::exists(path.left(path.lastIndexOf(QLatin1Char('-'))))) QFile::remove(path);
    }
    return removed;
}

namespace {
const QString kFoldersNotePattern = QStringLiteral(".safekeep-folders-XXXXXX");
} // namespace

FoldersNote::~FoldersNote()
{
    if (m_fd < 0) return;
    QFile::remove(m_path);
    ::close(m_fd);
}

void FoldersNote::add(const QString &folder)
{
    if (m_fd < 0) {
        Result<std::pair<QString, int>> made = newHeldFile(m_setFolder, kFoldersNotePattern);
        if (!made) return;
        std::tie(m_path, m_fd) = *made;
    }
    // each folder ended by a zero byte, which no path holds (one cut short has none: it is not read), and on the disk
    // before anything is made there
    const QByteArray entry = QFile::encodeName(QDir(folder).absolutePath()) + '\0';
    if (::write(m_fd, entry.constData(), size_t(entry.size())) == ssize_t(entry.size()) && ::fsync(m_fd) == 0)
        syncPath(m_setFolder, O_RDONLY | O_DIRECTORY);
}

void removeLeftovers(const QString &setFolder)
{
    removeStaleScratch();
    removeStaleCopies(setFolder);
    const QString glob = QString(kFoldersNotePattern).replace(QStringLiteral("XXXXXX"), QStringLiteral("*"));
    for (const QFileInfo &found : QDir(setFolder).entryInfoList({glob}, QDir::Files | QDir::Hidden)) {
        const QString path = found.absoluteFilePath();
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        // a backup still running holds it
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillAt(fd, path)) {
            QFile note;
            QList<QByteArray> folders;
            if (note.open(fd, QIODevice::ReadOnly)) folders = note.readAll().split('\0');
            note.close();
            if (!folders.isEmpty()) folders.removeLast(); // after the last zero byte: nothing, or an entry cut short
            for (const QByteArray &folder : std::as_const(folders))
                removeStaleCopies(QFile::decodeName(folder));
            QFile::remove(path);
        }
        ::close(fd);
    }
}

int removeStaleScratch()
{
    int removed = 0;
    const QString glob = QString(kScratchPattern).replace(QStringLiteral("XXXXXX"), QStringLiteral("*"));
    const QDir temporary(QDir::tempPath());
    for (const QFileInfo &found : temporary.entryInfoList({glob}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (found.isSymLink()) continue;
        const QString path = found.absoluteFilePath();
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // a restore still making its structure there holds it
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && QDir(path).removeRecursively()) ++removed;
        ::close(fd);
    }
    return removed;
}

bool checkpointDatabase(const QString &file)
{
    Connection db(file, SQLITE_OPEN_READWRITE);
    if (!db.opened()) return false;
    // Reading the schema rolls back a transaction a crashed writer left in a -journal.
    if (!db.column("select count(*) from sqlite_master")) return false;
    // The first column is 1 when a reader kept the checkpoint from finishing.
    Result<QStringList> checkpoint = db.column("pragma wal_checkpoint(TRUNCATE)");
    if (!checkpoint || checkpoint->value(0) != QLatin1String("0")) return false;
    return db.close();
}

} // namespace backup
