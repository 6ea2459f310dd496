#include "bench/support/BenchSet.h"

#include <sqlite3.h>

void openBenchSet(BenchSet &set, const QString &folder, const LargeSetSize &size, void (*fill)(sqlite3 *bare))
{
    set.file = folder + QStringLiteral("/KVLR.db");
    QString error;
    if (!writeLargeAccountSet(set.file, size, &error)) qFatal("generator: %s", qPrintable(error));
    if (sqlite3_open_v2(set.file.toUtf8().constData(), &set.bare, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s: %s", qPrintable(set.file), sqlite3_errmsg(set.bare));
    sqlite3_busy_timeout(set.bare, 5000);
    if (fill) fill(set.bare);
    auto data = std::make_unique<Tdata>();
    if (!data->open(set.file)) qFatal("cannot open %s", qPrintable(set.file));
    set.data = std::move(data);
}

void closeBenchSet(BenchSet &set)
{
    sqlite3_close(set.bare);
    set.bare = nullptr;
    set.data.reset();
}
