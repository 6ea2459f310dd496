#include "foundation/logic/database/SetLock.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The byte a restore holds while the set's door is closed, and the bytes of the lock file its holders take, one each.
constexpr off_t kDoorByte = 0;
constexpr off_t kFirstHolderByte = 1;
constexpr off_t kLastHolderByte = 4096;

// A lock file this process holds: every descriptor it opened of the file stays open until its last SetLock goes,
// since closing any one would drop the process's byte.
struct HeldLockFile {
    dev_t device;
    ino_t inode;
    int holders = 0;
    std::vector<int> descriptors; // every one open
    std::vector<int> idle;        // those of released SetLocks, for the next one
};

struct HeldLockFiles {
    std::mutex mutex;
    std::vector<HeldLockFile> files;

    HeldLockFile *find(const struct stat &info)
    {
        for (HeldLockFile &file : files)
            if (file.device == info.st_dev && file.inode == info.st_ino) return &file;
        return nullptr;
    }
    HeldLockFile *holding(int fd)
    {
        for (HeldLockFile &file : files)
            if (std::find(file.descriptors.begin(), file.descriptors.end(), fd) != file.descriptors.end()) return &file;
        return nullptr;
    }
    void forget(const HeldLockFile *gone)
    {
        std::erase_if(files, [gone](const HeldLockFile &file) { return &file == gone; });
    }
};

HeldLockFiles &heldLockFiles()
{
    static HeldLockFiles held;
    return held;
}

// The last SetLock of a file went: every descriptor of it is closed, the process's byte with the first.
void closeAll(HeldLockFiles &held, const HeldLockFile *file)
{
    for (const int fd : file->descriptors)
        ::close(fd);
    held.forget(file);
}

AppError failure(const QString &message, const QString &folder, int error)
{
    // the system's reason is for the log
    return makeLoggedError(message, SetLock::fileIn(folder), QString::fromLocal8Bit(std::strerror(error)));
}

AppError lockFailure(const QString &folder, int error)
{
    return failure(QStringLiteral("无法锁定账套"), folder, error);
}

AppError openFailure(const QString &folder, int error)
{
    return failure(QStringLiteral("无法打开账套锁文件"), folder, error);
}

// Asks for the first record lock of another process on `length` bytes from `byte`: `found.l_type` is F_UNLCK when
// there is none. False when the kernel cannot be asked.
bool lockInTheWay(int fd, off_t byte, off_t length, struct flock &found)
{
    found = {};
    found.l_type = F_WRLCK;
    found.l_whence = SEEK_SET;
    found.l_start = byte;
    found.l_len = length;
    return ::fcntl(fd, F_GETLK, &found) == 0;
}

bool byteIsFree(int fd, off_t byte)
{
    struct flock found;
    return lockInTheWay(fd, byte, 1, found) && found.l_type == F_UNLCK;
}

// Whether another process holds the door closed; errno is kept when the kernel cannot be asked.
std::optional<bool> doorClosedTo(int fd)
{
    struct flock door;
    if (!lockInTheWay(fd, kDoorByte, 1, door)) return std::nullopt;
    return door.l_type != F_UNLCK;
}

bool setDoorByte(int fd, short type)
{
    struct flock door = {};
    door.l_type = type;
    door.l_whence = SEEK_SET;
    door.l_start = kDoorByte;
    door.l_len = 1;
    return ::fcntl(fd, F_SETLK, &door) == 0;
}

// Takes a free byte of the holders' range for this process: a write lock, which no other process can share; through
// a descriptor opened only for reading, a read lock on a byte no other process holds.
Result<void> takeOwnByte(int fd, const QString &folder)
{
    const bool writable = (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
    for (off_t byte = kFirstHolderByte; byte <= kLastHolderByte; ++byte) {
        if (!writable && !byteIsFree(fd, byte)) continue;
        struct flock own = {};
        own.l_type = writable ? F_WRLCK : F_RDLCK;
        own.l_whence = SEEK_SET;
        own.l_start = byte;
        own.l_len = 1;
        if (::fcntl(fd, F_SETLK, &own) == 0) {
            // another reader may have taken the same byte at the same moment: both leave it
            if (writable || byteIsFree(fd, byte)) return {};
            own.l_type = F_UNLCK;
            ::fcntl(fd, F_SETLK, &own);
            continue;
        }
        if (errno != EAGAIN && errno != EACCES) return lockFailure(folder, errno);
    }
    return makeError(QStringLiteral("无法锁定账套"),
                     QStringLiteral("%1: 同时打开账套的程序太多").arg(SetLock::fileIn(folder)));
}

} // namespace

