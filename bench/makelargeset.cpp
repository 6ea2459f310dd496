// makelargeset <KVLR.db> [products] [locations] [journal rows] [receipt lines]: writes a large account database
// for benchmarks and for trying the lists by hand (copy it into an account-set folder); 400,000 journal rows
// and 1,000,000 purchase-receipt lines (the last 2,000 receipts unapproved) unless told.
#include "bench/support/LargeAccountSet.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: makelargeset <KVLR.db> [products] [locations] [journal rows] [receipt lines]\n");
        return 2;
    }
    LargeSetSize size;
    if (args.size() > 2) size.products = args.at(2).toInt();
    if (args.size() > 3) size.locations = args.at(3).toInt();
    size.journalRows = args.size() > 4 ? args.at(4).toInt() : 400000;
    size.receiptLines = args.size() > 5 ? args.at(5).toInt() : 1000000;
    size.openReceipts = 2000;
    size.openIncomeVouchers = 1000;
    QString error;
    if (!writeLargeAccountSet(args.at(1), size, &error)) {
        std::fprintf(stderr, "makelargeset: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
