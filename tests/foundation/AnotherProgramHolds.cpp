#include "tests/foundation/AnotherProgramHolds.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child that takes the -shm's read-lock bytes and says whether it got them; the child ends when killed.
pid_t holdWalReadLocks(const QString &shm, bool &held)
{
    const QByteArray path = QFile::encodeName(shm);
    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.constData(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 123;
        lock.l_len = 5;
        const char answer = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
        if (::write(told[1], &answer, 1) != 1) ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(told[1]);
    char answer = 'n';
    held = child > 0 && ::read(told[0], &answer, 1) == 1 && answer == 'y';
    ::close(told[0]);
    return child;
}

} // namespace

AnotherProgramHolds::AnotherProgramHolds(const QString &databaseFile, What what)
{
    if (what == What::WalReadLocks) {
        m_child = holdWalReadLocks(databaseFile + QStringLiteral("-shm"), m_held);
        return;
    }
    m_program.start(QStringLiteral(SET_WRITER_CHILD),
                    {databaseFile,
                     QStringLiteral("pragma locking_mode=exclusive; begin exclusive; select count(*) from 货位;"),
                     QStringLiteral("hold")});
    m_held =
        m_program.waitForStarted() && m_program.waitForReadyRead(20000) && m_program.readLine().trimmed() == "held";
}

AnotherProgramHolds::~AnotherProgramHolds()
{
    if (m_child > 0) {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
    }
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
}
