// The order reports, the movement summary, the price check and the designable reports on a large account set
// (a year of sales, receipts, orders with deliveries and the other kinds): each run of ours beside the best
// hand-written SQL of the same result (prepared once on the bare connection, values read in their own types) and
// the slow form the work was reshaped from, in the same run, on SQLite or PostgreSQL; the results are compared
// before anything is timed.
#include "bench/support/BenchSet.h"

#include "reports/logic/MovementSummary.h"
#include "reports/logic/OrderReport.h"
#include "reports/logic/PriceCheck.h"
#include "reports/logic/ReportFilters.h"
#include "reports/logic/ReportRunner.h"
#include "reports/logic/SummaryReport.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/stock/CombinedStock.h"
#include "printing/logic/Report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace reports;

namespace {

// The period as two texts; every query here compares 日期 with >= and <=, so both ends fall inside
// it, here the whole year.
const QString kFrom = QStringLiteral("2026-01-01"), kTo = QStringLiteral("2026-12-31");
// End of the one month the designable reports cover, from kFrom to this day inclusive.
const QString kMonthEnd = QStringLiteral("2026-01-31");

using PeriodSet = BenchSet;

// Every benchmark and helper here reaches the data, the dialect and the bare connection through
// this one set, built by benchSet with the sizes below.
PeriodSet &periodSet()
{
    LargeSetSize size;
    size.products = 5000;
    size.customers = 2000;
    size.receiptLines = 100000;
    size.saleLines = 200000;
    size.orderLines = 40000;
    size.otherLines = 20000;
    return benchSet<PeriodSet>(size);
}

// The bare connection on which the hand-written SQL, the slow forms and the comparisons run, apart
// from the connection the runner uses.
BareDb &bare()
{
    return *periodSet().bare;
}

using Rows = std::vector<QStringList>;

// Makes two paths comparable. A null cell becomes the empty text, and any cell whose text parses
// as a number is rewritten with 12 significant digits, so "3.50" and 3.5 both come out as "3.5".
// Other texts pass unchanged.
QString cellOf(const BareStatement &s, int c)
{
    if (s.isNull(c)) return {};
    bool number = false;
    const double n = s.string(c).toDouble(&number);
    return number ? QString::number(n, 'g', 12) : s.string(c);
}

// Every row as texts: for the comparisons and the slow forms (each prepared on the call, as they were written).
Rows bareRows(const QString &sql, const QVariantList &values = {})
{
    BareStatement s = bare().prepare(sql);
    s.queryList(values);
    Rows rows;
    // Every column of every row goes through cellOf, so results from any statement share one text
    // form.
    while (s.next()) {
        QStringList row;
        for (int c = 0; c < s.columns(); ++c)
            row << cellOf(s, c);
        rows.push_back(row);
    }
    return rows;
}

void bareExec(const QString &sql, const QVariantList &values = {})
{
    // The statement is prepared, run with the values and dropped at once; no result is read.
    bare().prepare(sql).execList(values);
}

// Puts our rows in the same text form: only the first `columns` columns, doubles with 12
// significant digits as cellOf writes them, and every other value by toString, so sameRows can
// compare them with bare rows.
Rows textsOf(const ReportRows &rows, int columns)
{
    Rows out;
    for (qint64 r = 0; r < rows.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            const QVariant v = rows.value(r, c);
            row << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 12) : v.toString());
        }
        out.push_back(row);
    }
    return out;
}

// As a window runs it: its runner (thread and connection kept between runs) started and waited for. The runner's
// connection is opened before any clock runs.
ReportRunner &ourRunner()
{
    // Made on first use and kept for the whole run; the callback given to atBenchEnd deletes it
    // and clears the pointer.
    static ReportRunner *runner = nullptr;
    if (!runner) {
        runner = new ReportRunner(*periodSet().data);
        atBenchEnd([] {
            delete runner;
            runner = nullptr;
        });
        // A trivial job with one number column, waited for, with its outcome taken and dropped;
        // select 1 needs no table of the set.
        ReportJob open;
        open.select = {QStringLiteral("select 1"), {}};
        open.columns = {numberColumn(QStringLiteral("x"))};
        runner->start(std::move(open));
        runner->waitForFinished();
        (void)runner->takeOutcome();
    }
    return *runner;
}

// One run as the window makes it: start, block until finished, take the outcome. Any status but
// Done stops the whole program with the error's message and detail, so no timing ever rests on a
// failed run.
ReportRows runOurs(ReportJob job)
{
    ReportRunner &runner = ourRunner();
    runner.start(std::move(job));
    runner.waitForFinished();
    ReportOutcome outcome = runner.takeOutcome();
    if (outcome.status != ReportOutcome::Status::Done)
        qFatal("run: %s %s", qPrintable(outcome.error.message), qPrintable(outcome.error.detail));
    return std::move(outcome.rows);
}

