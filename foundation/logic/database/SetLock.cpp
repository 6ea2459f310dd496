#include "foundation/logic/database/SetLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SetLock::~SetLock()
{
    release();
}

SetLock::SetLock(SetLock &&other) noexcept : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

SetLock &SetLock::operator=(SetLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

QString SetLock::fileIn(const QString &folder)
{
    return QDir(folder).absoluteFilePath(QStringLiteral("KVLR.lock"));
}

Result<void> SetLock::acquire(const QString &folder, Mode mode)
{
    release();
    const QByteArray path = QFile::encodeName(fileIn(folder));
    // O_CLOEXEC: programs started from here (the till, the backup program) must not inherit the lock.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return makeError(QStringLiteral("无法打开账套锁文件"),
                         QStringLiteral("%1: %2").arg(fileIn(folder), QString::fromLocal8Bit(std::strerror(errno))));
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int rc;
    do
        rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return makeError(mode == Mode::Shared ? QStringLiteral("账套正在还原，请稍后再打开!")
                                                  : QStringLiteral("账套正被其它程序打开（前台收银或未退出的后台），"
                                                                   "请先关闭这些程序!"),
                             fileIn(folder));
        return makeError(QStringLiteral("无法锁定账套"),
                         QStringLiteral("%1: %2").arg(fileIn(folder), QString::fromLocal8Bit(std::strerror(error))));
    }
    m_fd = fd;
    return {};
}

void SetLock::release()
{
    if (m_fd < 0) return;
    ::close(m_fd); // closing the only descriptor drops the flock
    m_fd = -1;
}
