// A stand-in for another program of the suite, started by the backup tests (often copied under the name
// "storeledger"). It prints "ready" once set up, or in modes hold and hold-ignoring why the set did not open:
//   sleep                  waits until it is killed
//   hold <folder>          opens the set like the back office (its database file, or the server database its
//                          dbserver.ini names), with a write transaction open, and ends through its event loop
//                          on SIGTERM
//   hold-ignoring <folder> opens the set and ignores SIGTERM
//   read <file>            reads a database file inside a transaction it keeps open (holding its read locks)
//   open <file>            opens a database file and reads it, then holds it as the stock sqlite3 tool does while
//                          idle (the file open, no lock, no transaction); each line on its input is then run as
//                          SQL and answered "ok" or "failed"
//   holders <folder>       prints the processes holding the set's lock, by number, in order, on one line
//   is-back-office <pid>   answers "yes" or "no": whether the real ender would end that process
//   restore <folder> <backup> <office>
//                          the backup program beside a back office in one pid namespace: starts <office> "hold"
//                          <folder>, says "ready" once it is, and at a line on its input restores <backup> into the set
//                          with the real ender of back offices; prints "asked" or "not asked" (the ender), "office
//                          running" or "office ended", then "restored" or the refusal's reason on one line
//   keep-opening <folder>  at each line on its input, opens the set as a program does (its database file, or the
//                          server database its dbserver.ini names), again and again without a pause while it is
//                          refused; says "refused" once refused as a restore runs, and "opened" once in, then closes it
//   copy backup|restore <folder> <file> [<moment>]
//                          the backup program alone: says "ready", and at a line on its input backs the set up as
//                          <file> or restores <file> into it (no back office asked to end), stopping at <moment> as
//                          restore-in does; then prints "done" or the refusal's reason on one line
//   restore-in <netns> <folder> <backup> [<moment>]
//                          the backup program on a computer of its own network (the network namespace named): restores
//                          <backup> into the set; where it would end the back offices it says "ending" and waits for a
//                          line on its input, and so at <moment> ("restoring": before pg_restore connects;
//                          "opening": before the restored database is opened as a set; "door-checked": in the swap
//                          once the door was found closed; "commit": before the swap's COMMIT is sent) saying "at the
//                          moment"; then prints "restored" or the refusal's reason on one line
#include "backup/logic/ProcessTermination.h"
#include "backup/logic/ServerSetCopy.h"
#include "backup/logic/SetCopy.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/SetLock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/desktop/TerminationSignal.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <unistd.h>

namespace {

void ready()
{
    std::puts("ready");
    std::fflush(stdout);
}

[[noreturn]] void waitForever()
{
    for (;;)
        ::pause();
}

void say(const QString &line)
{
    std::puts(qPrintable(line));
    std::fflush(stdout);
}

int restoreBesideOffice(const QString &folder, const QString &backupFile, const QString &office)
{
    QProcess officeProcess;
    officeProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    officeProcess.start(office, {QStringLiteral("hold"), folder});
    if (!officeProcess.waitForStarted(-1)) return 5;
    while (!officeProcess.canReadLine())
        if (!officeProcess.waitForReadyRead(-1)) return 5;
    if (officeProcess.readLine().trimmed() != "ready") return 5;
    ready();
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) return 0;
    bool asked = false;
    const Result<backup::SetCopyReport> done = backup::restoreSet(folder, backupFile, backup::BackOfficeEnder([&] {
                                                                      asked = true;
                                                                      return backup::endRunningBackOffices();
                                                                  }));
    say(QLatin1String(asked ? "asked" : "not asked"));
    say(QLatin1String(officeProcess.waitForFinished(0) ? "office ended" : "office running"));
    say(done.ok()
            ? QStringLiteral("restored")
            : QString(done.error().message + QLatin1Char(' ') + done.error().detail).replace(QLatin1Char('\n'), ' '));
    while (std::fgets(line, sizeof line, stdin)) {
    }
    return 0;
}

int keepOpening(const QString &folder)
{
    const std::optional<DataSource> server = datasource::serverOfFolder(folder + QStringLiteral("/"));
    ready();
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        bool refused = false;
        Tdata data;
        const auto open = [&] { return server ? data.open(*server) : data.open(folder + QStringLiteral("/KVLR.db")); };
        for (Result<void> opened = open(); !opened; opened = open())
            if (!refused && (opened.error().message + opened.error().detail).contains(SetLock::restoreRunningWords())) {
                refused = true;
                say(QStringLiteral("refused"));
            }
        say(QStringLiteral("opened"));
    }
    return 0;
}

void waitForALine()
{
    char line[64];
    (void)std::fgets(line, sizeof line, stdin);
}