// The set is made before any clock runs.
void makeSet(const benchmark::State &)
{
    // Only forces periodSet(); the state is not used.
    periodSet();
}

void sameRows(Rows a, Rows b, const char *what)
{
    // Both copies are sorted, so row order plays no part: the two results must hold the same rows
    // the same number of times. On a mismatch the program stops, naming what was compared and both
    // row counts.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b) qFatal("%s: results differ (%zu rows against %zu)", what, a.size(), b.size());
}

// ---- order reports

const OrderReportKind &orderKind(int side)
{
    // Side 0 is the purchase order report and any other value the sales order report; the
    // registrations pass only 0 and 1.
    return side == 0 ? purchaseOrderReport() : salesOrderReport();
}

// One aggregate of the orders joined to the completion aggregate, converted in code: no scratch table. The filter
// boxes are empty, so no name or counterpart is tested.
QString orderReportBareSql(int side, bool byDay)
{
    // %1 puts h.日期 in both aggregates' select and grouping, %7 carries o.日期 to the outer select,
    // and %6 joins completion to orders on the day. The four ? are from and to for the orders,
    // then from and to for the deliveries. Columns: 编码, [日期], 品名, q, a, 柜组, 换算数, 小包装, dq, da; only
    // deliveries with a non-empty 发票号 count as completed.
    const OrderReportKind &k = orderKind(side);
    const QString day = byDay ? QStringLiteral("h.日期,") : QString();
    return QStringLiteral(
               "select o.编码,%7o.品名,o.q,o.a,p.柜组,p.换算数,p.小包装,c.dq,c.da from ("
               "select %1l.编码,l.品名,sum(l.数量) q,sum(l.金额) a,l.完成数量,l.完成金额 from %2 h join %3 l on "
               "h.单号=l.单号 where h.审核标志=1 and h.日期>=? and h.日期<=? "
               "group by %1l.品名,l.编码,l.完成数量,l.完成金额) o join 商品 p on p.编码=o.编码 left join ("
               "select %1l.编码,sum(l.数量) dq,sum(l.金额) da from %4 h join %5 l on h.单号=l.单号 where h.发票号<>'' "
               "and h.审核标志=1 and h.日期>=? and h.日期<=? group by %1l.编码) c on c.编码=o.编码%6")
        .arg(day, k.orderHeader, k.orderLines, k.deliveryHeader, k.deliveryLines,
             byDay ? QStringLiteral(" and c.日期=o.日期") : QString(), byDay ? QStringLiteral("o.日期,") : QString());
}

// The rows as the report shows them; `texts` keeps them as texts (for the comparison), else they are only made.
Rows orderReportBare(BareStatement &s, bool byDay, bool texts)
{
    // Local copies bound to the four ? in order. o shifts every column after 编码 by one when 日期 is
    // the second column.
    const QString from = kFrom, to = kTo;
    s.query(from, to, from, to);
    Rows rows;
    const int o = byDay ? 1 : 0;
    while (s.next()) {
        const QString units = s.string(4 + o), names = s.string(5 + o);
        const double pack = s.real(6 + o);
        // The ordered quantity becomes its combined-stock text through the product's pack size and
        // unit texts; q is column 2 without the day and column 3 with it.
        const QString ordered = combinedStockOfSmallest(s.real(2 + o), pack, units, names);
        // A product with no completed delivery has a null completion after the left join, and its
        // completed text is "0" with no conversion.
        const QString done =
            s.isNull(8 + o) ? QStringLiteral("0") : combinedStockOfSmallest(s.real(7 + o), pack, units, names);
        // The columns that are not converted are still read, so each row costs what the report's
        // own reading costs.
        benchmark::DoNotOptimize(s.text(0));
        benchmark::DoNotOptimize(s.text(1 + o));
        benchmark::DoNotOptimize(s.real(3 + o));
        // Without `texts`, the conversions and reads above are all that is done; nothing is kept.
        if (!texts) continue;
        QStringList row{cellOf(s, 0)};
        if (byDay) row << cellOf(s, 1);
        // The row has the shape textsOf gives ours: code, [day], name, ordered text, amount,
        // completed text, and the completed amount or "0". That makes 6 cells, or 7 with the day.
        row << cellOf(s, 1 + o) << ordered << cellOf(s, 3 + o) << done
            << (s.isNull(8 + o) ? QStringLiteral("0") : cellOf(s, 8 + o));
        rows.push_back(row);
    }
    return rows;
}