SetLock::~SetLock()
{
    release();
}

SetLock::SetLock(SetLock &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_door(other.m_door) {}

SetLock &SetLock::operator=(SetLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_door = other.m_door;
    }
    return *this;
}

QString SetLock::fileIn(const QString &folder)
{
    return QDir(folder).absoluteFilePath(QStringLiteral("KVLR.lock"));
}

QString SetLock::restoreRunningWords()
{
    return QStringLiteral("账套正在还原，请稍后再打开!");
}

QString SetLock::anotherRestoreWords()
{
    return QStringLiteral("这个账套正在另一处还原，请稍后再试。");
}

Result<void> SetLock::acquire(const QString &folder, Mode mode)
{
    release();
    const QByteArray path = QFile::encodeName(fileIn(folder));
    HeldLockFiles &held = heldLockFiles();
    const std::lock_guard<std::mutex> guard(held.mutex);
    struct stat info;
    HeldLockFile *file = ::stat(path.constData(), &info) == 0 ? held.find(info) : nullptr;
    int fd = -1;
    if (file && !file->idle.empty()) {
        fd = file->idle.back();
        file->idle.pop_back();
    } else {
        // O_CLOEXEC: programs started from here (the till, the backup program) must not inherit the lock.
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return openFailure(folder, errno);
        if (::fstat(fd, &info) != 0) {
            const int error = errno;
            ::close(fd);
            return openFailure(folder, error);
        }
        file = held.find(info);
        if (file) file->descriptors.push_back(fd);
    }
    // Each SetLock has a descriptor of its own: flocks of two descriptors conflict, in one process too.
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int rc = 0;
    // An opener looks at the door before it takes its flock, as well as after: once the door is closed, no opener
    // holds a flock that a restore's exclusive lock could meet.
    const std::optional<bool> shut = mode == Mode::Door ? false : doorClosedTo(fd);
    if (mode == Mode::Door) {
        if (!setDoorByte(fd, F_WRLCK)) rc = -1;
    } else if (!shut || *shut) {
        rc = -1;
    } else {
        do
            rc = ::flock(fd, operation);
        while (rc != 0 && errno == EINTR);
    }
    if (rc != 0) {
        const int error = errno;
        if (file)
            file->idle.push_back(fd);
        else
            ::close(fd);
        if (shut && *shut) return makeError(restoreRunningWords(), fileIn(folder));
        if (mode == Mode::Door && (error == EAGAIN || error == EACCES))
            return makeError(anotherRestoreWords(), fileIn(folder), ErrorKind::Busy);
        if (error == EWOULDBLOCK)
            return makeError(mode == Mode::Shared ? restoreRunningWords()
                                                  : QStringLiteral("账套正被其它程序打开（前台收银或未退出的后台），"
                                                                   "请先关闭这些程序!"),
                             fileIn(folder), ErrorKind::Busy);
        return lockFailure(folder, error);
    }
    if (!file) {
        if (Result<void> byte = takeOwnByte(fd, folder); !byte) {
            ::close(fd);
            return byte;
        }
        held.files.push_back({info.st_dev, info.st_ino, 0, {fd}, {}});
        file = &held.files.back();
    }
    // Asked again once this process holds its byte: a restore that closes the door after this question counts it.
    const std::optional<bool> closedSince = mode == Mode::Door ? false : doorClosedTo(fd);
    if (!closedSince || *closedSince) {
        const int error = errno;
        ::flock(fd, LOCK_UN);
        file->idle.push_back(fd);
        if (file->holders == 0) closeAll(held, file); // the byte taken for this opening goes
        return closedSince ? makeError(restoreRunningWords(), fileIn(folder)) : lockFailure(folder, error);
    }
    ++file->holders;
    m_fd = fd;
    m_door = mode == Mode::Door;
    return {};
}

