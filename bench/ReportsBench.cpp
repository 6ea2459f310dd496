// The document reports and the analyses on a year of business (about 1,000,000 lines of the six document kinds,
// approved, gifts among them): each run of our report machinery (its thread, its own connection, the compact
// model) beside the same rows read by the bare connection in the same run, on SQLite or PostgreSQL; the rows are
// compared first.
#include "bench/support/BenchSet.h"

#include "reports/logic/AnalysisKinds.h"
#include "reports/logic/DocumentReportStatements.h"
#include "reports/logic/ReportRunner.h"

#include "foundation/logic/database/TransactionScope.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace reports;

namespace {

// Uses the default sizes except for the product count. The same count, passed through benchSize,
// becomes the modulus that fillYear uses to pick products by autoid.
LargeSetSize setSize()
{
    LargeSetSize size;
    size.products = 5000;
    return size;
}

// `text` with each {name} replaced (no % markers: the statements use % as modulo).
QString filled(QString text, const QList<std::pair<const char *, QString>> &values)
{
    // Replaces the pairs in the order given. A value that itself contains a later {name} is
    // therefore replaced again. For example, "a{x}b" with x set to 1 becomes "a1b".
    for (const auto &[name, value] : values)
        text.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), value);
    return text;
}

// A year (2026) of the six kinds, 20 lines a document, every 50th document unapproved, every 97th line free,
// written by one insert … select per table on either engine.
void fillYear(Tdata &data)
{
    const bool server = data.dialect().isServer();
    // the numbers 0 … last: a recursive table on SQLite, generate_series on the server
    const auto numbers = [server](int last) {
        return server ? filled(QStringLiteral("generate_series(0,{last}) n(i)"), {{"last", QString::number(last)}})
                      : QStringLiteral("n");
    };
    // With last set to 4, this yields the rows 0 through 4. On the server it yields an empty
    // string, because generate_series supplies the numbers there.
    const auto with = [server](int last) {
        return server ? QString()
                      : filled(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where "
                                              "i<{last}) "),
                               {{"last", QString::number(last)}});
    };
    // Zero-pads an SQL expression to the given width. For example, padded("1+i%20", 2) gives '04'
    // for i = 3.
    const auto padded = [server](const QString &e, int width) {
        return filled(server ? QStringLiteral("lpad(({e})::text,{w},'0')") : QStringLiteral("printf('%0{w}d',{e})"),
                      {{"e", e}, {"w", QString::number(width)}});
    };
    // Adds an SQL day count to the first day of the set's year and returns the result as
    // YYYY-MM-DD text.
    const auto day = [server](const QString &days) {
        return filled(server ? QStringLiteral("to_char(date '2026-01-01'+({d}),'YYYY-MM-DD')")
                             : QStringLiteral("date('2026-01-01','+'||({d})||' days')"),
                      {{"d", days}});
    };
    // Describes one document kind: its head and line tables, its number prefix, its partner column
    // (empty for none), the price column and location column its lines use, and lines_, its line
    // count at full size.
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
    TransactionScope tx(data);
    for (const Kind &k : kinds) {
        // The small option divides the line count by 100. For example, 250000 lines become 2500
        // lines in 125 documents.
        const int lineCount = benchOptions().small ? k.lines_ / 100 : k.lines_;
        const int documents = lineCount / 20;
        // Customer kinds write both 客户编码 and 客户名称. The other kinds write 公司名, except the kind with
        // an empty partner, which writes neither column.
        const bool customer = QString::fromUtf8(k.partner) == QStringLiteral("客户名称");
        const QString partner = !*k.partner ? QString()
                                : customer  ? QStringLiteral(",客户编码,客户名称")
                                            : QStringLiteral(",公司名");
        const QString partnerValues = !*k.partner ? QString()
                                      : customer  ? QStringLiteral(",'KH'||") + padded(QStringLiteral("1+i%2000"), 5) +
                                                       QStringLiteral(",'客户商店'||(1+i%2000)")
                                                 : QStringLiteral(",'供应商'||(1+i%500)");
        // Document i gets the number prefix followed by i, and is left unapproved when i % 50 is
        // 49. Its date falls i*365/documents days into the year, using integer division. For
        // example, with 12500 documents, document 6250 lands on day 182.
        const QString head = with(documents - 1) +
                             filled(QStringLiteral("insert into {head}(单号,审核标志,日期,货位{partner}) select "
                                                   "'{prefix}'||i,case when i%50=49 then 0 else 1 end,{day},'仓库'||"
                                                   "{location}{partnerValues} from {numbers}"),
                                    {{"head", QString::fromUtf8(k.head)},
                                     {"partner", partner},
                                     {"prefix", QString::fromUtf8(k.prefix)},
                                     {"day", day(QStringLiteral("i*365/") + QString::number(documents))},
                                     {"location", padded(QStringLiteral("1+i%20"), 2)},
                                     {"partnerValues", partnerValues},
                                     {"numbers", numbers(documents - 1)}});
        // On failure the full statement is printed next to the error detail.
        if (Result<QSqlQuery> done = data.run(head); !done)
            qFatal("year: %s %s", qPrintable(done.error().detail), qPrintable(head));
        const QString lines =
            with(lineCount - 1) +
            filled(QStringLiteral("insert into {lines}(序号,单号,编码,品名,数量,金额,{price},{location}) select "
                                  "i%20+1,'{prefix}'||(i/20),p.编码,p.品名,1+i%12,case when i%97=0 then 0 else "
                                  "(1+i%12)*p.{price} end,p.{price},'仓库'||{where} from {numbers} join 商品 p on "
                                  "p.autoid=1+((i%{products})*7919)%{products}"),
                   {{"lines", QString::fromUtf8(k.lines)},
                    {"price", QString::fromUtf8(k.price)},
                    {"location", QString::fromUtf8(k.location)},
                    {"prefix", QString::fromUtf8(k.prefix)},
                    {"where", padded(QStringLiteral("1+(i/20)%20"), 2)},
                    {"numbers", numbers(lineCount - 1)},
                    {"products", QString::number(benchSize(setSize()).products)}});
        if (Result<QSqlQuery> done = data.run(lines); !done)
            qFatal("year: %s %s", qPrintable(done.error().detail), qPrintable(lines));
    }
    // Runs after every line table is filled and inside the same transaction. It copies each
    // product's 进价 into 成本价 on the sale lines.
    if (!data.run(QStringLiteral("update 销售子 set 成本价=(select 进价 from 商品 where 商品.编码=销售子.编码)")) ||
        !tx.commit())
        qFatal("year");
}