// As written: the table refilled in autocommit, then per row two queries and an autocommit update.
void orderReportAsWritten(int side, bool byDay)
{
    const OrderReportKind &k = orderKind(side);
    const QString table = byDay ? k.byDayTable : k.byProductTable;
    const QString h = k.orderHeader, l = k.orderLines;
    // Runs in autocommit, so this delete, the insert below and each update in the loop are
    // separate transactions.
    bareExec(QStringLiteral("delete from %1").arg(table));
    // Empty filter boxes become like '%%', which matches any non-null 品名 and counterpart. 数量合计1 is
    // the quantity in packs, sum(数量)*1.0/小包装, where nullif turns a zero pack into null instead of
    // a division by zero. Under byDay the day joins the column list, the select and the grouping.
    bareExec(QStringLiteral("insert into %1(编码,品名,数量合计,金额合计,完成数量,完成金额,数量合计1%2) "
                            "select %3.编码,%3.品名,sum(%3.数量),sum(%3.金额),%3.完成数量,%3.完成金额,"
                            "sum(%3.数量)*1.0/nullif(商品.小包装,0)%4 "
                            "from %5 join %3 on %5.单号=%3.单号 join 商品 on 商品.编码=%3.编码 "
                            "where %5.审核标志=1 and %3.品名 like '%%' and %5.日期>=? and %5.日期<=? "
                            "and %5.%6 like '%%' "
                            "group by %7%3.品名,%3.编码,%3.完成数量,%3.完成金额,商品.小包装")
                 .arg(table, byDay ? QStringLiteral(",日期") : QString(), l,
                      byDay ? QStringLiteral(",%1.日期").arg(h) : QString(), h, k.orderCounterpart,
                      byDay ? h + QStringLiteral(".日期,") : QString()),
             {kFrom, kTo});
    const SqlDialect &dialect = periodSet().data->dialect();
    // Reads each row's insertion key (dialect.insertionOrder()), code, packs and, under byDay, day
    // as r[0] to r[3], all in the cellOf text form.
    const Rows rows = bareRows(QStringLiteral("select %1,编码,数量合计1%2 from %3")
                                   .arg(dialect.insertionOrder(), byDay ? QStringLiteral(",日期") : QString(), table));
    for (const QStringList &r : rows) {
        // One query per row for the product's unit texts and pack, with the row's code as the only
        // value.
        const Rows units = bareRows(QStringLiteral("select 柜组,换算数,小包装 from 商品 where 编码=?"), {r[1]});
        const QString ordered = FormatCombinedStock(r[2], units[0][0], units[0][1]);
        // The completion for each row's code. Under byDay it is limited to the row's day, bound as
        // r[3]; otherwise the period bounds are written into the SQL text.
        const Rows done = bareRows(
            QStringLiteral(
                "select sum(%2.数量),sum(%2.金额) from %1 join %2 on %1.单号=%2.单号 where %1.发票号<>'' and "
                "%1.审核标志=1 and %2.品名 like '%%' and %2.编码=? and %3 and %1.%4 like '%%' group by %2.编码")
                .arg(k.deliveryHeader, k.deliveryLines,
                     byDay ? QStringLiteral("%1.日期=?").arg(k.deliveryHeader)
                           : QStringLiteral("%1.日期>='%2' and %1.日期<='%3'").arg(k.deliveryHeader, kFrom, kTo),
                     k.deliveryCounterpart),
            byDay ? QVariantList{r[1], r[3]} : QVariantList{r[1]});
        // No completion row gives "0", as in orderReportBare.
        const QString doneQuantity =
            done.empty()
                ? QStringLiteral("0")
                : combinedStockOfSmallest(done[0][0].toDouble(), units[0][2].toDouble(), units[0][0], units[0][1]);
        // The row is found again by dialect.sameRow(). The server receives the key as text, SQLite
        // as a 64-bit integer.
        bareExec(
            QStringLiteral("update %1 set 数量合计=?,完成数量=?,完成金额=? where %2").arg(table, dialect.sameRow()),
            {ordered, doneQuantity, done.empty() ? 0.0 : done[0][1].toDouble(),
             dialect.isServer() ? QVariant(r[0]) : QVariant(r[0].toLongLong())});
    }
}

