// Rendering a 1,000-row list to PDF through the shipped list template, beside reading the same rows, on SQLite or
// PostgreSQL.
#include "bench/support/BenchSet.h"

#include "foundation/logic/database/PreparedStatement.h"
#include "foundation/logic/database/TransactionScope.h"
#include "printing/logic/Report.h"
#include "printing/logic/ReportRenderer.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 1000;

// Creates one temporary directory on first use and registers its deletion with atBenchEnd, so
// every iteration of the PDF benchmark overwrites the same file in it. Resetting the pointer to
// null after the delete means a call made after that point builds a new directory instead of
// returning a deleted one.
QTemporaryDir &folder()
{
    static QTemporaryDir *dir = nullptr;
    if (!dir) {
        dir = new QTemporaryDir;
        atBenchEnd([] {
            delete dir;
            dir = nullptr;
        });
    }
    return *dir;
}

// The rows every benchmark reads, written once per run in a small set of their own.
BenchSet &rowsSet()
{
    // Builds the 明细 table and its kRows rows inside one transaction. Any failed statement or
    // commit stops the process with qFatal, so no benchmark is ever timed against a partly filled
    // table.
    return benchSet<BenchSet>(LargeSetSize::tiny(), nullptr, [](Tdata &data) {
        TransactionScope tx(data);
        if (!data.run(QStringLiteral("create table 明细(单号 TEXT, 品名 TEXT, 单位 TEXT, 数量 REAL, 单价 REAL, "
                                     "金额 REAL)")))
            qFatal("list table");
        PreparedStatement insert(data, QStringLiteral("insert into 明细 values(?,?,?,?,?,?)"));
        if (!insert.prepare()) qFatal("list rows");
        for (int i = 0; i < kRows; ++i)
            if (!insert.run({QStringLiteral("X2026%1").arg(i / 20, 4, 10, QLatin1Char('0')),
                             QStringLiteral("商品名称%1号").arg(i), QStringLiteral("箱"), double(i % 7 + 1), 12.5,
                             12.5 * (i % 7 + 1)}))
                qFatal("list rows");
        if (!tx.commit()) qFatal("list rows");
    });
}

// The data set is named report_ado because listReport makes that name the master data set. If one
// of the two names changes, the other must change with it.
ReportDataSet readRows()
{
    Result<QSqlQuery> q =
        rowsSet().data->read(QStringLiteral("select 单号,品名,单位,数量,单价,金额 from 明细 order by 单号"));
    if (!q) qFatal("list rows");
    QSqlQuery query = std::move(q).value();
    return ReportDataSet::fromQuery(QStringLiteral("report_ado"), query);
}

// Each call loads the template file again, so every layout iteration also times the load. The
// second data set supplies the single row of header fields the template reads.
Report listReport()
{
    Report report;
    const Result<void> loaded =
        report.loadFromFile(QStringLiteral(STORELEDGER_SOURCE_DIR "/apps/program/qmfrf/通用列表.frf"));
    if (!loaded) qFatal("%s", qPrintable(loaded.error().message));
    report.setTitle(QStringLiteral("商品明细"));
    report.setMasterDataSet(QStringLiteral("report_ado"));
    report.addDataSet(ReportDataSet(
        QStringLiteral("report_set_ado"),
        {QStringLiteral("公司名"), QStringLiteral("销售电话"), QStringLiteral("传真"), QStringLiteral("地址")},
        {{QStringLiteral("东方贸易有限公司"), QStringLiteral("0571-8888"), QString(), QStringLiteral("杭州")}}));
    return report;
}

void BM_ReadRows(benchmark::State &state)
{
    // Called before the loop so that building the table falls outside the timed iterations.
    rowsSet();
    for (auto _ : state)
        benchmark::DoNotOptimize(readRows().rowCount());
}
BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond);

void BM_ReadAndLayOut(benchmark::State &state)
{
    rowsSet();
    for (auto _ : state) {
        Report report = listReport();
        report.addDataSet(readRows());
        benchmark::DoNotOptimize(report.prepare().ok());
    }
}
BENCHMARK(BM_ReadAndLayOut)->Unit(benchmark::kMillisecond);

void BM_ReadLayOutAndWritePdf(benchmark::State &state)
{
    rowsSet();
    const QString file = folder().filePath(QStringLiteral("list.pdf"));
    int pages = 0;
    for (auto _ : state) {
        Report report = listReport();
        report.addDataSet(readRows());
        const Result<ReportDocument> document = report.prepare();
        // Only the page count from the last iteration survives the loop; it is reported as the
        // pages counter.
        pages = document.value().pageCount();
        benchmark::DoNotOptimize(writeReportPdf(document.value(), file).ok());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReadLayOutAndWritePdf)->Unit(benchmark::kMillisecond);

} // namespace
