// Stock queries, the stock-limit alert and the rebuild of 库存 on a large account set (100,000 products over 20
// locations, stock negative, zero and positive): each measurement beside the bare SQL of the same work in the same
// run, on SQLite or PostgreSQL.
#include "bench/support/BenchSet.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "inventory/logic/StockAlerts.h"
#include "inventory/logic/StockQueries.h"
#include "inventory/logic/StockTables.h"

#include "foundation/logic/stock/CombinedStock.h"
#include "foundation/logic/text/GbkCodec.h"

#include <benchmark/benchmark.h>

namespace {

// The shared large set plus what the stock measurements read from it once: the codes the rebuild
// works on and one category to filter by.
struct StockSet : BenchSet {
    QStringList products; // 1,000 codes spread over the set
    QString category;
};

// The setup lambda fills the extra fields and grants the right to the operator 001 that both alert
// measurements use.
StockSet &stockSet()
{
    LargeSetSize size;
    size.customers = 10;
    return benchSet<StockSet>(size, [](StockSet &set) {
        // Every product whose autoid ends in 07 when taken modulo 100, in autoid order, so the
        // codes are spread evenly over the set.
        set.products = *set.data->column(QStringLiteral("select 编码 from 商品 where autoid%100=7 order by autoid"));
        // The category of the product with the lowest autoid, so the category filter always
        // matches at least that product.
        set.category = set.data->scalar(QStringLiteral("select 类别 from 商品 order by autoid limit 1"))->toString();
        // Both the library's alert and the bare one check this right for 001; without it the alert
        // measurements fail.
        if (!set.data->run(QStringLiteral("update 权限密码 set 库存报警查询='1' where 工号='001'")))
            qFatal("cannot grant the alert right");
    });
}

// Maps the benchmark argument to a filter: 0 text on 品名, 1 negative stock, 2 the set's category, 3
// (and anything higher) one location, 仓库07.
inventory::StockQuery queryOf(int which, const StockSet &set)
{
    using F = inventory::StockQuery::Filter;
    switch (which) {
    case 0:
        return {{}, F::Text, QStringLiteral("品名"), {}};
    case 1:
        return {{}, F::Negative, {}, {}};
    case 2:
        return {{}, F::Category, {}, set.category};
    default:
        return {QStringLiteral("仓库07"), F::All, {}, {}};
    }
}
// Indexed by the same argument as queryOf, so its order must follow the switch cases 0 to 3.
const char *kQueryNames[] = {"all locations by name", "数量<0", "a category", "one location"};

// The statement and the first screen (the rows a list model fetches first).
void BM_StockQuery(benchmark::State &state)
{
    StockSet &set = stockSet();
    const inventory::StockQuery query = queryOf(int(state.range(0)), set);
    ServerCpu cpu(state, *set.data);
    int rows = 0;
    for (auto _ : state) {
        // Building the statement is timed as well, since it is inside the loop.
        Result<SqlStatement> s = inventory::stockQueryStatement(*set.data, query);
        SqlListModel model;
        model.setMoneyColumns({QStringLiteral("金额"), QStringLiteral("加权价")});
        // A failed statement or load marks the run as failed instead of stopping the program.
        if (!s || !model.load(*set.data, s->sql, s->values)) state.SkipWithError("load failed");
        rows = model.rowCount();
    }
    state.SetLabel(kQueryNames[state.range(0)]);
    state.counters["rows"] = rows;
}

void BM_StockQuery_BareSql(benchmark::State &state)
{
    StockSet &set = stockSet();
    const SqlStatement s = *inventory::stockQueryStatement(*set.data, queryOf(int(state.range(0)), set));
    // Both sides stop after 256 rows, so the bare twin does the same first-screen work the model's
    // rowCount reports.
    BareStatement statement = set.bare->prepareFirstRows(s.sql, 256);
    ServerCpu cpu(state, *set.bare);
    int rows = 0;
    for (auto _ : state)
        rows = statement.queryList(s.values).keepRows(256);
    state.SetLabel(kQueryNames[state.range(0)]);
    state.counters["rows"] = rows;
}

// The alert over all locations: 库存报警表 rebuilt and read in one transaction with its log row.
void BM_StockAlert(benchmark::State &state)
{
    StockSet &set = stockSet();
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
    ServerCpu cpu(state, *set.data);
    int rows = 0;
    for (auto _ : state) {
        // An empty location list asks for the alert over all locations.
        Result<QList<inventory::StockAlertRow>> done = inventory::RebuildStockAlert(*set.data, {}, by);
        if (!done) state.SkipWithError(qPrintable(done.error().message));
        // valueOr({}) makes a failed run count zero rows instead of reading an empty result.
        rows = int(done.valueOr({}).size());
    }
    state.counters["rows"] = rows;
}

// The alert as a careful engineer writes it with the alert's texts: the right checked, the log row, the table
// emptied, the products below their lower limit read once, each row's texts made in code (numbers without trailing
// zeros, the unit's first character), the rows written many to a statement and kept for the window.
void BM_StockAlert_BareSql(benchmark::State &state)
{
    StockSet &set = stockSet();
    BareDb &db = *set.bare;
    BareStatement right = db.prepare(QStringLiteral("select 1 from 权限密码 where 工号=? and 库存报警查询='1'"));
    BareStatement log =
        db.prepare(QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                  "values('2026-12-31','12:00:00','本地','张经理','库存报警查询','一般',"
                                  "'001')"));
    BareStatement empty = db.prepare(QStringLiteral("delete from 库存报警表"));
    BareStatement read = db.prepare(
        QStringLiteral("select p.编码,p.品名,p.单位,p.上限,p.下限,p.小包装,coalesce(s.数量,0) from 商品 p "
                       "left join 库存 s on s.编码=p.编码 where coalesce(s.数量,0)<p.下限*p.小包装 order by p.编码"));
    struct Row {
        QByteArray code, name, unit;
        QString stock, upper, lower, excess, shortfall;
    };
    // Eight columns per row; the binder writes a row's eight values starting at parameter position
    // at, so several rows go into one statement.
    BareInsert<Row> insert(db, QStringLiteral("库存报警表"),
                           QStringLiteral("编码,名称,单位,当前库存,库存上限,库存下限,超过库存上限,低于库存下限"), 8,
                           [](BareStatement &s, int at, const Row &r) {
                               s.bindFrom(at, r.code, r.name, r.unit, r.stock, r.upper, r.lower, r.excess, r.shortfall);
                           });
    ServerCpu cpu(state, db);
    size_t count = 0;
    std::vector<Row> last;
    for (auto _ : state) {
        // The right is checked before the transaction opens, as a lookup outside the timed writes'
        // transaction.
        if (!right.found(QByteArrayLiteral("001"))) qFatal("bare alert: no right");
        db.begin();
        log.exec();
        empty.exec();
        std::vector<Row> rows;
        // Each distinct unit text is trimmed and cut once per run; later rows with the same unit
        // reuse the cached text.
        QHash<QByteArray, QString> firsts; // 单位 → its first character
        read.query();
        while (read.next()) {
            Row r{read.bytes(0), read.bytes(1), read.bytes(2), {}, {}, {}, {}, {}};
            auto first = firsts.constFind(r.unit);
            if (first == firsts.constEnd())
                first = firsts.insert(r.unit, gbk::leftBytes(QString::fromUtf8(r.unit).trimmed(), 2));
            const double upper = read.real(3), lower = read.real(4), pack = read.real(5), stock = read.real(6);
            // Limits are in packs and stock in single units, so both are scaled: upper 5, pack 12
            // gives high 60, and stock 70 then shows an excess of 10.
            const double high = upper * pack, low = lower * pack;
            // Zero stock is written as the word 零 instead of a number with its unit.
            r.stock = stock == 0 ? QStringLiteral("零") : numberText(stock) + *first;
            r.upper = numberText(upper) + QStringLiteral("件");
            r.lower = numberText(lower) + QStringLiteral("件");
            // An upper limit of 0 never produces an excess, however large the stock.
            r.excess = numberText(upper > 0 && stock > high ? stock - high : 0) + *first;
            // A lower limit of 3, pack 10 gives low 30; stock 25 shows a shortfall of 5 and the
            // unit's first character.
            r.shortfall = numberText(stock < low ? low - stock : 0) + *first;
            insert.add(r);
            rows.push_back(std::move(r));
        }
        // The read is reset before the last rows are written and the transaction commits.
        read.reset();
        // Writes the rows still waiting for a full statement.
        insert.finish();
        db.commit();
        count = rows.size();
        last = std::move(rows);
    }
    state.counters["rows"] = double(count);
    // the same texts as ours
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
    // Run once more after timing, only to check that both sides wrote the same texts; a different
    // row count or any differing text in the same position stops the program.
    const QList<inventory::StockAlertRow> ours = inventory::RebuildStockAlert(*set.data, {}, by).valueOr({});
    if (size_t(ours.size()) != last.size()) qFatal("bare alert: %zu rows against ours %lld", last.size(), ours.size());
    for (size_t i = 0; i < last.size(); ++i) {
        const inventory::StockAlertRow &o = ours.at(qsizetype(i));
        const Row &r = last[i];
        if (o.code.toUtf8() != r.code || o.stock != r.stock || o.lowerLimit != r.lower || o.upperLimit != r.upper ||
            o.excess != r.excess || o.shortfall != r.shortfall)
            qFatal("bare alert: row %zu differs from ours", i);
    }
}