void BM_OrderReport(benchmark::State &state)
{
    const int side = int(state.range(0));
    const bool byDay = state.range(1) != 0;
    // One flag per side and grouping, so each combination is compared once even though the
    // benchmark function is entered several times.
    static bool compared[2][2] = {};
    if (!compared[side][byDay]) {
        // The filter is the period and two empty values, so no name or counterpart is tested.
        const ReportRows ours = runOurs(orderReportJob(orderKind(side), byDay, {kFrom, kTo, {}, {}}));
        BareStatement s = bare().prepare(orderReportBareSql(side, byDay));
        // Our compact rows as texts (7 columns with the day, otherwise 6) against the bare SQL's
        // converted rows.
        sameRows(textsOf(ours, byDay ? 7 : 6), orderReportBare(s, byDay, true), "order report");
        compared[side][byDay] = true;
    }
    // CPU is counted on the server behind the runner's connection, not the bare one.
    ServerCpu cpu(state, ourRunner().serverPid());
    for (auto _ : state) {
        const ReportRows rows = runOurs(orderReportJob(orderKind(side), byDay, {kFrom, kTo, {}, {}}));
        // The rows counter keeps the count of the last iteration.
        state.counters["rows"] = double(rows.rowCount());
    }
}
// The report's work as a careful engineer would write it: the view's table emptied, the aggregate read once and
// each row's unit texts made in code, the rows written by one insert prepared once (a hundred rows a statement on
// the server, a row a step on SQLite, where that is fastest), all in one transaction, then the table read back in
// the report's order, as the grid and the print show it.
class OrderReportTwin {
  public:
    // The insert helper gets the table, its column list and a binder whose order must match that
    // list: 7 fields from position `at`, then the day at at+7 only under byDay, making 8 columns.
    OrderReportTwin(int side, bool byDay)
        : m_byDay(byDay),
          m_insert(bare(), byDay ? orderKind(side).byDayTable : orderKind(side).byProductTable,
                   byDay ? QStringLiteral("编码,品名,数量合计,金额合计,完成数量,完成金额,数量合计1,日期")
                         : QStringLiteral("编码,品名,数量合计,金额合计,完成数量,完成金额,数量合计1"),
                   byDay ? 8 : 7, [byDay](BareStatement &insert, int at, const Row &r) {
                       // Binds the code, name, ordered text, amount, completed text, completed
                       // amount and packs.
                       insert.bindFrom(at, r.code, r.name, r.ordered, r.amount, r.done, r.doneAmount, r.packs);
                       if (byDay) insert.bind(at + 7, r.day);
                   })
    {
        const OrderReportKind &k = orderKind(side);
        const QString table = byDay ? k.byDayTable : k.byProductTable;
        // All four statements are prepared once here, so run() times only their execution.
        m_delete = bare().prepare(QStringLiteral("delete from %1").arg(table));
        m_read = bare().prepare(orderReportBareSql(side, byDay));
        // The read-back order: by day, by name in GBK collation and by code when grouped by day,
        // otherwise by code alone.
        m_back = bare().prepare(
            byDay
                ? QStringLiteral("select 编码,日期,品名,数量合计,金额合计,完成数量,完成金额,数量合计1 from %1 "
                                 "order by 日期,品名 collate GBK,编码")
                      .arg(table)
                : QStringLiteral("select 编码,品名,数量合计,金额合计,完成数量,完成金额,数量合计1 from %1 order by 编码")
                      .arg(table));
    }

    qint64 run()
    {
        // One transaction around the delete, the read and the inserts, so no row is committed on
        // its own.
        bare().begin();
        m_delete.exec();
        // The same four bounds as in orderReportBare, in the same order.
        m_read.query(kFrom, kTo, kFrom, kTo);
        const int o = m_byDay ? 1 : 0;
        while (m_read.next()) {
            const QString units = m_read.string(4 + o), names = m_read.string(5 + o);
            const double quantity = m_read.real(2 + o), pack = m_read.real(6 + o);
            // Completion is present when its amount column is not null; the left join gives null
            // otherwise.
            const bool done = !m_read.isNull(8 + o);
            // Codes, names and day are kept as raw bytes straight from the statement. Packs stay
            // empty when the pack is zero, as nullif leaves null in the slow form; for example, 48
            // ordered with a pack of 24 stores 2.
            m_insert.add({m_read.bytes(0), m_read.bytes(1 + o), combinedStockOfSmallest(quantity, pack, units, names),
                          m_read.real(3 + o),
                          done ? combinedStockOfSmallest(m_read.real(7 + o), pack, units, names) : QStringLiteral("0"),
                          done ? m_read.real(8 + o) : 0.0, pack == 0 ? std::nullopt : std::optional(quantity / pack),
                          m_byDay ? m_read.bytes(1) : QByteArray()});
        }
        // The read is reset before the remaining rows are written and the transaction committed,
        // so no read statement is left open on the connection.
        m_read.reset();
        // Writes whatever rows the insert helper still holds, before the commit ends the
        // transaction.
        m_insert.finish();
        bare().commit();
        // the table back in the report's order: codes, names and texts as bytes, sums as numbers
        m_back.query();
        // 7 columns are read back, 8 with the day; o from above still shifts the columns past the
        // day.
        const int width = m_byDay ? 8 : 7;
        qint64 rows = 0;
        for (; m_back.next(); ++rows)
            for (int c = 0; c < width; ++c) {
                // The number columns are 金额合计 at 3+o, then 完成金额 and 数量合计1 from 5+o; 完成数量 at 4+o is
                // text. Without the day, columns 3, 5 and 6 are read as numbers.
                if (c == 3 + o || c >= 5 + o)
                    benchmark::DoNotOptimize(m_back.real(c));
                else
                    benchmark::DoNotOptimize(m_back.text(c));
            }
        // The number of rows read back, reported as the rows counter.
        return rows;
    }

