// The document reports and the analyses on a year of business (about 1,000,000 lines of the six document kinds,
// approved, gifts among them): each run of our report machinery (its thread, its own connection, the compact
// model) beside the same rows read through the sqlite3 C API in the same run; the rows are compared first.
#include "bench/support/BenchSet.h"

#include "foundation/logic/database/GbkCollation.h"
#include "reports/logic/AnalysisKinds.h"
#include "reports/logic/DocumentReportStatements.h"
#include "reports/logic/ReportRunner.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>

using namespace reports;

namespace {

using Set = BenchSet;

void exec(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) qFatal("generator: %s", message);
}

// A year (2026) of the six kinds, 20 lines a document, every 50th document unapproved, every 97th line free.
void fillYear(sqlite3 *db)
{
    exec(db, "begin");
    struct Kind {
        const char *head, *lines, *prefix, *partner, *price, *location;
        int lines_;
    };
    const Kind kinds[] = {{"进货主", "进货子", "J", "公司名", "进价", "入库仓库", 250000},
                          {"退货主", "退货子", "CH", "公司名", "进价", "退货仓库", 80000},
                          {"销售主", "销售子", "X", "客户名称", "售价", "出货仓库", 400000},
                          {"销售退货主", "销售退货子", "XT", "客户名称", "售价", "出货仓库", 80000},
                          {"其它入库主", "其它入库子", "OJ", "公司名", "进价", "入库仓库", 95000},
                          {"其它出库主", "其它出库子", "QT", "", "售价", "出货仓库", 95000}};
    for (const Kind &k : kinds) {
        const int documents = k.lines_ / 20;
        const bool customer = QString::fromUtf8(k.partner) == QStringLiteral("客户名称");
        const QString partner = !*k.partner ? QString()
                                : customer  ? QStringLiteral(",客户编码,客户名称")
                                            : QStringLiteral(",公司名");
        const QString partnerValues = !*k.partner ? QString()
                                      : customer
                                          ? QStringLiteral(",'KH'||printf('%05d',1+i%2000),'客户商店'||(1+i%2000)")
                                          : QStringLiteral(",'供应商'||(1+i%500)");
        const QString head =
            QStringLiteral(
                "with recursive n(i) as (select 0 union all select i+1 from n where i<%1) "
                "insert into %2(单号,审核标志,日期,货位%3) select '%4'||i,case when i%50=49 then 0 else 1 end,"
                "date('2026-01-01','+'||(i*365/%5)||' days'),'仓库'||printf('%02d',1+i%20)%6 from n")
                .arg(documents - 1)
                .arg(QString::fromUtf8(k.head), partner, QString::fromUtf8(k.prefix))
                .arg(documents)
                .arg(partnerValues);
        exec(db, head.toUtf8().constData());
        const QString lines =
            QStringLiteral(
                "with recursive n(i) as (select 0 union all select i+1 from n where i<%1) "
                "insert into %2(序号,单号,编码,品名,数量,金额,%3,%4) select i%20+1,'%5'||(i/20),p.编码,p.品名,"
                "1+i%12,case when i%97=0 then 0 else (1+i%12)*p.%3 end,p.%3,'仓库'||printf('%02d',1+(i/20)%20) "
                "from n join 商品 p on p.autoid=1+(i*7919)%5000")
                .arg(k.lines_ - 1)
                .arg(QString::fromUtf8(k.lines), QString::fromUtf8(k.price), QString::fromUtf8(k.location),
                     QString::fromUtf8(k.prefix));
        exec(db, lines.toUtf8().constData());
    }
    exec(db, "update 销售子 set 成本价=(select 进价 from 商品 where 商品.编码=销售子.编码)");
    exec(db, "commit");
    exec(db, "analyze");
}

// The year's rows go in through the bare handle, which orders by the GBK collation as the program does.
void fillYearWithCollation(sqlite3 *db)
{
    registerGbkCollation(db);
    fillYear(db);
}

Set &set()
{
    LargeSetSize size;
    size.products = 5000;
    return benchSet<Set>(size, nullptr, fillYearWithCollation);
}

void bind(sqlite3_stmt *stmt, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray text = values.at(i).toString().toUtf8();
        sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
}

// Every row of a statement as text cells ("∅" for null), numbers to six decimals.
QStringList bareRows(sqlite3 *db, const SqlStatement &s)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, s.sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    bind(stmt, s.values);
    QStringList rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList cells;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const int type = sqlite3_column_type(stmt, c);
            cells << (type == SQLITE_NULL ? QStringLiteral("∅")
                      : type == SQLITE_TEXT
                          ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)))
                          : QString::number(sqlite3_column_double(stmt, c), 'f', 6));
        }
        rows << cells.join(QLatin1Char('|'));
    }
    sqlite3_finalize(stmt);
    return rows;
}

// The bare read alone: every column of every row, nothing kept.
qint64 bareRead(sqlite3 *db, const SqlStatement &s)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, s.sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    bind(stmt, s.values);
    qint64 rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_type(stmt, c) == SQLITE_TEXT ? (void *)sqlite3_column_text(stmt, c)
                                                                                 : nullptr);
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

