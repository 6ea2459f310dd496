#pragma once

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <type_traits>

namespace backup {

// What became of the processes asked to end.
struct TerminationReport {
    QList<qint64> ended;    // gone within the wait
    QList<qint64> notEnded; // still running when the wait ran out
};

struct TerminationOptions {
    std::chrono::milliseconds wait{10000};
    QString withinFolder = {}; // only program files under this folder; empty: anywhere
};

// Asks every process of the current user whose program file's base name is `name` (case ignored, a ".exe"
// on either side tolerated), never this process, to end with SIGTERM, then waits for them up to
// options.wait. A process that does not end is listed in notEnded; nothing else is done to it. Only processes this
// one can see are asked: none where /proc belongs to another pid namespace.
TerminationReport KillProcessByName(const QString &name, const TerminationOptions &options = {});

// KillProcessByName("storeledger") with the full wait.
TerminationReport endRunningBackOffices();
// Whether process `pid` (a number in this process's pid namespace) is one that endRunningBackOffices() asks to end:
// a back office of this user that this process can see.
bool isBackOffice(qint64 pid);

// How the backup program ends the running back offices before it copies, and which processes that ends: every
// other holder of the set's files and every other session on its server keeps a backup or restore out before any
// program is ended. Tests pass their own.
struct BackOfficeEnder {
    BackOfficeEnder() = default;
    template <typename End>
    requires std::is_invocable_r_v<TerminationReport, End>
    BackOfficeEnder(End end, std::function<bool(qint64)> ends = isBackOffice)
        : end(std::move(end)), willEnd(std::move(ends))
    {}
    explicit operator bool() const { return bool(end); }
    TerminationReport operator()() const { return end(); }
    // Whether process `pid` (0: one that cannot be told) is one `end` asks to end.
    bool endsProcess(qint64 pid) const { return pid > 0 && willEnd && willEnd(pid); }

    std::function<TerminationReport()> end;
    std::function<bool(qint64)> willEnd;
};

} // namespace backup
