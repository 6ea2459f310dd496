#include "bench/support/BenchSet.h"

#include "foundation/logic/database/SqlIdentifier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>

BenchOptions &benchOptions()
{
    static BenchOptions options;
    return options;
}

void readBenchOptions(int &argc, char **argv)
{
    if (qEnvironmentVariable("STORELEDGER_BENCH_ENGINE") == QStringLiteral("postgresql")) benchOptions().server = true;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--engine=postgresql") == 0) {
            benchOptions().server = true;
        } else if (std::strcmp(argv[i], "--engine=sqlite") == 0) {
            benchOptions().server = false;
        } else if (std::strcmp(argv[i], "--set=small") == 0) {
            benchOptions().small = true;
        } else if (std::strcmp(argv[i], "--set=large") == 0) {
            benchOptions().small = false;
        } else {
            argv[kept++] = argv[i];
            continue;
        }
    }
    argc = kept;
    argv[argc] = nullptr;
}

LargeSetSize benchSize(LargeSetSize size)
{
    if (!benchOptions().small) return size;
    const auto shrink = [](int &n, int floor) {
        if (n > 0) n = qMax(qMin(n, floor), n / 100);
    };
    // enough for the benchmarks' own needs: 1,200 products for the 1,000-line stocktake and the 200 moved,
    // receipts and sales to approve
    shrink(size.products, 1500);
    size.categories = qMin(size.categories, 40);
    shrink(size.customers, 200);
    shrink(size.suppliers, 50);
    shrink(size.journalRows, 4000);
    shrink(size.openIncomeVouchers, 2000);
    shrink(size.receiptLines, 10000);
    shrink(size.openReceipts, 200);
    shrink(size.saleLines, 10000);
    shrink(size.customerOrderLines, 4000);
    shrink(size.customerReturnLines, 2000);
    shrink(size.settlementRows, 60000);
    shrink(size.orderLines, 4000);
    shrink(size.otherLines, 2000);
    return size;
}

DataSource benchServerDatabase(const QString &name)
{
    // several sets of one program (the product benchmarks' three sizes) each get their own names
    return DataSource::server(
        qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT", "5432").toInt(),
        QStringLiteral("storeledger_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(name),
        qEnvironmentVariable("PGUSER"));
}

void benchServerStatement(const QString &sql)
{
    const DataSource m =
        DataSource::server(qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT", "5432").toInt(),
                           QStringLiteral("postgres"), qEnvironmentVariable("PGUSER"));
    BareDb db(m);
    db.run(sql);
}

namespace {

// STORELEDGER_BENCH_TRACE=1 (SQLite): every statement both sides run, on standard error, to count them.
int traceStatement(unsigned, void *side, void *statement, void *)
{
    char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    std::fprintf(stderr, "%s: %s\n", static_cast<const char *>(side), sql ? sql : "");
    sqlite3_free(sql);
    return 0;
}

void traceStatements(const BenchSet &set)
{
    if (qEnvironmentVariableIsEmpty("STORELEDGER_BENCH_TRACE") || set.onServer()) return;
    static char ours[] = "ours", bare[] = "bare";
    const QVariant handle = set.data->database().driver()->handle();
    sqlite3 *db = *static_cast<sqlite3 *const *>(handle.constData());
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, ours);
    sqlite3_trace_v2(set.bare->sqliteHandle(), SQLITE_TRACE_STMT, traceStatement, bare);
}

} // namespace

void openBenchSet(BenchSet &set, const DataSource &source)
{
    set.source = source;
    set.data = std::make_unique<Tdata>();
    if (Result<void> opened = set.data->open(source); !opened)
        qFatal("cannot open %s: %s", qPrintable(source.describe()), qPrintable(opened.error().detail));
    set.bare = std::make_unique<BareDb>(source);
    traceStatements(set);
}

void closeBenchSet(BenchSet &set)
{
    set.bare.reset();
    set.data.reset();
}

namespace {

struct Made {
    std::unique_ptr<QTemporaryDir> folder; // SQLite: the set and its copies
    DataSource base;                       // PostgreSQL: the set as made, never connected afterwards
    BenchSet copy;
    QString name; // of the set's databases on the server
    int copies = 0;
};

QHash<const BenchSet *, Made *> &madeSets()
{
    static QHash<const BenchSet *, Made *> sets;
    return sets;
}

// Without force: the server sends its own autovacuum workers away, which force may not terminate for a role that
// is not a superuser. Every connection of ours is closed by then.
void dropDatabase(const DataSource &source)
{
    benchServerStatement(QStringLiteral("drop database if exists %1").arg(quoteIdentifier(source.database)));
}

// The ctype of a shop's server database (a UTF-8 one, where pg_trgm counts Chinese as word characters and its
// indexes serve Chinese texts); the byte order of 'C' for sorting.
void createDatabase(const DataSource &source, const DataSource *from)
{
    benchServerStatement(from ? QStringLiteral("create database %1 template %2 strategy file_copy")
                                    .arg(quoteIdentifier(source.database), quoteIdentifier(from->database))
                              : QStringLiteral("create database %1 template template0 encoding 'UTF8' "
                                               "lc_collate 'C' lc_ctype 'C.UTF-8'")
                                    .arg(quoteIdentifier(source.database)));
}

void removeFile(const QString &file)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file + suffix);
}

} // namespace