void SetLock::release()
{
    if (m_fd < 0) return;
    HeldLockFiles &held = heldLockFiles();
    const std::lock_guard<std::mutex> guard(held.mutex);
    if (m_door)
        setDoorByte(m_fd, F_UNLCK); // a lock of the process: it would outlast this descriptor
    else
        ::flock(m_fd, LOCK_UN);
    HeldLockFile *file = held.holding(m_fd);
    if (!file) {
        ::close(m_fd);
    } else if (--file->holders > 0) {
        file->idle.push_back(m_fd);
    } else {
        closeAll(held, file);
    }
    m_fd = -1;
    m_door = false;
}

Result<QList<qint64>> SetLock::holdersOf(const QString &folder)
{
    const QByteArray path = QFile::encodeName(fileIn(folder));
    HeldLockFiles &held = heldLockFiles();
    const std::lock_guard<std::mutex> guard(held.mutex);
    struct stat info;
    if (::stat(path.constData(), &info) != 0) return QList<qint64>();
    // through a descriptor this process keeps, if it has one: closing it would drop this process's byte
    const HeldLockFile *file = held.find(info);
    const int fd = file ? file->descriptors.front() : ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return openFailure(folder, errno);
    // One answer per lock in the way; the kernel names a holder in this process's pid namespace, and gives 0 for one
    // outside it. This process's own byte is never in its way. The kernel tells the first lock in the way in the order
    // the locks were taken, not by byte: the bytes on both sides of each lock told are asked again, so a holder that
    // took a lower byte later is found too.
    QList<qint64> holders;
    std::vector<std::pair<off_t, off_t>> unasked{{kFirstHolderByte, kLastHolderByte}}; // first and last byte
    while (!unasked.empty()) {
        const auto [first, last] = unasked.back();
        unasked.pop_back();
        struct flock found;
        if (!lockInTheWay(fd, first, last - first + 1, found)) {
            const int error = errno;
            if (!file) ::close(fd);
            return lockFailure(folder, error);
        }
        if (found.l_type == F_UNLCK) continue;
        const qint64 holder = found.l_pid > 0 ? qint64(found.l_pid) : 0;
        if (holder == 0 || !holders.contains(holder)) holders << holder;
        // a lock to the end of the file (length 0) leaves nothing past it to be told
        if (found.l_len != 0 && found.l_start + found.l_len <= last)
            unasked.emplace_back(found.l_start + found.l_len, last);
        if (found.l_start > first) unasked.emplace_back(first, found.l_start - 1);
    }
    if (!file) ::close(fd);
    return holders;
}

