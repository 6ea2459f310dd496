// makelargeset <KVLR.db> [products] [locations]: writes a large account database for benchmarks and for trying
// the lists by hand (copy it into an account-set folder).
#include "bench/support/LargeAccountSet.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: makelargeset <KVLR.db> [products] [locations]\n");
        return 2;
    }
    LargeSetSize size;
    if (args.size() > 2) size.products = args.at(2).toInt();
    if (args.size() > 3) size.locations = args.at(3).toInt();
    QString error;
    if (!writeLargeAccountSet(args.at(1), size, &error)) {
        std::fprintf(stderr, "makelargeset: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
