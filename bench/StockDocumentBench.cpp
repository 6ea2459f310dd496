// Stocktaking and transfers on a large account set (100,000 products in 20 locations, one 库存3 row per product
// and location: 2,000,000 rows): approving a 1,000-line stocktake and a 200-line transfer through the document
// engine, each beside the bare SQL of the same work in the same run, on SQLite or PostgreSQL.
#include "bench/support/BenchSet.h"

#include "foundation/logic/stock/CombinedStock.h"

#include "foundation/logic/operators/OperatorContext.h"
#include "inventory/logic/StocktakeActions.h"
#include "inventory/logic/documents/DocumentEngine.h"

#include <QSet>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>

namespace {

// The shared stock set plus two disjoint product lists, filled once in the set's setup lambda.
struct StockSet : BenchSet {
    QStringList products;         // the first 1,000: counted
    QStringList transferProducts; // the next 200: moved (the counts would leave too little to move)
};

// Shared by stockSet and locationNames, so the bare stocktake prepares sums for as many location
// tables as the set has.
LargeSetSize stockSetSize()
{
    LargeSetSize size;
    size.products = 100000;
    size.locations = 20;
    size.customers = 10;
    size.stockMoves = true;
    return size;
}

StockSet &stockSet()
{
    // The setup takes the first 1,000 products by autoid for counting and the next 200 for
    // transfers. It raises every 仓库01 row to quantity and amount 1,000,000 and grants operator 001
    // the rights the approvals test.
    return benchSet<StockSet>(stockSetSize(), [](StockSet &set) {
        set.products = *set.data->column(QStringLiteral("select 编码 from 商品 order by autoid limit 1000"));
        set.transferProducts =
            *set.data->column(QStringLiteral("select 编码 from 商品 order by autoid limit 200 offset 1000"));
        // stock to move out of 仓库01
        (void)set.data->run(QStringLiteral("update \"仓库01\" set 数量=1000000,金额=1000000"));
        (void)set.data->run(
            QStringLiteral("update 权限密码 set 库存盘点调整='1',库存调拨='1',反审单据='1' where 工号='001'"));
    });
}

// Returns n comma-joined placeholders, for example n = 3 gives "?,?,?". n = 0 gives an empty
// string.
QString marks(qsizetype n)
{
    QStringList m;
    m.fill(QStringLiteral("?"), n);
    return m.join(QLatin1Char(','));
}

// Every save and approval here acts as operator 001, whose rights the setup grants.
const OperatorContext kBy{QStringLiteral("001"), QStringLiteral("张经理")};

// Each line alternates units, 瓶 at even indexes and 箱 at odd ones, and cycles quantities 1 to 7.
// For example, index 8 is 2 瓶 and index 9 is 3 箱. The line's name is its product code.
DocumentRecord sheetOf(const QStringList &products)
{
    DocumentRecord r;
    r.head.location = QStringLiteral("仓库01");
    r.head.date = QStringLiteral("2026-12-31");
    r.head.time = QStringLiteral("12:00:00");
    for (int i = 0; i < products.size(); ++i) {
        DocumentLine l;
        l.productCode = products.at(i);
        l.enteredUnit = i % 2 ? QStringLiteral("箱") : QStringLiteral("瓶");
        l.enteredQuantity = 1 + i % 7;
        l.name = products.at(i);
        r.lines << l;
    }
    return r;
}

// 审核盘点单 of a saved 1,000-line sheet (the save is not timed).
void BM_ApproveStocktake(benchmark::State &state)
{
    // Each benchmark gets its own copy, so approvals and saved sheets do not reach the shared set
    // or the other benchmarks.
    BenchSet &set = benchCopy(stockSet());
    inventory::DocumentEngine engine(*set.data);
    inventory::StocktakeActions sheets(*set.data, engine);
    const DocumentKindInfo &kind = documentKind(TDocumentKind::dkStocktake);
    const DocumentRecord draft = sheetOf(stockSet().products);
    ServerCpu cpu(state, *set.data);
    for (auto _ : state) {
        // Both the benchmark clock and the server CPU measure are paused around the save, and
        // resumed in reverse order, so only the approval is counted.
        state.PauseTiming();
        cpu.pause();
        Result<QString> number = sheets.save(kind, draft, SaveMode::New, kBy);
        if (!number) {
            state.SkipWithError(qPrintable(number.error().message));
            // With no saved number there is nothing to approve, so the loop ends instead of
            // approving an empty number.
            break;
        }
        cpu.resume();
        state.ResumeTiming();
        Result<ApprovalOutcome> done = sheets.approve(kind, number.valueOr(QString()), kBy);
        if (!done) state.SkipWithError(qPrintable(done.error().message));
    }
}

// A location's stock table must exist. PostgreSQL is asked through pg_tables and SQLite through
// sqlite_master, both keyed by table name.
QString catalogueCheck(const BareDb &db)
{
    return db.isServer() ? QStringLiteral("select 1 from pg_tables where tablename=?")
                         : QStringLiteral("select 1 from sqlite_master where type='table' and name=?");
}

// Builds two-digit, zero-padded names, for example i = 7 gives 仓库07 and i = 20 gives 仓库20.
QStringList locationNames()
{
    QStringList names;
    for (int i = 1; i <= benchSize(stockSetSize()).locations; ++i)
        names << QStringLiteral("仓库%1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// The same approval as bare statements on a sheet saved the same way (through the program, untimed), each prepared
// once for the run: the head with its line count, the flag, the location checked, the lines with their products in
// one read, per product its 库存3 rows kept and replaced and its row set (read first: the kept row holds what it
// was), 库存 rebuilt from the 20 tables for the counted products, the log row.
void BM_ApproveStocktake_BareSql(benchmark::State &state)
{
    BenchSet &set = benchCopy(stockSet());
    BareDb &db = *set.bare;
    // The sheet is still saved through the engine on set.data. Only the approval runs as bare SQL
    // on set.bare of the same copy.
    inventory::DocumentEngine engine(*set.data);
    inventory::StocktakeActions sheets(*set.data, engine);
    const DocumentKindInfo &kind = documentKind(TDocumentKind::dkStocktake);
    const DocumentRecord draft = sheetOf(stockSet().products);
    const QByteArray date = QByteArrayLiteral("2026-12-31"), by = kBy.number.toUtf8(), byName = kBy.name.toUtf8();
    const QString location = QStringLiteral("仓库01");
    const QByteArray location8 = location.toUtf8();
    const QString table = QStringLiteral("\"%1\"").arg(location);
    BareStatement right = db.prepare(QStringLiteral("select 1 from 权限密码 where 工号=? and 库存盘点调整='1'"));
    // Returns the sheet's location and its count of lines with a product code. Approval is refused
    // when the count is 0 or the location is not 仓库01.
    BareStatement head = db.prepare(QStringLiteral("select 货位,(select count(*) from 盘点子 l where l.单号=h.单号 and "
                                                   "l.编码<>'') from 盘点主 h where 单号=?"));
    BareStatement flag =
        db.prepare(QStringLiteral("update 盘点主 set 审核标志=1,审核日期=? where 单号=? and 审核标志=0"));
    BareStatement known = db.prepare(QStringLiteral("select 1 from 货位 where 货位名称=?"));
    BareStatement catalogue = db.prepare(catalogueCheck(db));
    // Columns by index: 0 code, 1 entered unit, 2 counted quantity, 3 大包装, 4 小包装, 5 柜组, 6 换算数, 7
    // 进价.
    BareStatement lines = db.prepare(QStringLiteral(
        "select l.编码,l.单位,l.盘存数量,p.大包装,p.小包装,p.柜组,p.换算数,p.进价 from 盘点子 l join 商品 p on "
        "p.编码=l.编码 where l.单号=? and l.编码<>'' order by l.序号"));
    // Copies the product's 库存3 rows at this location into 盘点前库存3, marked 移除. It must run before
    // removeMoves deletes them.
    BareStatement keep = db.prepare(QStringLiteral("insert into 盘点前库存3(单号,类别,货位,编码,数量,金额,日期,标记) "
                                                   "select ?,'移除',货位,编码,数量,金额,日期,标记 from 库存3 where "
                                                   "编码=? and 货位=?"));
    BareStatement removeMoves = db.prepare(QStringLiteral("delete from 库存3 where 编码=? and 货位=?"));
    BareStatement before = db.prepare(QStringLiteral("select 数量,金额 from %1 where 编码=?").arg(table));
    BareStatement setRow =
        db.prepare(QStringLiteral("update %1 set 数量=?,金额=round(?,2),组合库存=? where 编码=?").arg(table));
    BareStatement kept = db.prepare(QStringLiteral("insert into 盘点前库存(单号,货位,编码,原数量,原金额,新数量,新金额) "
                                                   "values(?,?,?,?,?,?,round(?,2))"));
    BareStatement move =
        db.prepare(QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码) values(?,round(?,2),?,0,?,?)"));
    BareStatement written =
        db.prepare(QStringLiteral("insert into 盘点前库存3(单号,类别,货位,金额,日期,标记,数量,编码) "
                                  "values(?,'写入',?,round(?,2),?,0,?,?)"));
    BareStatement locations = db.prepare(QStringLiteral("select 货位名称 from 货位 order by 货位名称"));
    const QStringList names = locationNames();
    const int count = int(stockSet().products.size());
    // One statement per location and per chunk of up to 400 codes. With 1,000 counted products the
    // chunks are 400, 400 and 200, so 20 locations give 60 statements, prepared before timing
    // starts.
    std::vector<BareStatement> sums;
    for (const QString &name : names)
        for (int from = 0; from < count; from += 400)
            sums.push_back(db.prepare(QStringLiteral("select 编码,sum(数量),sum(金额) from \"%1\" where 编码 in (%2) "
                                                     "group by 编码")
                                          .arg(name, marks(qMin(400, count - from)))));
    BareStatement total = db.prepare(QStringLiteral("update 库存 set 数量=?,金额=round(?,2),组合库存=? where 编码=?"));
    BareStatement log = db.prepare(QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                                  "values(?,'12:00:00','本地计算机',?,?,'重要',?)"));
    ServerCpu cpu(state, db);
    for (auto _ : state) {
        state.PauseTiming();
        cpu.pause();
        Result<QString> saved = sheets.save(kind, draft, SaveMode::New, kBy);
        if (!saved) {
            state.SkipWithError(qPrintable(saved.error().message));
            break;
        }
        const QByteArray number = saved.valueOr(QString()).toUtf8();
        cpu.resume();
        state.ResumeTiming();
        db.begin();
        // All refusals happen inside the open transaction and abort the whole run rather than
        // rolling back.
        if (!right.found(by) || !head.query(number).next() || head.integer(1) == 0 || head.text(0) != location8)
            qFatal("bare approval refused");
        head.reset();
        if (flag.exec(date, number) != 1 || !known.found(location8) || !catalogue.found(location8))
            qFatal("bare approval refused");
        struct Line {
            QByteArray code;
            double quantity, amount, packSize;
            QString ratios, units;
        };
        std::vector<Line> counted;
        lines.query(number);
        while (lines.next()) {
            // When the entered unit equals column 3, the count is scaled by column 4, otherwise by
            // 1. For example, 3 counted in that unit with column 4 = 12 gives 36. The amount is
            // the scaled quantity times 进价.
            const double factor = lines.text(1) == lines.text(3) ? lines.real(4) : 1;
            const double quantity = lines.real(2) * factor;
            counted.push_back(
                {lines.bytes(0), quantity, quantity * lines.real(7), lines.real(4), lines.string(5), lines.string(6)});
        }
        QVariantList codes;
        for (const Line &l : counted) {
            // Per product the order is archive, delete, read the old row, then overwrite. A
            // product with no row in the location table is recorded as having had 0 and 0.
            keep.exec(number, l.code, location8);
            removeMoves.exec(l.code, location8);
            before.query(l.code);
            const bool had = before.next();
            const double quantityBefore = had ? before.real(0) : 0, amountBefore = had ? before.real(1) : 0;
            before.reset();
            setRow.exec(l.quantity, l.amount, combinedStockOfSmallest(l.quantity, l.packSize, l.ratios, l.units),
                        l.code);
            kept.exec(number, location8, l.code, quantityBefore, amountBefore, l.quantity, l.amount);
            codes << QString::fromUtf8(l.code);
        }
        // The new 库存3 rows are written only after every product's old rows are archived and
        // deleted. Each one is mirrored in 盘点前库存3 as 写入.
        for (const Line &l : counted) {
            move.exec(location8, l.amount, date, l.quantity, l.code);
            written.exec(number, location8, l.amount, date, l.quantity, l.code);
        }
        // 库存 as the sum over every location's table, for the counted products only
        locations.query();
        // Every other registered location must have its table. 仓库01 was already checked before the
        // lines were read.
        while (locations.next())
            if (locations.text(0) != location8 && !catalogue.found(locations.text(0)))
                qFatal("bare approval: no stock table");
        QHash<QByteArray, std::pair<double, double>> sumsOf;
        size_t next = 0;
        // The statements are consumed in the same location-then-offset order they were prepared
        // in, and codes.mid(from, 400) has exactly as many values as that statement's
        // placeholders. Each code's quantity and amount accumulate over all 20 tables.
        for (int n = 0; n < names.size(); ++n)
            for (int from = 0; from < count; from += 400) {
                BareStatement &sum = sums[next++];
                sum.queryList(codes.mid(from, 400));
                while (sum.next()) {
                    auto &t = sumsOf[sum.bytes(0)];
                    t.first += sum.real(1);
                    t.second += sum.real(2);
                }
            }
        for (const Line &l : counted) {
            // A code found in no table gets the default pair, so 库存 is set to 0 and 0.
            const auto &[quantity, amount] = sumsOf.value(l.code);
            total.exec(quantity, amount, combinedStockOfSmallest(quantity, l.packSize, l.ratios, l.units), l.code);
        }
        log.exec(date, byName, QByteArrayLiteral("审核盘点单据,单据号为:") + number, by);
        db.commit();
    }
}

// Always builds 200 lines, so the product list needs at least 200 codes. Each line moves 1 瓶 from
// 仓库01 to 仓库02, and the head names no location.
DocumentRecord transferOf(const QStringList &products)
{
    DocumentRecord r;
    r.head.date = QStringLiteral("2026-12-31");
    r.head.time = QStringLiteral("12:00:00");
    for (int i = 0; i < 200; ++i) {
        DocumentLine l;
        l.productCode = products.at(i);
        l.enteredUnit = QStringLiteral("瓶");
        l.enteredQuantity = 1;
        l.outLocation = QStringLiteral("仓库01");
        l.location = QStringLiteral("仓库02");
        l.name = products.at(i);
        r.lines << l;
    }
    return r;
}

// 审核单据 of a saved 200-line transfer (the save is not timed).
void BM_ApproveTransfer(benchmark::State &state)
{
    // Saves and approves through the engine itself, with no stocktake actions object.
    BenchSet &set = benchCopy(stockSet());
    inventory::DocumentEngine engine(*set.data);
    const DocumentKindInfo &kind = documentKind(TDocumentKind::dkTransfer);
    const DocumentRecord draft = transferOf(stockSet().transferProducts);
    ServerCpu cpu(state, *set.data);
    for (auto _ : state) {
        state.PauseTiming();
        cpu.pause();
        Result<QString> number = engine.save(kind, draft, SaveMode::New, kBy);
        if (!number) {
            state.SkipWithError(qPrintable(number.error().message));
            break;
        }
        cpu.resume();
        state.ResumeTiming();
        Result<ApprovalOutcome> done = engine.approve(kind, number.valueOr(QString()), kBy);
        if (!done) state.SkipWithError(qPrintable(done.error().message));
    }
}

// The same approval as bare statements on a transfer saved the same way (through the program, untimed), each
// prepared once for the run: the head with its line count, the flag, each line's posted value written in one
// statement, the lines with their products' pack data in one read, each of the two locations checked once, the
// out-location's stock of each product tested, per line and side the row read and moved with its combined text and
// a 库存3 row, the log row.
void BM_ApproveTransfer_BareSql(benchmark::State &state)
{
    BenchSet &set = benchCopy(stockSet());
    BareDb &db = *set.bare;
    inventory::DocumentEngine engine(*set.data);
    const DocumentKindInfo &kind = documentKind(TDocumentKind::dkTransfer);
    const DocumentRecord draft = transferOf(stockSet().transferProducts);
    const QByteArray date = QByteArrayLiteral("2026-12-31"), by = kBy.number.toUtf8(), byName = kBy.name.toUtf8();
    BareStatement right = db.prepare(QStringLiteral("select 1 from 权限密码 where 工号=? and 审核单据='1'"));
    BareStatement head = db.prepare(QStringLiteral("select 日期,(select count(*) from 库存调拨子 l where l.单号=h.单号 "
                                                   "and l.编码<>'') from 库存调拨主 h where 单号=?"));
    BareStatement flag =
        db.prepare(QStringLiteral("update 库存调拨主 set 审核标志=1,日期=? where 单号=? and 审核标志=0"));
    // Posts 记账金额 as 数量 times the product's 进价, rounded to 2 places, or 0 when the product is
    // missing. The cast to numeric lets round take a digit count on PostgreSQL. lines reads this
    // column, so this statement must run first.
    BareStatement posted = db.prepare(
        QStringLiteral("update 库存调拨子 set 记账金额=round(cast(数量*coalesce((select 进价 from 商品 where "
                       "商品.编码=库存调拨子.编码),0) as numeric),2) where 单号=?"));
    BareStatement lines =
        db.prepare(QStringLiteral("select l.出货仓库,l.入库仓库,l.编码,l.数量,l.记账金额,p.小包装,p.柜组,p.换算数 from "
                                  "库存调拨子 l join 商品 p on p.编码=l.编码 where l.单号=? order by l.序号"));
    BareStatement known = db.prepare(QStringLiteral("select 1 from 货位 where 货位名称=?"));
    BareStatement catalogue = db.prepare(catalogueCheck(db));
    struct Side {
        BareStatement read, update;
    };
    // Only 仓库01 and 仓库02 get statements. owned keeps each Side alive for the run, and sides maps
    // the UTF-8 name to it, so a line naming any other location finds null and aborts.
    QHash<QByteArray, Side *> sides;
    std::vector<std::unique_ptr<Side>> owned;
    for (const QString &name : {QStringLiteral("仓库01"), QStringLiteral("仓库02")}) {
        auto side = std::make_unique<Side>();
        side->read = db.prepare(QStringLiteral("select 数量 from \"%1\" where 编码=?").arg(name));
        // Adds signed deltas to quantity and amount, and writes the combined-stock text computed
        // from the new quantity.
        side->update = db.prepare(
            QStringLiteral("update \"%1\" set 数量=数量+?,金额=round(金额+?,2),组合库存=? where 编码=?").arg(name));
        sides.insert(name.toUtf8(), side.get());
        owned.push_back(std::move(side));
    }
    BareStatement move =
        db.prepare(QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码) values(?,round(?,2),?,0,?,?)"));
    BareStatement log = db.prepare(QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                                  "values(?,'12:00:00','本地计算机',?,?,'重要',?)"));
    ServerCpu cpu(state, db);
    for (auto _ : state) {
        state.PauseTiming();
        cpu.pause();
        Result<QString> saved = engine.save(kind, draft, SaveMode::New, kBy);
        if (!saved) {
            state.SkipWithError(qPrintable(saved.error().message));
            break;
        }
        const QByteArray number = saved.valueOr(QString()).toUtf8();
        cpu.resume();
        state.ResumeTiming();
        db.begin();
        if (!right.found(by) || !head.query(number).next() || head.integer(1) == 0) qFatal("bare approval refused");
        head.reset();
        if (flag.exec(date, number) != 1) qFatal("bare approval refused");
        posted.exec(number);
        struct Line {
            QByteArray out, in, code;
            double quantity, amount, packSize;
            QString ratios, units;
        };
        // Builds a QByteArray holding its own copy of the bytes, so the read values stay usable
        // after the statement moves on or is reset.
        const auto copied = [](const QByteArray &bytes) { return QByteArray(bytes.constData(), bytes.size()); };
        QList<Line> read;
        lines.query(number);
        while (lines.next())
            read.append({copied(lines.text(0)), copied(lines.text(1)), copied(lines.text(2)), lines.real(3),
                         lines.real(4), lines.real(5), lines.string(6), lines.string(7)});
        lines.reset();
        // Each location is checked at most once per approval, however many lines name it.
        QSet<QByteArray> checked;
        const auto check = [&](const QByteArray &location) {
            if (checked.contains(location)) return;
            if (!known.found(location) || !catalogue.found(location)) qFatal("bare approval: no location");
            checked.insert(location);
        };
        // the stock test of each product and out-location, before anything moves
        QHash<QPair<QByteArray, QByteArray>, double> needed;
        // Quantities are summed per product and out-location, so two lines of 1 for the same
        // product both leaving 仓库01 need 2. The 1e-9 slack lets a stock of exactly 2 pass a sum
        // that came out a hair above it.
        for (const Line &l : read)
            needed[{l.code, l.out}] += l.quantity;
        for (auto n = needed.cbegin(); n != needed.cend(); ++n) {
            check(n.key().second);
            Side *side = sides.value(n.key().second);
            if (!side || !side->read.query(n.key().first).next()) qFatal("bare approval: no stock row");
            if (side->read.real(0) + 1e-9 < n.value()) qFatal("bare approval: stock short");
            side->read.reset();
        }
        for (const Line &l : read)
            for (const auto &[location, sign] : {std::pair{l.out, -1.0}, std::pair{l.in, 1.0}}) {
                check(location);
                Side *side = sides.value(location);
                if (!side || !side->read.query(l.code).next()) qFatal("bare approval: no stock row");
                // The row is read before the update, so the combined text is computed from the
                // quantity the update will leave.
                const double now = side->read.real(0) + sign * l.quantity;
                side->read.reset();
                side->update.exec(sign * l.quantity, sign * l.amount,
                                  combinedStockOfSmallest(now, l.packSize, l.ratios, l.units), l.code);
                move.exec(location, sign * l.amount, date, sign * l.quantity, l.code);
            }
        log.exec(date, byName, QByteArrayLiteral("审核库存调拨单据,单据号为:") + number, by);
        // The whole approval, from the right check to the log row, commits as one transaction per
        // iteration.
        db.commit();
    }
}

} // namespace

// Each iteration saves a new sheet into the benchmark's copy, for 5 approvals of each stocktake
// form and 10 of each transfer form.
BENCHMARK(BM_ApproveStocktake)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ApproveStocktake_BareSql)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ApproveTransfer)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ApproveTransfer_BareSql)->Unit(benchmark::kMillisecond)->Iterations(10);