namespace serverdoor {
namespace {
// Both keys of the door's advisory lock: this constant and the hash of the set's database name.
const QString kDoorKey = QStringLiteral("hashtext('storeledger restore door')");

// How soon either side gives up a silent peer: keepalives after 10 s of quiet, every 5 s, 4 unanswered end the
// connection, and so does data left unanswered for 30 s. The door then lasts half a minute past its restore's computer.
constexpr int kIdleSeconds = 10;
constexpr int kIntervalSeconds = 5;
constexpr int kProbes = 4;
constexpr int kUnansweredMs = kSilentSeconds * 1000;

// The server's settings of a session, by name; `insteadOf`: set only where the server lacks that setting. A server
// before PostgreSQL 12 has no user timeout: there a transaction left idle as long ends, so that what a silent program
// held (its transaction, its locks) goes as soon; its keepalives end an idle session.
struct ServerSetting {
    const char *name;
    int value;
    const char *insteadOf;
};
constexpr ServerSetting kServerSettings[] = {
    {"tcp_keepalives_idle", kIdleSeconds, ""},
    {"tcp_keepalives_interval", kIntervalSeconds, ""},
    {"tcp_keepalives_count", kProbes, ""},
    {"tcp_user_timeout", kUnansweredMs, ""},
    {"idle_in_transaction_session_timeout", kUnansweredMs, "tcp_user_timeout"},
};

// The settings of a server that has them all (PostgreSQL 12 on), by name.
QList<std::pair<QString, int>> serverSettings()
{
    QList<std::pair<QString, int>> settings;
    for (const ServerSetting &setting : kServerSettings)
        if (!*setting.insteadOf) settings.append({QLatin1String(setting.name), setting.value});
    return settings;
}
// Whether the door's lock is held for the database `name` (an expression) names, by a session `holder` narrows.
QString doorHeld(const QString &name, const QString &holder = {})
{
    return QStringLiteral("select exists (select 1 from pg_locks where locktype = 'advisory' and granted "
                          "and objsubid = 2 and classid = %1::oid and objid = hashtext(%2)::oid%3)")
        .arg(kDoorKey, name, holder);
}

// libpq's parameters of the door's session, each with its value.
QList<std::pair<QString, QString>> connectionParameters()
{
    QStringList server;
    for (const auto &[name, value] : serverSettings())
        server << QStringLiteral("-c %1=%2").arg(name).arg(value);
    return clientParameters() << std::pair{QStringLiteral("options"), server.join(QLatin1Char(' '))};
}

// A value as libpq reads it in a connection string: in quotes, its quotes and backslashes escaped.
QString quotedValue(const QString &value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Parameters as a Qt connection's options: the driver joins them with blanks for libpq.
QString qtOptions(const QList<std::pair<QString, QString>> &parameters)
{
    QStringList options;
    for (const auto &[name, value] : parameters)
        options << name + QLatin1Char('=') + quotedValue(value);
    return options.join(QLatin1Char(';'));
}
} // namespace

QList<std::pair<QString, QString>> clientParameters()
{
    return {{QStringLiteral("connect_timeout"), QString::number(kConnectSeconds)},
            {QStringLiteral("keepalives"), QStringLiteral("1")},
            {QStringLiteral("keepalives_idle"), QString::number(kIdleSeconds)},
            {QStringLiteral("keepalives_interval"), QString::number(kIntervalSeconds)},
            {QStringLiteral("keepalives_count"), QString::number(kProbes)},
            {QStringLiteral("tcp_user_timeout"), QString::number(kUnansweredMs)}};
}

QString clientOptions()
{
    return qtOptions(clientParameters());
}

QString sessionOptions()
{
    return qtOptions(connectionParameters());
}

QString toolConnection(const QString &database)
{
    QStringList parameters{QStringLiteral("dbname=") + quotedValue(database)};
    for (const auto &[name, value] : connectionParameters())
        parameters << name + QLatin1Char('=') + quotedValue(value);
    return parameters.join(QLatin1Char(' '));
}

QString sessionSettings()
{
    QStringList rows;
    for (const ServerSetting &setting : kServerSettings)
        rows << QStringLiteral("('%1', '%2', '%3')")
                    .arg(QLatin1String(setting.name))
                    .arg(setting.value)
                    .arg(QLatin1String(setting.insteadOf));
    // a setting the server lacks is skipped, not refused: it runs on every version
    return QStringLiteral("select count(set_config(s.name, s.value, false)) from (values %1) s(name, value, instead) "
                          "where s.name in (select name from pg_settings) "
                          "and s.instead not in (select name from pg_settings)")
        .arg(rows.join(QStringLiteral(", ")));
}

QString closing()
{
    // the session's settings first, in the same statement: a door is never closed on a session the server would keep
    // for hours after its computer is gone
    return QStringLiteral("with keepalive as materialized (%1) select pg_try_advisory_lock(%2, hashtext(?)) "
                          "from keepalive")
        .arg(sessionSettings(), kDoorKey);
}

QString closed()
{
    // the lock may be held on any database of the server: the restore's session is on a maintenance database
    return doorHeld(QStringLiteral("current_database()"));
}

QString closedFor()
{
    return doorHeld(QStringLiteral("?"));
}

QString closedHere()
{
    return doorHeld(QStringLiteral("?"), QStringLiteral(" and pid = pg_backend_pid()"));
}
} // namespace serverdoor