  private:
    // One row to insert, in the form the binder reads it.
    struct Row {
        QByteArray code, name;
        QString ordered;
        double amount;
        QString done;
        double doneAmount;
        // Empty when the pack size is zero.
        std::optional<double> packs;
        // Stays empty unless the report is grouped by day.
        QByteArray day;
    };

    bool m_byDay;
    // Declared after m_byDay and before the statements, the same order as the initialiser list.
    BareInsert<Row> m_insert;
    BareStatement m_delete, m_read, m_back;
};

void BM_OrderReport_BareSql(benchmark::State &state)
{
    // Built before the CPU counter and the loop, so the preparing stays out of the timing.
    OrderReportTwin twin(int(state.range(0)), state.range(1) != 0);
    ServerCpu cpu(state, bare());
    qint64 rows = 0;
    for (auto _ : state)
        rows = twin.run();
    state.counters["rows"] = double(rows);
    // the table as the twin left it, against ours (which then refills the same table)
    const OrderReportKind &k = orderKind(int(state.range(0)));
    const bool byDay = state.range(1) != 0;
    // The twin's table is read as the 6 or 7 cells textsOf yields, then compared with a fresh run
    // of ours.
    const Rows written =
        bareRows(QStringLiteral("select 编码,%1品名,数量合计,金额合计,完成数量,完成金额 from %2")
                     .arg(byDay ? QStringLiteral("日期,") : QString(), byDay ? k.byDayTable : k.byProductTable));
    sameRows(textsOf(runOurs(orderReportJob(k, byDay, {kFrom, kTo, {}, {}})), byDay ? 7 : 6), written,
             "order report twin");
}
void BM_OrderReportAsWritten(benchmark::State &state)
{
    const int side = int(state.range(0));
    const bool byDay = state.range(1) != 0;
    // Each timed iteration runs the whole slow form; the registration limits it to one iteration.
    for (auto _ : state)
        orderReportAsWritten(side, byDay);
    // the table as the slow form left it, against ours (which then refills the same table)
    const OrderReportKind &k = orderKind(side);
    const Rows asWritten =
        bareRows(QStringLiteral("select 编码,%1品名,数量合计,金额合计,完成数量,完成金额 from %2")
                     .arg(byDay ? QStringLiteral("日期,") : QString(), byDay ? k.byDayTable : k.byProductTable));
    sameRows(textsOf(runOurs(orderReportJob(k, byDay, {kFrom, kTo, {}, {}})), byDay ? 7 : 6), asWritten,
             "order report as written");
}
// ArgsProduct gives four runs: sides 0 and 1, each by product and by day.
BENCHMARK(BM_OrderReport)
    ->Setup(makeSet)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_OrderReport_BareSql)
    ->Setup(makeSet)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
// The slow form runs one iteration per pair of arguments.
BENCHMARK(BM_OrderReportAsWritten)
    ->Setup(makeSet)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1);

// ---- movement summary

const QStringList kViews{QStringLiteral("input_view"),     QStringLiteral("returninput_view"),
                         QStringLiteral("sell_view"),      QStringLiteral("sell_view1"),
                         QStringLiteral("Othersell_view"), QStringLiteral("Othersell_view1")};

// As written: six DROP and CREATE VIEW under the write lock, then the query over the views.
Rows movementSixViews(bool category)
{
    // The drops, the creates and the final read share one transaction, committed only after the
    // rows are read.
    bare().begin();
    QString columns, joins;
    for (int i = 0; i < kViews.size(); ++i) {
        // kViews and movementKinds() are paired by index, so both must list the kinds in the same
        // order; six entries are read.
        const MovementKind &k = movementKinds()[i];
        // Dropped first, so the create below finds no view of the same name.
        bare().run(QStringLiteral("drop view if exists %1").arg(kViews[i]));
        // Each view sums quantity and amount per code over its kind's audited documents in the
        // period, with the dates written into the SQL as literals; the 品名 filter is added only
        // when the run is not by category.
        bareExec(QStringLiteral("create view %1 as select 编码,sum(数量) as %2,sum(金额) as %3 from %4,%5 where "
                                "%4.单号=%5.单号 and %6 like '%%' and %4.审核标志='1' and 日期>='%7' and 日期<='%8'%9 "
                                "group by 编码")
                     .arg(kViews[i], k.quantityName, k.amountName, k.header, k.lines, k.warehouseColumn, kFrom, kTo,
                          category ? QString() : QStringLiteral(" and 品名 like '%%'")));
        // Two columns per view, its quantity and amount names, so 3 product columns plus 12 make
        // the 15 compared later.
        columns += QStringLiteral(",%1.%2,%1.%3").arg(kViews[i], k.quantityName, k.amountName);
        // Left joins keep every product; the outer where then drops those with no positive
        // quantity in any of the six kinds.
        joins += QStringLiteral(" left join %1 on 商品.编码=%1.编码").arg(kViews[i]);
    }
    const Rows rows = bareRows(
        QStringLiteral(
            "select * from (select 商品.编码,商品.单位,商品.品名%1 from 商品 %2) as 结果表 where 采购进货数量>0 "
            "or 采购退货数量>0 or 销售数量>0 or 销售退货数量>0 or 其它出库数量>0 or 其它入库数量>0")
            .arg(columns, joins));
    bare().commit();
    return rows;
}

