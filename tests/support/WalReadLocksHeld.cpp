/*
 * Holds POSIX write locks on a byte range of a -shm file from a forked child. fcntl locks belong
 * to a process and never conflict with that process's own locks, so the lock must come from
 * another process. The child reports its result over a pipe, then sleeps until the destructor
 * kills and reaps it.
 */
#include "tests/support/WalReadLocksHeld.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

WalReadLocksHeld::WalReadLocksHeld(const QString &shm)
{
    const QByteArray path = QFile::encodeName(shm);
    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0) return;
    m_child = ::fork();
    if (m_child == 0) {
        const int fd = ::open(path.constData(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 123;
        lock.l_len = 5;
        const char held = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
        if (::write(told[1], &held, 1) != 1) ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(told[1]);
    char held = 'n';
    m_held = m_child > 0 && ::read(told[0], &held, 1) == 1 && held == 'y';
    ::close(told[0]);
}

WalReadLocksHeld::~WalReadLocksHeld()
{
    if (m_child <= 0) return;
    ::kill(m_child, SIGKILL);
    ::waitpid(m_child, nullptr, 0);
}