// 库存 of 1,000 products rebuilt from the 20 location tables, in one transaction.
void BM_RebuildStockTotals(benchmark::State &state)
{
    StockSet &set = stockSet();
    ServerCpu cpu(state, *set.data);
    for (auto _ : state) {
        TransactionScope tx(*set.data);
        if (!RebuildStockTotals(*set.data, set.products) || !tx.commit()) state.SkipWithError("rebuild failed");
    }
    state.counters["products"] = int(set.products.size());
}

// The sums of the 20 tables for the products (slices of 400 codes), one 库存 update per product with its
// combined text, as a careful engineer writes it.
void BM_RebuildStockTotals_BareSql(benchmark::State &state)
{
    StockSet &set = stockSet();
    BareDb &db = *set.bare;
    // Builds n placeholders joined by commas, for example "?,?,?" for 3.
    const auto marks = [](qsizetype n) {
        QStringList m;
        m.fill(QStringLiteral("?"), n);
        return m.join(QLatin1Char(','));
    };
    QStringList locations;
    // The location tables are named 仓库01 to 仓库NN from the default set size's location count.
    for (int i = 1; i <= benchSize(LargeSetSize{}).locations; ++i)
        locations << QStringLiteral("仓库%1").arg(i, 2, 10, QLatin1Char('0'));
    // Prepared location by location and, within each, slice by slice; the timed loop walks sums in
    // this same order through next, so the two loops must stay in step.
    std::vector<BareStatement> sums;
    for (const QString &l : locations)
        for (qsizetype from = 0; from < set.products.size(); from += 400)
            sums.push_back(db.prepare(QStringLiteral("select 编码,sum(数量),sum(金额) from \"%1\" where 编码 in (%2) "
                                                     "group by 编码")
                                          .arg(l, marks(qMin<qsizetype>(400, set.products.size() - from)))));
    // One statement per slice, so packs[i] is run with slices[i].
    std::vector<BareStatement> packs;
    for (qsizetype from = 0; from < set.products.size(); from += 400)
        packs.push_back(db.prepare(QStringLiteral("select 编码,小包装,柜组,换算数 from 商品 where 编码 in (%1)")
                                       .arg(marks(qMin<qsizetype>(400, set.products.size() - from)))));
    BareStatement update = db.prepare(QStringLiteral("update 库存 set 数量=?,金额=round(?,2),组合库存=? where 编码=?"));
    QList<QVariantList> slices;
    // The last slice holds whatever is left, for example 1,000 codes make slices of 400, 400 and
    // 200.
    for (qsizetype from = 0; from < set.products.size(); from += 400) {
        const QStringList slice = set.products.mid(from, 400);
        slices << QVariantList(slice.begin(), slice.end());
    }
    ServerCpu cpu(state, db);
    for (auto _ : state) {
        db.begin();
        // Only products found in at least one location table get an entry, so a product with no
        // rows anywhere is never updated.
        QHash<QByteArray, std::pair<double, double>> totals;
        size_t next = 0;
        for (int l = 0; l < locations.size(); ++l)
            for (const QVariantList &slice : slices) {
                BareStatement &sum = sums[next++];
                sum.queryList(slice);
                while (sum.next()) {
                    auto &t = totals[sum.bytes(0)];
                    t.first += sum.real(1);
                    t.second += sum.real(2);
                }
            }
        QHash<QByteArray, std::tuple<double, QString, QString>> pack;
        for (size_t i = 0; i < packs.size(); ++i) {
            BareStatement &p = packs[i];
            p.queryList(slices.at(qsizetype(i)));
            while (p.next())
                pack.insert(p.bytes(0), {p.real(1), p.string(2), p.string(3)});
        }
        for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
            // A product missing from 商品 gets a default tuple: size 0 and empty texts.
            const auto &[size, ratios, units] = pack.value(it.key());
            // The amount is rounded to 2 places in SQL, and the combined text comes from the
            // quantity with the product's pack, ratios and units.
            update.exec(it->first, it->second, combinedStockOfSmallest(it->first, size, ratios, units), it.key());
        }
        db.commit();
    }
    state.counters["products"] = int(set.products.size());
}

} // namespace

// DenseRange(0, 3) runs arguments 0 to 3, matching queryOf and kQueryNames, and the twin uses the
// same arguments so the names pair up.
BENCHMARK(BM_StockQuery)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockQuery_BareSql)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockAlert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockAlert_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildStockTotals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildStockTotals_BareSql)->Unit(benchmark::kMillisecond);
