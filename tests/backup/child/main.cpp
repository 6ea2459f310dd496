// A stand-in for another program of the suite, started by the backup tests (often copied under the name
// "storeledger"). It prints "ready" once set up:
//   sleep                  waits until it is killed
//   hold <folder>          opens the set like the back office (its database file, or the server database its
//                          dbserver.ini names), with a write transaction open, and ends through its event loop
//                          on SIGTERM
//   hold-ignoring <folder> opens the set and ignores SIGTERM
//   read <file>            reads a database file inside a transaction it keeps open (holding its read locks)
//   open <file>            opens a database file and reads it, then holds it as the stock sqlite3 tool does while
//                          idle (the file open, no lock, no transaction); each line on its input is then run as
//                          SQL and answered "ok" or "failed"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/desktop/TerminationSignal.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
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
        std::fprintf(stderr, "%s\n", qPrintable(opened.error().detail));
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