// The next restore says "at the moment" at `moment` (none: nowhere) and waits there for a line on the input.
void stopAt(const QString &moment)
{
    using backup::restore_seam::Moment;
    const QList<std::pair<QString, Moment>> moments = {{QStringLiteral("restoring"), Moment::RestoringDump},
                                                       {QStringLiteral("opening"), Moment::OpeningRestored},
                                                       {QStringLiteral("door-checked"), Moment::DoorChecked},
                                                       {QStringLiteral("commit"), Moment::CommitSending}};
    for (const auto &[name, at] : moments)
        if (name == moment)
            backup::restore_seam::at(at, [] {
                say(QStringLiteral("at the moment"));
                waitForALine();
            });
}

int copySet(const QString &direction, const QString &folder, const QString &file, const QString &moment)
{
    stopAt(moment);
    ready();
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) return 0;
    const Result<backup::SetCopyReport> done = direction == QLatin1String("backup")
                                                   ? backup::backupSet(folder, file, backup::BackOfficeEnder())
                                                   : backup::restoreSet(folder, file, backup::BackOfficeEnder());
    say(done.ok()
            ? QStringLiteral("done")
            : QString(done.error().message + QLatin1Char(' ') + done.error().detail).replace(QLatin1Char('\n'), ' '));
    return 0;
}

int restoreInNetwork(const QString &network, const QString &folder, const QString &backupFile, const QString &moment)
{
    const int own =
        ::open(QFile::encodeName(QStringLiteral("/run/netns/") + network).constData(), O_RDONLY | O_CLOEXEC);
    if (own < 0 || ::setns(own, CLONE_NEWNET) != 0) return 6;
    ::close(own);
    stopAt(moment);
    const Result<backup::SetCopyReport> done = backup::restoreSet(folder, backupFile, backup::BackOfficeEnder([] {
                                                                      say(QStringLiteral("ending"));
                                                                      waitForALine();
                                                                      return backup::TerminationReport{};
                                                                  }));
    say(done.ok()
            ? QStringLiteral("restored")
            : QString(done.error().message + QLatin1Char(' ') + done.error().detail).replace(QLatin1Char('\n'), ' '));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("sleep")) {
        ready();
        waitForever();
    }
    if (mode == QLatin1String("holders")) {
        QList<qint64> holders = SetLock::holdersOf(args.value(1)).valueOr({});
        std::sort(holders.begin(), holders.end());
        QStringList numbers;
        for (const qint64 holder : holders)
            numbers << QString::number(holder);
        say(numbers.join(QLatin1Char(' ')));
        return 0;
    }
    if (mode == QLatin1String("is-back-office")) {
        say(QLatin1String(backup::isBackOffice(args.value(1).toLongLong()) ? "yes" : "no"));
        return 0;
    }
    if (mode == QLatin1String("restore")) return restoreBesideOffice(args.value(1), args.value(2), args.value(3));
    if (mode == QLatin1String("keep-opening")) return keepOpening(args.value(1));
    if (mode == QLatin1String("copy")) return copySet(args.value(1), args.value(2), args.value(3), args.value(4));
    if (mode == QLatin1String("restore-in"))
        return restoreInNetwork(args.value(1), args.value(2), args.value(3), args.value(4));
    if (mode == QLatin1String("read") || mode == QLatin1String("open")) {
        const bool reading = mode == QLatin1String("read");
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(args.value(1)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(db,
                         reading ? "begin; select count(*) from sqlite_master;" : "select count(*) from sqlite_master",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            return 4;
        ready();
        if (reading) waitForever();
        char line[4096];
        while (std::fgets(line, sizeof line, stdin)) {
            std::puts(sqlite3_exec(db, line, nullptr, nullptr, nullptr) == SQLITE_OK ? "ok" : "failed");
            std::fflush(stdout);
        }
        return 0;
    }
    if (mode == QLatin1String("hold-ignoring"))
        std::signal(SIGTERM, SIG_IGN);
    else
        quitOnTerminationSignal(app);

    Tdata data;
    const std::optional<DataSource> server = datasource::serverOfFolder(args.value(1) + QStringLiteral("/"));
    if (Result<void> opened = server ? data.open(*server) : data.open(args.value(1) + QStringLiteral("/KVLR.db"));
        !opened) {
        say(opened.error().detail);
        return 2;
    }
    if (mode == QLatin1String("hold-ignoring")) {
        ready();
        waitForever();
    }
    TransactionScope work(data);
    if (!data.run(QStringLiteral("insert into 经手人(经手人) values('未提交')"))) return 3;
    ready();
    return app.exec();
}
