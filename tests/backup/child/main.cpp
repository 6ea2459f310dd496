// A stand-in for another program of the suite, started by the backup tests (often copied under the name
// "storeledger"). It prints "ready" once set up:
//   sleep                  waits until it is killed
//   hold <folder>          opens the set like the back office, with a write transaction open, and ends
//                          through its event loop on SIGTERM
//   hold-ignoring <folder> opens the set and ignores SIGTERM
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/desktop/TerminationSignal.h"

#include <QCoreApplication>
#include <QStringList>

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
    if (mode == QLatin1String("hold-ignoring"))
        std::signal(SIGTERM, SIG_IGN);
    else
        quitOnTerminationSignal(app);

    Tdata data;
    if (Result<void> opened = data.open(args.value(1) + QStringLiteral("/KVLR.db")); !opened) {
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
