#include "backup/logic/ProcessTermination.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace backup {
namespace {

const QString kBackOffice = QStringLiteral("storeledger");

struct Target {
    pid_t pid;
    int pidfd; // -1 where the kernel offers none; the wait then looks at /proc
};

QString comparable(QString name)
{
    name = name.toLower();
    if (name.endsWith(QLatin1String(".exe"))) name.chop(4);
    return name;
}

QString programFileOf(pid_t pid)
{
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    char buffer[4096];
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    QString file = QFile::decodeName(QByteArray(buffer, int(length)));
    if (file.endsWith(QLatin1String(" (deleted)"))) file.chop(10);
    return file;
}

// Whether /proc numbers processes as this process's pid namespace does. A /proc of another namespace (one mounted
// before this process's namespace was made) lists processes this one cannot see, under numbers that here name other
// processes or none: no number a lock or a signal uses can be looked up in it.
bool procIsOurs()
{
    char own[32];
    const ssize_t length = ::readlink("/proc/self", own, sizeof own - 1);
    return length > 0 && QByteArray(own, int(length)).toLongLong() == ::getpid();
}

bool ownedByUs(pid_t pid)
{
    struct stat info;
    const QByteArray dir = "/proc/" + QByteArray::number(pid);
    return ::stat(dir.constData(), &info) == 0 && info.st_uid == ::geteuid();
}

// Gone, or a zombie waiting for its parent: either way it no longer runs.
bool hasEnded(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const qsizetype afterName = text.lastIndexOf(')');
    if (afterName < 0 || afterName + 2 >= text.size()) return true;
    const char state = text.at(afterName + 2);
    return state == 'Z' || state == 'X';
}

bool pidFdReadable(int pidfd)
{
    pollfd fd{pidfd, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0;
}

// Through the pidfd where there is one: a reused process number cannot be mistaken for the process.
bool targetEnded(const Target &t)
{
    return t.pidfd >= 0 ? pidFdReadable(t.pidfd) : hasEnded(t.pid);
}

int openPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

bool askToEnd(const Target &t)
{
#ifdef SYS_pidfd_send_signal
    if (t.pidfd >= 0) return ::syscall(SYS_pidfd_send_signal, t.pidfd, SIGTERM, nullptr, 0) == 0;
#endif
    return ::kill(t.pid, SIGTERM) == 0;
}

bool matches(pid_t pid, const QString &wanted, const QString &folder)
{
    if (!ownedByUs(pid)) return false;
    const QString file = programFileOf(pid);
    if (file.isEmpty() || comparable(QFileInfo(file).fileName()) != wanted) return false;
    return folder.isEmpty() || file.startsWith(folder);
}

// Waits until every target has ended or the deadline passes; returns those still running.
std::vector<Target> waitForEnd(std::vector<Target> running, const QDeadlineTimer &deadline)
{
    while (!running.empty()) {
        std::erase_if(running, targetEnded);
        if (running.empty() || deadline.hasExpired()) break;
        std::vector<pollfd> fds;
        bool withoutFd = false;
        for (const Target &t : running) {
            if (t.pidfd >= 0)
                fds.push_back({t.pidfd, POLLIN, 0});
            else
                withoutFd = true;
        }
        // A pidfd becomes readable when its process ends; without one, look again shortly.
        const qint64 remaining = deadline.remainingTime();
        const int timeout = int(withoutFd ? std::min<qint64>(remaining, 20) : remaining);
        ::poll(fds.data(), fds.size(), timeout);
    }
    return running;
}

} // namespace

TerminationReport KillProcessByName(const QString &name, const TerminationOptions &options)
{
    const QString wanted = comparable(QFileInfo(name).fileName());
    QString folder;
    if (!options.withinFolder.isEmpty()) folder = QDir(options.withinFolder).canonicalPath() + QLatin1Char('/');
    const pid_t self = ::getpid();

    std::vector<Target> asked;
    TerminationReport report;
    if (!procIsOurs()) return report;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toLongLong(&numeric));
        if (!numeric || pid == self) continue;
        // The pidfd pins the process, so the checks below and the signal concern one and the same process.
        const int pidfd = openPidFd(pid);
        const Target target{pid, pidfd};
        if (!matches(pid, wanted, folder) || !askToEnd(target)) {
            if (pidfd >= 0) ::close(pidfd);
            continue;
        }
        asked.push_back(target);
    }

    const std::vector<Target> left = waitForEnd(asked, QDeadlineTimer(options.wait));
    for (const Target &t : asked) {
        const bool stillRunning =
            std::any_of(left.begin(), left.end(), [&t](const Target &l) { return l.pid == t.pid; });
        (stillRunning ? report.notEnded : report.ended) << qint64(t.pid);
        if (t.pidfd >= 0) ::close(t.pidfd);
    }
    return report;
}

TerminationReport endRunningBackOffices()
{
    return KillProcessByName(kBackOffice);
}

bool isBackOffice(qint64 pid)
{
    return pid > 0 && procIsOurs() && matches(pid_t(pid), comparable(kBackOffice), QString());
}

} // namespace backup
