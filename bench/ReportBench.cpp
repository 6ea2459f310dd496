// Rendering a 1,000-row list to PDF through the shipped list template, beside reading the same rows.
#include "printing/logic/Report.h"
#include "printing/logic/ReportRenderer.h"

#include "bench/BenchEnd.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 1000;
const QString kConnection = QStringLiteral("bench");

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

// The rows every benchmark reads, written once per run; the connection closes at the end of the run.
void fillDatabase()
{
    static bool filled = false;
    if (filled) return;
    filled = true;
    (void)folder();
    atBenchEnd([] {
        QSqlDatabase::database(kConnection).close();
        QSqlDatabase::removeDatabase(kConnection);
    });
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(folder().filePath(QStringLiteral("bench.db")));
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("create table 明细(单号 TEXT, 品名 TEXT, 单位 TEXT, 数量 REAL, 单价 REAL, 金额 REAL)"));
    db.transaction();
    q.prepare(QStringLiteral("insert into 明细 values(?,?,?,?,?,?)"));
    for (int i = 0; i < kRows; ++i) {
        q.addBindValue(QStringLiteral("X2026%1").arg(i / 20, 4, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("商品名称%1号").arg(i));
        q.addBindValue(QStringLiteral("箱"));
        q.addBindValue(double(i % 7 + 1));
        q.addBindValue(12.5);
        q.addBindValue(12.5 * (i % 7 + 1));
        q.exec();
    }
    db.commit();
}

ReportDataSet readRows()
{
    QSqlQuery q(QSqlDatabase::database(kConnection));
    q.exec(QStringLiteral("select 单号,品名,单位,数量,单价,金额 from 明细 order by 单号"));
    return ReportDataSet::fromQuery(QStringLiteral("report_ado"), q);
}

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
    fillDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(readRows().rowCount());
}
BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond);

void BM_ReadAndLayOut(benchmark::State &state)
{
    fillDatabase();
    for (auto _ : state) {
        Report report = listReport();
        report.addDataSet(readRows());
        benchmark::DoNotOptimize(report.prepare().ok());
    }
}
BENCHMARK(BM_ReadAndLayOut)->Unit(benchmark::kMillisecond);

void BM_ReadLayOutAndWritePdf(benchmark::State &state)
{
    fillDatabase();
    const QString file = folder().filePath(QStringLiteral("list.pdf"));
    int pages = 0;
    for (auto _ : state) {
        Report report = listReport();
        report.addDataSet(readRows());
        const Result<ReportDocument> document = report.prepare();
        pages = document.value().pageCount();
        benchmark::DoNotOptimize(writeReportPdf(document.value(), file).ok());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReadLayOutAndWritePdf)->Unit(benchmark::kMillisecond);

} // namespace
