// Every program holding a set is told by the set's lock file, whatever order the programs opened it in: one that
// opens after another quit takes the lowest free byte, below the bytes of programs that opened before it.
#include "foundation/logic/database/SetLock.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Moves all of `bytes` through `fd` with `step` (::read or ::write, either of which may move a part); false when the
// pipe ended or failed first.
template <typename Pointer, typename Step> bool whole(Step step, int fd, Pointer at, size_t bytes)
{
    while (bytes > 0) {
        const ssize_t moved = step(fd, at, bytes);
        if (moved < 0 && errno == EINTR) continue;
        if (moved <= 0) return false;
        at += moved;
        bytes -= size_t(moved);
    }
    return true;
}

bool writeAll(int fd, const void *from, size_t bytes)
{
    return whole(::write, fd, static_cast<const char *>(from), bytes);
}

// In a go-between: the first process of the namespace it started, killed when the go-between is asked to end.
pid_t namespaceFirst = -1;

void killNamespaceFirst(int)
{
    ::kill(namespaceFirst, SIGKILL);
}

// A process forked from this one, in this pid namespace or as the first process of a new one (started there by a
// forked go-between that ends after it), which runs `work` with a pipe back to this process and ends. Killed, and gone
// with every lock it held, when this goes.
class Forked {
  public:
    Forked(bool ownPidNamespace, const std::function<void(int out)> &work)
    {
        // its number comes through a pipe of its own: a go-between may tell it after the process has begun its work
        int number[2], out[2];
        if (::pipe2(number, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(number[0]);
            ::close(number[1]);
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::close(number[0]);
            ::close(out[0]);
            pid_t self = ::getpid();
            if (ownPidNamespace) {
                self = ::unshare(CLONE_NEWPID) == 0 ? ::fork() : -1;
                if (self > 0) {
                    namespaceFirst = self;
                    ::signal(SIGTERM, killNamespaceFirst);
                }
                if (self != 0) {
                    writeAll(number[1], &self, sizeof self);
                    // WNOWAIT: its number stays taken, for the kill above, until the go-between ends
                    siginfo_t ended;
                    while (self > 0 && ::waitid(P_PID, id_t(self), &ended, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
                    }
                    ::_exit(0);
                }
            } else {
                writeAll(number[1], &self, sizeof self);
            }
            ::close(number[1]);
            work(out[1]);
            ::_exit(0);
        }
        ::close(number[1]);
        ::close(out[1]);
        m_in = out[0];
        if (m_child < 0 || !whole(::read, number[0], reinterpret_cast<char *>(&m_pid), sizeof m_pid)) m_pid = -1;
        ::close(number[0]);
    }
    ~Forked()
    {
        // only this process's child is signalled: its number stays taken until it is waited for
        if (m_pid > 0) ::kill(m_child, m_pid == m_child ? SIGKILL : SIGTERM);
        if (m_child > 0) ::waitpid(m_child, nullptr, 0);
        if (m_in >= 0) ::close(m_in);
    }
    Forked(const Forked &) = delete;
    Forked &operator=(const Forked &) = delete;

    pid_t pid() const { return m_pid; } // in this namespace; -1 when it could not be started
    bool read(void *into, size_t bytes) { return whole(::read, m_in, static_cast<char *>(into), bytes); }

  private:
    pid_t m_child = -1; // this process's child: the process itself or its go-between
    pid_t m_pid = -1;
    int m_in = -1;
};

bool ownPidNamespacesWork()
{
    return ::geteuid() == 0 && Forked(true, [](int) {}).pid() > 0;
}

// A program holding the set in `folder` until it is killed.
std::unique_ptr<Forked> holding(const QString &folder, bool ownPidNamespace)
{
    auto program = std::make_unique<Forked>(ownPidNamespace, [folder](int out) {
        SetLock lock;
        const char held = lock.acquire(folder, SetLock::Mode::Shared).ok() ? 'y' : 'n';
        writeAll(out, &held, 1);
        for (;;)
            ::pause();
    });
    char held = 'n';
    if (program->pid() <= 0 || !program->read(&held, 1) || held != 'y') return nullptr;
    return program;
}

// The holders of the set as told to a program of a pid namespace of its own, which sees no process outside it.
QList<qint64> holdersToldInAnotherPidNamespace(const QString &folder)
{
    Forked asker(true, [folder](int out) {
        const QList<qint64> holders = SetLock::holdersOf(folder).valueOr({-1});
        const qsizetype count = holders.size();
        if (writeAll(out, &count, sizeof count)) writeAll(out, holders.constData(), size_t(count) * sizeof(qint64));
    });
    qsizetype count = 0;
    if (asker.pid() <= 0 || !asker.read(&count, sizeof count)) return {-1};
    QList<qint64> holders(count);
    return asker.read(holders.data(), size_t(count) * sizeof(qint64)) ? holders : QList<qint64>{-1};
}

QList<qint64> sorted(QList<qint64> pids)
{
    std::sort(pids.begin(), pids.end());
    return pids;
}

} // namespace

TEST(SetLock, EveryProgramHoldingTheSetIsToldWhateverOrderItOpenedIn)
{
    const struct {
        const char *name;
        std::vector<std::string> steps; // "a" opens the set in program a, "-a" ends program a
    } cases[] = {
        {"one quits and opens again below one that stayed", {"a", "b", "-a", "a"}},
        {"one opens where one between two others quit", {"a", "b", "c", "-b", "d"}},
        {"two open again below one that stayed", {"a", "b", "c", "-a", "-b", "b", "a"}},
    };
    const bool namespaces = ownPidNamespacesWork();
    for (const auto &c : cases)
        for (const bool apart : {false, true}) {
            if (apart && !namespaces) continue;
            SCOPED_TRACE(std::string(c.name) + (apart ? ", each program in a pid namespace of its own" : ""));
            QTemporaryDir set;
            std::map<std::string, std::unique_ptr<Forked>> programs;
            for (const std::string &step : c.steps) {
                if (step.front() == '-') {
                    programs.erase(step.substr(1));
                    continue;
                }
                programs[step] = holding(set.path(), apart);
                ASSERT_TRUE(programs[step]) << step;
            }
            QList<qint64> open;
            for (const auto &program : programs)
                open << program.second->pid();

            EXPECT_EQ(sorted(SetLock::holdersOf(set.path()).valueOr({-1})), sorted(open));
            // out of sight: one 0 per program
            if (namespaces) {
                EXPECT_EQ(holdersToldInAnotherPidNamespace(set.path()), QList<qint64>(open.size(), 0));
            }
        }
}