void BM_MovementSummary(benchmark::State &state)
{
    const bool category = state.range(0) != 0;
    // Category runs use movementCategoryJob, dereferenced, and the others movementJob; the job is
    // built anew on each call.
    const auto job = [category] {
        return category ? *movementCategoryJob(*periodSet().data, {kFrom, kTo, {}, {}}, {})
                        : movementJob({kFrom, kTo, {}, {}});
    };
    static bool compared[2] = {};
    if (!compared[category]) {
        // The 15 columns are 编码, 单位, 品名 and the six quantity and amount pairs.
        sameRows(textsOf(runOurs(job()), 15), movementSixViews(category), "movement summary");
        compared[category] = true;
    }
    ServerCpu cpu(state, ourRunner().serverPid());
    for (auto _ : state) {
        const ReportRows rows = runOurs(job());
        state.counters["rows"] = double(rows.rowCount());
    }
}
void BM_MovementSummary_BareSql(benchmark::State &state)
{
    const ReportJob job = state.range(0) ? *movementCategoryJob(*periodSet().data, {kFrom, kTo, {}, {}}, {})
                                         : movementJob({kFrom, kTo, {}, {}});
    // Our job's own SQL and values, prepared once on the bare connection; readRows(INT_MAX) reads
    // every row in each iteration.
    BareStatement select = bare().prepare(job.select.sql);
    ServerCpu cpu(state, bare());
    for (auto _ : state)
        select.queryList(job.select.values).readRows(INT_MAX);
}
void BM_MovementSummarySixViews(benchmark::State &state)
{
    // The six views are dropped and made again in every iteration, inside the timing.
    for (auto _ : state)
        benchmark::DoNotOptimize(movementSixViews(state.range(0) != 0));
}
// Argument 1 takes the category job and 0 the plain one.
BENCHMARK(BM_MovementSummary)->Setup(makeSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_MovementSummary_BareSql)
    ->Setup(makeSet)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_MovementSummarySixViews)
    ->Setup(makeSet)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// ---- price check

// As written: per line the customer's kind, the product's price column named by it, and an autocommit insert.
void priceCheckAsWritten()
{
    // The result table is emptied in autocommit before any line is read.
    bareExec(QStringLiteral("delete from jgshb"));
    // Columns by index: 0 customer code, 1 product code, 2 件售价, 3 quantity, 4 amount, 5 单号, 6 品名,
    // 7 大单位.
    const Rows lines =
        bareRows(QStringLiteral("select 销售主.客户编码,编码,件售价,销售子.数量,销售子.金额,销售子.单号,销售子.品名,"
                                "大单位 from 销售主,销售子 where 销售主.单号=销售子.单号 and 销售主.日期>=? and "
                                "销售主.日期<=? order by 销售主.单号"),
                 {kFrom, kTo});
    for (const QStringList &l : lines) {
        const Rows kind = bareRows(QStringLiteral("select 性质 from 客户 where 编码=?"), {l[0]});
        // A missing customer passes an empty kind; any kind that yields no price column skips the
        // line.
        const QString column = priceColumnOfKind(kind.empty() ? QString() : kind[0][0]);
        if (column.isEmpty()) continue;
        // The price column's name goes into the SQL text, so each line prepares its own statement.
        const Rows price =
            bareRows(QStringLiteral("select 换算数,%1,小包装,大包装 from 商品 where 编码=?").arg(column), {l[1]});
        // A line whose product is missing is skipped.
        if (price.empty()) continue;
        // The normal amount comes from the price column (cell 1) and the line's quantity, with the
        // mask "0.00". Only a line that isUnderPriced against it is written.
        const double normal = normalAmount(price[0][1].toDouble(), l[3].toDouble(), QStringLiteral("0.00"));
        if (isUnderPriced(l[4].toDouble(), normal))
            bareExec(QStringLiteral(
                         "insert into jgshb(单号,品名,正常销售价格,出货价格,出货单位,出货数量) values(?,?,?,?,?,?)"),
                     {l[5], l[6], normal, l[4].toDouble(), l[7], l[3].toDouble()});
    }
}