void benchset::makeSet(BenchSet &set, const LargeSetSize &asked, const std::function<void(Tdata &)> &fill,
                       const std::function<void(BenchSet &)> &ready)
{
    const LargeSetSize size = benchSize(asked);
    auto *made = new Made;
    madeSets().insert(&set, made);
    QString error;
    static int sets = 0;
    made->name = QStringLiteral("set%1").arg(++sets);
    if (benchOptions().server) {
        made->base = benchServerDatabase(made->name + QStringLiteral("_base"));
        createDatabase(made->base, nullptr);
        if (!writeLargeAccountSet(made->base, size, &error)) qFatal("generator: %s", qPrintable(error));
        openBenchSet(set, made->base);
    } else {
        made->folder = std::make_unique<QTemporaryDir>();
        QDir(made->folder->path()).mkpath(QStringLiteral("set"));
        const QString file = made->folder->filePath(QStringLiteral("set/KVLR.db"));
        if (!writeLargeAccountSet(file, size, &error)) qFatal("generator: %s", qPrintable(error));
        openBenchSet(set, DataSource::sqliteFile(file));
    }
    fill(*set.data);
    ready(set);
    if (!set.data->run(QStringLiteral("analyze"))) qFatal("analyze");
    if (!benchOptions().server) {
        // the bare connection, open since before the fill, plans with these statistics too (SQLite reads them
        // when it loads the schema, which a second analyze does not change) and gets the page cache of the filled
        // file, as a connection of the program opened now does
        set.bare->run(QStringLiteral("analyze sqlite_schema"));
        set.bare->run(QStringLiteral("pragma cache_size=-%1").arg(cacheKibibytes(set.source.file)));
        // every page in the file itself: no benchmark pays for moving the generated set out of the write-ahead log
        (void)set.data->run(QStringLiteral("pragma wal_checkpoint(truncate)"));
        return;
    }
    // the reading benchmarks use a copy: the set as made stays the template of fresh copies
    closeBenchSet(set);
    const DataSource read = benchServerDatabase(made->name + QStringLiteral("_read"));
    createDatabase(read, &made->base);
    openBenchSet(set, read);
}

void benchset::removeSet(BenchSet &set)
{
    Made *made = madeSets().take(&set);
    if (!made) return;
    const bool server = set.onServer();
    const DataSource read = set.source, copy = made->copy.source;
    closeBenchSet(made->copy);
    closeBenchSet(set);
    if (server) {
        for (const DataSource &d : {read, made->base, copy})
            if (!d.database.isEmpty()) dropDatabase(d);
    }
    delete made;
}

BenchSet &benchCopy(BenchSet &set)
{
    Made *made = madeSets().value(&set);
    if (!made) qFatal("benchCopy: not a generated set");
    BenchSet &copy = made->copy;
    closeBenchSet(copy);
    if (set.onServer()) {
        const DataSource target = benchServerDatabase(made->name + QStringLiteral("_copy"));
        dropDatabase(target);
        createDatabase(target, &made->base);
        openBenchSet(copy, target);
        return copy;
    }
    // the set as the reading benchmarks left it: the same rows as made (their runs write only work tables)
    QDir(made->folder->path()).mkpath(QStringLiteral("copy"));
    const QString file = made->folder->filePath(QStringLiteral("copy/KVLR.db"));
    removeFile(file);
    sqlite3 *target = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        qFatal("cannot make %s", qPrintable(file));
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", set.bare->sqliteHandle(), "main");
    if (!backup || sqlite3_backup_step(backup, -1) != SQLITE_DONE) qFatal("copy: %s", sqlite3_errmsg(target));
    sqlite3_backup_finish(backup);
    sqlite3_close(target);
    ++made->copies;
    openBenchSet(copy, DataSource::sqliteFile(file));
    return copy;
}

ServerCpu::ServerCpu(benchmark::State &state, const Tdata &data) : m_state(state)
{
    if (!data.dialect().isServer()) return;
    m_pid = data.scalar(QStringLiteral("select pg_backend_pid()")).valueOr(QVariant()).toInt();
    m_from = serverProcessCpuNs(m_pid);
}

ServerCpu::ServerCpu(benchmark::State &state, const BareDb &bare) : m_state(state)
{
    if (!bare.isServer()) return;
    m_pid = PQbackendPID(bare.pgHandle());
    m_from = serverProcessCpuNs(m_pid);
}

ServerCpu::ServerCpu(benchmark::State &state, int serverPid) : m_state(state), m_pid(serverPid)
{
    if (m_pid) m_from = serverProcessCpuNs(m_pid);
}

void ServerCpu::pause()
{
    if (m_pid) m_spent += serverProcessCpuNs(m_pid) - m_from;
}

void ServerCpu::resume()
{
    if (m_pid) m_from = serverProcessCpuNs(m_pid);
}

ServerCpu::~ServerCpu()
{
    if (!m_pid) return;
    pause();
    m_state.counters["server_ms"] = benchmark::Counter(double(m_spent) / 1e6, benchmark::Counter::kAvgIterations);
}