QStringList ourRows(const ReportRows &rows)
{
    QStringList out;
    for (qint64 r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columns().size(); ++c) {
            const QVariant v = rows.value(r, c);
            cells << (!v.isValid()                                           ? QStringLiteral("∅")
                      : rows.columns()[c].kind == ReportColumn::Kind::Number ? QString::number(v.toDouble(), 'f', 6)
                                                                             : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// As a window runs it: its runner (thread and connection kept between runs) started and waited for.
ReportOutcome runOurs(ReportRunner &runner, const ReportJob &job)
{
    runner.start(job);
    runner.waitForFinished();
    ReportOutcome outcome = runner.takeOutcome();
    if (outcome.status != ReportOutcome::Status::Done) qFatal("run: %s", qPrintable(outcome.error.detail));
    return outcome;
}

// The rows a job shows, read by us and bare; the two must be the same multiset before anything is timed.
void compareFirst(const ReportJob &job, const SqlStatement &bare)
{
    ReportRunner runner(*set().data);
    QStringList ours = ourRows(runOurs(runner, job).rows), theirs = bareRows(set().bare, bare);
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    if (ours != theirs) qFatal("rows differ: %lld ours, %lld bare", qint64(ours.size()), qint64(theirs.size()));
}

DocumentReportFilter period(bool year)
{
    return {
        year ? QStringLiteral("2026-01-01") : QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), {}, {}, {}};
}

ReportJob documentJob(const benchmark::State &state)
{
    const DocumentReportKind &k = documentReportKinds().at(int(state.range(0)));
    const DocumentReportTab &tab = k.tabs.at(int(state.range(1)));
    return documentReportJob(k, tab.view, period(state.range(2) == 1));
}

void BM_DocumentView(benchmark::State &state)
{
    if (state.range(1) >= documentReportKinds().at(int(state.range(0))).tabs.size()) {
        state.SkipWithError("no such tab");
        return;
    }
    const ReportJob job = documentJob(state);
    compareFirst(job, job.select);
    ReportRunner runner(*set().data);
    runOurs(runner, job); // the window's first run opens its connection
    qint64 rows = 0;
    for (auto _ : state)
        rows = runOurs(runner, job).rows.rowCount();
    state.counters["rows"] = double(rows);
}

void BM_DocumentViewBare(benchmark::State &state)
{
    if (state.range(1) >= documentReportKinds().at(int(state.range(0))).tabs.size()) {
        state.SkipWithError("no such tab");
        return;
    }
    const ReportJob job = documentJob(state);
    qint64 rows = 0;
    for (auto _ : state)
        rows = bareRead(set().bare, job.select);
    state.counters["rows"] = double(rows);
}

AnalysisRequest analysisRequest(const benchmark::State &state)
{
    AnalysisRequest r;
    r.filter = {QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), {}, {}, {}, {}};
    r.cost = state.range(2) == 1 ? CostMethod::LastPrice : CostMethod::WeightedAverage;
    if (state.range(1) == 1) r.category = CategoryPick{true, QStringLiteral("0")};
    return r;
}

// The analyses: our run (for the summaries: delete, insert … select and read in one transaction) beside the same
// statements through the sqlite3 C API; the gross margins also beside their per-row subquery form.
void BM_Analysis(benchmark::State &state)
{
    const AnalysisKind kind = analysisKinds().at(int(state.range(0))).kind;
    const AnalysisRequest r = analysisRequest(state);
    const ReportJob job = analysisJob(kind, r);
    compareFirst(job, analysisSelect(kind, r));
    ReportRunner runner(*set().data);
    runOurs(runner, job); // the window's first run opens its connection
    qint64 rows = 0;
    for (auto _ : state)
        rows = runOurs(runner, job).rows.rowCount();
    state.counters["rows"] = double(rows);
}

void BM_AnalysisBare(benchmark::State &state)
{
    const AnalysisKind kind = analysisKinds().at(int(state.range(0))).kind;
    const AnalysisRequest r = analysisRequest(state);
    const ReportJob job = analysisJob(kind, r);
    qint64 rows = 0;
    for (auto _ : state) {
        if (job.steps.isEmpty()) {
            rows = bareRead(set().bare, job.select);
            continue;
        }
        exec(set().bare, "begin immediate");
        for (const SqlStatement &step : job.steps)
            bareRead(set().bare, step);
        rows = bareRead(set().bare, job.select);
        exec(set().bare, "commit");
    }
    state.counters["rows"] = double(rows);
}

void BM_AnalysisPerRowSubqueries(benchmark::State &state)
{
    const AnalysisKind kind = analysisKinds().at(int(state.range(0))).kind;
    const SqlStatement literal = analysisSubquerySelect(kind, analysisRequest(state));
    qint64 rows = 0;
    for (auto _ : state)
        rows = bareRead(set().bare, literal);
    state.counters["rows"] = double(rows);
}

void documentArgs(benchmark::internal::Benchmark *b)
{
    for (int kind = 0; kind < 6; ++kind)
        for (int tab = 0; tab < 4; ++tab)
            if (tab < documentReportKinds().at(kind).tabs.size())
                for (int year = 0; year < 2; ++year)
                    b->Args({kind, tab, year});
}

void analysisArgs(benchmark::internal::Benchmark *b)
{
    for (int kind = 0; kind < 6; ++kind)
        for (int category = 0; category < 2; ++category)
            for (int last = 0; last < 2; ++last)
                if (last == 0 || analysisKinds().at(kind).cost == CostChoice::Both) b->Args({kind, category, last});
}

// The per-row forms by code only: those by name scan every receipt line per group (minutes on this set).
void marginArgs(benchmark::internal::Benchmark *b)
{
    for (int kind = 0; kind < 2; ++kind)
        for (int last = 0; last < 2; ++last)
            b->Args({kind, 0, last});
}

} // namespace

BENCHMARK(BM_DocumentView)->Apply(documentArgs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DocumentViewBare)->Apply(documentArgs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Analysis)->Apply(analysisArgs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_AnalysisBare)->Apply(analysisArgs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_AnalysisPerRowSubqueries)->Apply(marginArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