// Bare: the one select of ours with the price column chosen in SQL, the rule in code, the inserts prepared once, in
// one transaction.
struct PriceCheckBare {
    PriceCheckBare()
    {
        // Builds one case over 客户.性质 with a branch for each of the 23 kinds, each giving the
        // column priceColumnOfKind names. A kind outside the list, or no customer, gives null.
        QString kinds = QStringLiteral("case 客户.性质");
        for (const char *k : {"售价",   "批价",   "进价",   "价格一", "价格二", "价格三", "价格四", "价格五",
                              "价格6",  "价格7",  "价格8",  "价格9",  "价格10", "价格11", "价格12", "价格13",
                              "价格14", "价格15", "价格16", "价格17", "价格18", "价格19", "价格20"})
            kinds += QStringLiteral(" when '%1' then 商品.%2")
                         .arg(QString::fromUtf8(k), priceColumnOfKind(QString::fromUtf8(k)));
        // Left joins keep lines without a customer or product; their case value is null, and run()
        // skips them as the slow form does. Cell 5 holds the chosen price.
        lines = bare().prepare(
            QStringLiteral("select 销售子.单号,销售子.品名,销售子.大单位,销售子.数量,销售子.金额,%1 end from 销售主 "
                           "join 销售子 on "
                           "销售主.单号=销售子.单号 left join 客户 on 客户.编码=销售主.客户编码 left join 商品 on "
                           "商品.编码=销售子.编码 where 销售主.日期>=? and 销售主.日期<=?")
                .arg(kinds));
        empty = bare().prepare(QStringLiteral("delete from jgshb"));
        insert = bare().prepare(
            QStringLiteral("insert into jgshb(单号,品名,正常销售价格,出货价格,出货单位,出货数量) values(?,?,?,?,?,?)"));
        // The report's own listing statement, read at the end of each run.
        const ReportJob job = priceCheckJob(kFrom, kTo, QStringLiteral("0.00"), std::make_shared<PriceCheckTally>());
        listed = bare().prepare(job.select.sql);
    }
    void run()
    {
        const QString from = kFrom, to = kTo, mask = QStringLiteral("0.00");
        bare().begin();
        empty.exec();
        lines.query(from, to);
        while (lines.next()) {
            // A null price means no known kind, customer or product.
            if (lines.isNull(5)) continue;
            const double normal = normalAmount(lines.real(5), lines.real(3), mask);
            if (!isUnderPriced(lines.real(4), normal)) continue;
            // The same six values in the same order as the slow form's insert.
            insert.exec(lines.text(0), lines.text(1), normal, lines.real(4), lines.text(2), lines.real(3));
        }
        // Our listing is read inside the transaction, before the commit.
        listed.rows();
        bare().commit();
    }
    BareStatement lines, empty, insert, listed;
};

const QString kJgshb = QStringLiteral("select 单号,品名,正常销售价格,出货价格,出货单位,出货数量 from jgshb");

void BM_PriceCheck(benchmark::State &state)
{
    // The slow form runs first, then the bare one, each result read before the next run empties
    // jgshb again; our rows are then compared with both.
    static bool compared = false;
    if (!compared) {
        priceCheckAsWritten();
        const Rows asWritten = bareRows(kJgshb);
        PriceCheckBare().run();
        const Rows bare = bareRows(kJgshb);
        const ReportRows ours =
            runOurs(priceCheckJob(kFrom, kTo, QStringLiteral("0.00"), std::make_shared<PriceCheckTally>()));
        sameRows(textsOf(ours, 6), asWritten, "price check");
        sameRows(textsOf(ours, 6), bare, "price check, bare");
        compared = true;
    }
    ServerCpu cpu(state, ourRunner().serverPid());
    for (auto _ : state) {
        // A fresh tally in each iteration, so its line count covers one run.
        auto tally = std::make_shared<PriceCheckTally>();
        const ReportRows rows = runOurs(priceCheckJob(kFrom, kTo, QStringLiteral("0.00"), tally));
        state.counters["lines"] = double(tally->lines);
        state.counters["listed"] = double(rows.rowCount());
    }
}
void BM_PriceCheck_BareSql(benchmark::State &state)
{
    PriceCheckBare check;
    ServerCpu cpu(state, bare());
    for (auto _ : state)
        check.run();
}
void BM_PriceCheckAsWritten(benchmark::State &state)
{
    for (auto _ : state)
        priceCheckAsWritten();
}
BENCHMARK(BM_PriceCheck)->Setup(makeSet)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PriceCheck_BareSql)->Setup(makeSet)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PriceCheckAsWritten)->Setup(makeSet)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- designable reports: a month of sales laid out with the report functions

