#pragma once

#include <QList>
#include <QString>

#include <chrono>
#include <functional>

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
// options.wait. A process that does not end is listed in notEnded; nothing else is done to it.
TerminationReport KillProcessByName(const QString &name, const TerminationOptions &options = {});

// How the backup program ends the running back offices before it copies; tests pass their own.
using BackOfficeEnder = std::function<TerminationReport()>;
// KillProcessByName("storeledger") with the full wait.
TerminationReport endRunningBackOffices();
// Whether process `pid` is one that endRunningBackOffices() asks to end.
bool isBackOffice(qint64 pid);

} // namespace backup