BenchSet &set()
{
    return benchSet<BenchSet>(setSize(), nullptr, fillYear);
}

// Every row of a statement as text cells ("∅" for null), numbers to six decimals: for the comparison.
QStringList bareRows(BareDb &db, const SqlStatement &s)
{
    BareStatement statement = db.prepare(s.sql);
    statement.queryList(s.values);
    QStringList rows;
    while (statement.next()) {
        QStringList cells;
        for (int c = 0; c < statement.columns(); ++c) {
            bool number = false;
            const double n = statement.string(c).toDouble(&number);
            cells << (statement.isNull(c) ? QStringLiteral("∅")
                      : number            ? QString::number(n, 'f', 6)
                                          : statement.string(c));
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// An invalid QVariant counts as null. Cells go through the same number formatting as bareRows, so
// the two lists can be compared cell by cell.
QStringList ourRows(const ReportRows &rows)
{
    QStringList out;
    for (qint64 r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columns().size(); ++c) {
            const QVariant v = rows.value(r, c);
            bool number = false;
            const double n = v.toString().toDouble(&number);
            cells << (!v.isValid() ? QStringLiteral("∅") : number ? QString::number(n, 'f', 6) : v.toString());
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
    QStringList ours = ourRows(runOurs(runner, job).rows), theirs = bareRows(*set().bare, bare);
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    if (ours != theirs) qFatal("rows differ: %lld ours, %lld bare", qint64(ours.size()), qint64(theirs.size()));
}

// When year is true the filter covers the whole year; otherwise it covers only the last month. The
// remaining filter fields are left empty.
DocumentReportFilter period(bool year)
{
    return {
        year ? QStringLiteral("2026-01-01") : QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), {}, {}, {}};
}

// The arguments are: range(0), the index of the kind; range(1), the index of its tab; and
// range(2), which selects the whole year when it equals 1.
ReportJob documentJob(const benchmark::State &state)
{
    const DocumentReportKind &k = documentReportKinds().at(int(state.range(0)));
    const DocumentReportTab &tab = k.tabs.at(int(state.range(1)));
    return documentReportJob(k, tab.view, period(state.range(2) == 1));
}

void BM_DocumentView(benchmark::State &state)
{
    // Skips an argument set whose tab index lies beyond the kind's tabs, so that tabs.at is never
    // called out of range.
    if (state.range(1) >= documentReportKinds().at(int(state.range(0))).tabs.size()) {
        state.SkipWithError("no such tab");
        return;
    }
    const ReportJob job = documentJob(state);
    compareFirst(job, job.select);
    ReportRunner runner(*set().data);
    runOurs(runner, job); // the window's first run opens its connection
    ServerCpu cpu(state, runner.serverPid());
    qint64 rows = 0;
    for (auto _ : state)
        rows = runOurs(runner, job).rows.rowCount();
    state.counters["rows"] = double(rows);
}

// The same statement prepared once on the bare connection, every value of every row read in its own type.
void BM_DocumentView_BareSql(benchmark::State &state)
{
    if (state.range(1) >= documentReportKinds().at(int(state.range(0))).tabs.size()) {
        state.SkipWithError("no such tab");
        return;
    }
    const ReportJob job = documentJob(state);
    // The statement is prepared once, outside the loop. readRows(INT_MAX) reads every row the
    // query returns.
    BareStatement select = set().bare->prepare(job.select.sql);
    ServerCpu cpu(state, *set().bare);
    qint64 rows = 0;
    for (auto _ : state)
        rows = select.queryList(job.select.values).readRows(INT_MAX);
    state.counters["rows"] = double(rows);
}

// range(2) set to 1 chooses LastPrice; any other value chooses WeightedAverage. range(1) set to 1
// limits the request to category "0".
AnalysisRequest analysisRequest(const benchmark::State &state)
{
    AnalysisRequest r;
    r.filter = {QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), {}, {}, {}, {}};
    r.cost = state.range(2) == 1 ? CostMethod::LastPrice : CostMethod::WeightedAverage;
    if (state.range(1) == 1) r.category = CategoryPick{true, QStringLiteral("0")};
    return r;
}

// The analyses: our run (for the summaries: delete, insert … select and read in one transaction) beside the same
// statements prepared once on the bare connection; the gross margins also beside their per-row subquery form.
void BM_Analysis(benchmark::State &state)
{
    const AnalysisKind kind = analysisKinds().at(int(state.range(0))).kind;
    const AnalysisRequest r = analysisRequest(state);
    const ReportJob job = analysisJob(kind, r);
    compareFirst(job, analysisSelect(kind, r));
    ReportRunner runner(*set().data);
    runOurs(runner, job); // the window's first run opens its connection
    ServerCpu cpu(state, runner.serverPid());
    qint64 rows = 0;
    for (auto _ : state)
        rows = runOurs(runner, job).rows.rowCount();
    state.counters["rows"] = double(rows);
}

void BM_Analysis_BareSql(benchmark::State &state)
{
    const AnalysisKind kind = analysisKinds().at(int(state.range(0))).kind;
    const AnalysisRequest r = analysisRequest(state);
    const ReportJob job = analysisJob(kind, r);
    BareDb &db = *set().bare;
    std::vector<BareStatement> steps;
    // The steps are prepared once. Each iteration runs them with their own values in a
    // transaction, then runs the select. An analysis with no steps runs only the select, with no
    // transaction.
    for (const SqlStatement &step : job.steps)
        steps.push_back(db.prepare(step.sql));
    BareStatement select = db.prepare(job.select.sql);
    ServerCpu cpu(state, db);
    qint64 rows = 0;
    for (auto _ : state) {
        if (!steps.empty()) db.begin();
        for (size_t i = 0; i < steps.size(); ++i)
            steps[i].execList(job.steps.at(qsizetype(i)).values);
        rows = select.queryList(job.select.values).readRows(INT_MAX);
        if (!steps.empty()) db.commit();
    }
    state.counters["rows"] = double(rows);
}

void BM_AnalysisPerRowSubqueries(benchmark::State &state)
{
    const AnalysisKind kind = analysisKinds().at(int(state.range(0))).kind;
    // The per-row subquery form of the same analysis, prepared on the bare connection. It is not
    // compared against our rows.
    const SqlStatement literal = analysisSubquerySelect(kind, analysisRequest(state));
    BareStatement select = set().bare->prepare(literal.sql);
    qint64 rows = 0;
    for (auto _ : state)
        rows = select.queryList(literal.values).readRows(INT_MAX);
    state.counters["rows"] = double(rows);
}

void documentArgs(benchmark::internal::Benchmark *b)
{
    // Registers at most six kinds times four tabs times both periods, leaving out tabs a kind does
    // not have. A kind with two tabs therefore yields four argument sets.
    for (int kind = 0; kind < 6; ++kind)
        for (int tab = 0; tab < 4; ++tab)
            if (tab < documentReportKinds().at(kind).tabs.size())
                for (int year = 0; year < 2; ++year)
                    b->Args({kind, tab, year});
}

void analysisArgs(benchmark::internal::Benchmark *b)
{
    // The LastPrice variant is registered only for kinds whose cost choice is Both. Such a kind
    // yields four argument sets; any other kind yields two.
    for (int kind = 0; kind < 6; ++kind)
        for (int category = 0; category < 2; ++category)
            for (int last = 0; last < 2; ++last)
                if (last == 0 || analysisKinds().at(kind).cost == CostChoice::Both) b->Args({kind, category, last});
}

// The per-row forms by code only: those by name scan every receipt line per group (minutes on this set).
void marginArgs(benchmark::internal::Benchmark *b)
{
    // Registers kinds 0 and 1, each with no category filter and both cost methods.
    for (int kind = 0; kind < 2; ++kind)
        for (int last = 0; last < 2; ++last)
            b->Args({kind, 0, last});
}

} // namespace

// Each argument set runs a fixed three iterations. Results report wall time alongside the CPU time
// of the whole process.
BENCHMARK(BM_DocumentView)
    ->Apply(documentArgs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_DocumentView_BareSql)
    ->Apply(documentArgs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_Analysis)
    ->Apply(analysisArgs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_Analysis_BareSql)
    ->Apply(analysisArgs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
// A single iteration, because these statements are the slowest in the file.
BENCHMARK(BM_AnalysisPerRowSubqueries)
    ->Apply(marginArgs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