Report summaryReport(bool detail, bool cached)
{
    const Tdata &data = *periodSet().data;
    const SummaryReportKind &k = salesSummaryReport();
    const SummaryReportFilter filter{kFrom, kMonthEnd, {}, {}, {}};
    // These rows, named report_q, become the master data set. The detail report groups by 日期, the
    // summary by 品名.
    const ReportDataSet rows = dataSetOfRows(
        QStringLiteral("report_q"),
        runOurs(summaryReportJob(k, detail, detail ? QStringLiteral("日期") : QStringLiteral("品名"), filter)));
    Report report;
    // The kind's detail or summary template is loaded from the source tree; a failed load stops
    // the program.
    if (!report.loadFromFile(QStringLiteral(STORELEDGER_SOURCE_DIR "/apps/program/") +
                             (detail ? k.detailTemplate : k.summaryTemplate)))
        qFatal("template");
    report.addDataSet(rows);
    // A second data set with the company fields and one row, empty apart from the name.
    report.addDataSet(ReportDataSet(
        QStringLiteral("report_set_ado"),
        {QStringLiteral("公司名"), QStringLiteral("销售电话"), QStringLiteral("传真"), QStringLiteral("地址")},
        {{QStringLiteral("商行"), QString(), QString(), QString()}}));
    report.setMasterDataSet(QStringLiteral("report_q"));
    ReportFunctions functions = summaryReportFunctions(data, kFrom, kMonthEnd, {});
    // When not cached, get_zh, get_dw and get_jj are replaced by wrappers that build a new
    // function set from the data on every call and forward to the function of the same name; all
    // the others stay as made.
    if (!cached) {
        // as written: every call reads the product again
        for (const QString &name : {QStringLiteral("get_zh"), QStringLiteral("get_dw"), QStringLiteral("get_jj")}) {
            functions.functions.insert(name, [name, &data](const QVariantList &a) {
                return summaryReportFunctions(data, kFrom, kMonthEnd, {}).functions.value(name)(a);
            });
        }
    }
    // Every function, cached or wrapped, is registered with the report under its name.
    for (auto it = functions.functions.cbegin(); it != functions.functions.cend(); ++it)
        report.addFunction(it.key(), it.value());
    return report;
}

void BM_SummaryReportLaidOut(benchmark::State &state)
{
    for (auto _ : state) {
        // prepare() lays the pages out; a failure stops the program, and the page count of the
        // last iteration is kept.
        Result<ReportDocument> doc = summaryReport(state.range(0) != 0, true).prepare();
        if (!doc) qFatal("prepare: %s", qPrintable(doc.error().message));
        state.counters["pages"] = double(doc->pages.size());
    }
}
// Builds and lays out the report with the per-call wrappers, one iteration per argument at
// registration.
void BM_SummaryReportLaidOutReadingPerCall(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(summaryReport(state.range(0) != 0, false).prepare());
}
// The rows of the designable sales report as its window reads them: the runner's thread, compact rows.
void BM_SummaryReportRows(benchmark::State &state)
{
    // The rows alone through our runner; no template is loaded and no page is laid out.
    const bool detail = state.range(0) != 0;
    ServerCpu cpu(state, ourRunner().serverPid());
    for (auto _ : state) {
        const ReportRows rows = runOurs(summaryReportJob(salesSummaryReport(), detail,
                                                         detail ? QStringLiteral("日期") : QStringLiteral("品名"),
                                                         {kFrom, kMonthEnd, {}, {}, {}}));
        state.counters["rows"] = double(rows.rowCount());
    }
}
void BM_SummaryReportRows_BareSql(benchmark::State &state)
{
    const bool detail = state.range(0) != 0;
    // The same statement our job carries, prepared once.
    const SqlStatement s =
        summaryReportStatement(salesSummaryReport(), detail, detail ? QStringLiteral("日期") : QStringLiteral("品名"),
                               {kFrom, kMonthEnd, {}, {}, {}});
    BareStatement select = bare().prepare(s.sql);
    ServerCpu cpu(state, bare());
    for (auto _ : state)
        select.queryList(s.values).readRows(INT_MAX);
}
// The rows only (laying the pages out has no SQL counterpart): no ratio.
void BM_SummaryReportLaidOut_BareSql(benchmark::State &state)
{
    // Runs the rows benchmark with this state; the label marks its figures as rows with no pages.
    BM_SummaryReportRows_BareSql(state);
    state.SetLabel("other rows: the rows only, no pages laid out");
}
// Arguments 1 and 0: the detail report first, then the summary.
BENCHMARK(BM_SummaryReportLaidOut)
    ->Setup(makeSet)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_SummaryReportLaidOutReadingPerCall)
    ->Setup(makeSet)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1);
BENCHMARK(BM_SummaryReportLaidOut_BareSql)
    ->Setup(makeSet)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_SummaryReportRows)->Setup(makeSet)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SummaryReportRows_BareSql)
    ->Setup(makeSet)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace
