// Stocktaking and transfers on a large account set (100,000 products in 20 locations, one 库存3 row per product
// and location: 2,000,000 rows): approving a 1,000-line stocktake and a 200-line transfer through the document
// engine, each beside the bare SQL of the same work (sqlite3 directly) in the same run.
#include "bench/BareSql.h"
#include "bench/support/BenchSet.h"

#include "foundation/logic/operators/OperatorContext.h"
#include "inventory/logic/StocktakeActions.h"
#include "inventory/logic/documents/DocumentEngine.h"

#include <QSet>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <map>

namespace {

struct StockSet : BenchSet {
    QStringList products;         // the first 1,000: counted
    QStringList transferProducts; // the next 200: moved (the counts would leave too little to move)
};

StockSet &stockSet()
{
    LargeSetSize size;
    size.products = 100000;
    size.locations = 20;
    size.customers = 10;
    size.stockMoves = true;
    return benchSet<StockSet>(size, [](StockSet &set) {
        set.products = *set.data->column(QStringLiteral("select 编码 from 商品 order by autoid limit 1000"));
        set.transferProducts =
            *set.data->column(QStringLiteral("select 编码 from 商品 order by autoid limit 200 offset 1000"));
        // stock to move out of 仓库01
        (void)set.data->run(QStringLiteral("update \"仓库01\" set 数量=1000000,金额=1000000"));
        (void)set.data->run(
            QStringLiteral("update 权限密码 set 库存盘点调整='1',库存调拨='1',反审单据='1' where 工号='001'"));
    });
}

// The bare side's statements of one document, each prepared once (as ours are); `row` sees every row.
class BareStatements {
  public:
    explicit BareStatements(sqlite3 *db) : m_db(db) {}
    ~BareStatements()
    {
        for (const auto &[sql, stmt] : m_prepared)
            sqlite3_finalize(stmt);
    }
    int run(const QString &sql, const QVariantList &values = {},
            const std::function<void(sqlite3_stmt *)> &row = nullptr)
    {
        sqlite3_stmt *&stmt = m_prepared[sql];
        if (!stmt && sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(m_db));
        bareBind(stmt, values);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) // every value read as stored, as Qt reads it
                if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
            if (row) row(stmt);
            ++rows;
        }
        sqlite3_reset(stmt);
        return rows;
    }

  private:
    sqlite3 *m_db;
    std::map<QString, sqlite3_stmt *> m_prepared;
};

QString text(sqlite3_stmt *stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)));
}

QString marks(qsizetype n)
{
    QStringList m;
    m.fill(QStringLiteral("?"), n);
    return m.join(QLatin1Char(','));
}

const OperatorContext kBy{QStringLiteral("001"), QStringLiteral("张经理")};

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
    StockSet &set = stockSet();
    inventory::DocumentEngine engine(*set.data);
    inventory::StocktakeActions sheets(*set.data, engine);
    const DocumentKindInfo &kind = documentKind(TDocumentKind::dkStocktake);
    const DocumentRecord draft = sheetOf(set.products);
    for (auto _ : state) {
        state.PauseTiming();
        Result<QString> number = sheets.save(kind, draft, SaveMode::New, kBy);
        if (!number) {
            state.SkipWithError(qPrintable(number.error().message));
            break;
        }
        state.ResumeTiming();
        Result<ApprovalOutcome> done = sheets.approve(kind, number.valueOr(QString()), kBy);
        if (!done) state.SkipWithError(qPrintable(done.error().message));
    }
}

// The combined text the bare side writes: as many 箱 of 24 as fit, then 瓶.
QString bareCombined(double quantity)
{
    const int bottles = int(quantity);
    return QStringLiteral("%1箱%2瓶").arg(bottles / 24).arg(bottles % 24);
}

// The same approval as bare statements on a sheet saved the same way: the head and its lines read, the flag
// switched, the location checked, per product its 库存3 rows kept and replaced and its row set, 库存 rebuilt
// from the 20 tables for the counted products, the log row.
void BM_ApproveStocktake_BareSql(benchmark::State &state)
{
    StockSet &set = stockSet();
    sqlite3 *db = set.bare;
    inventory::DocumentEngine engine(*set.data);
    inventory::StocktakeActions sheets(*set.data, engine);
    const DocumentKindInfo &kind = documentKind(TDocumentKind::dkStocktake);
    const DocumentRecord draft = sheetOf(set.products);
    const QString date = QStringLiteral("2026-12-31");
    for (auto _ : state) {
        state.PauseTiming();
        Result<QString> saved = sheets.save(kind, draft, SaveMode::New, kBy);
        if (!saved) {
            state.SkipWithError(qPrintable(saved.error().message));
            break;
        }
        const QString number = saved.valueOr(QString());
        state.ResumeTiming();
        BareStatements sql(db);
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        sql.run(QStringLiteral("select 库存盘点调整 from 权限密码 where 工号=?"), {kBy.number});
        sql.run(QStringLiteral("select * from 盘点主 where 单号=?"), {number});
        sql.run(QStringLiteral("select count(*) from 盘点子 where 单号=? and 编码<>''"), {number});
        sql.run(QStringLiteral("update 盘点主 set 审核标志=1,审核日期=? where 单号=? and 审核标志=0"), {date, number});
        QString location;
        sql.run(QStringLiteral("select 货位 from 盘点主 where 单号=?"), {number},
                [&](sqlite3_stmt *row) { location = text(row, 0); });
        sql.run(QStringLiteral("select 货位名称 from 货位 where 货位名称=?"), {location});
        sql.run(QStringLiteral("select name from sqlite_master where type='table' and name=?"), {location});
        struct Line {
            QString code;
            double quantity, amount;
        };
        QList<Line> lines;
        sql.run(QStringLiteral("select l.编码,l.单位,l.盘存数量,p.单位,p.大包装,p.小包装,p.换算数,p.进价,l.序号,p.柜组 "
                               "from 盘点子 l join 商品 p on p.编码=l.编码 where l.单号=? and l.编码<>'' "
                               "order by l.序号"),
                {number}, [&](sqlite3_stmt *row) {
                    const double factor = text(row, 1) == text(row, 4) ? sqlite3_column_double(row, 5) : 1;
                    const double quantity = sqlite3_column_double(row, 2) * factor;
                    lines << Line{text(row, 0), quantity, quantity * sqlite3_column_double(row, 7)};
                });
        const QString table = QStringLiteral("\"%1\"").arg(location);
        for (const Line &l : lines) {
            sql.run(QStringLiteral("insert into 盘点前库存3(单号,类别,货位,编码,数量,金额,日期,标记) select ?,'移除',"
                                   "货位,编码,数量,金额,日期,标记 from 库存3 where 编码=? and 货位=?"),
                    {number, l.code, location});
            sql.run(QStringLiteral("delete from 库存3 where 编码=? and 货位=?"), {l.code, location});
            double quantityBefore = 0, amountBefore = 0;
            sql.run(QStringLiteral("select 数量,金额,组合库存 from %1 where 编码=?").arg(table), {l.code},
                    [&](sqlite3_stmt *row) {
                        quantityBefore = sqlite3_column_double(row, 0);
                        amountBefore = sqlite3_column_double(row, 1);
                    });
            sql.run(QStringLiteral("update %1 set 数量=?,金额=?,组合库存=? where 编码=?").arg(table),
                    {l.quantity, l.amount, bareCombined(l.quantity), l.code});
            sql.run(QStringLiteral("insert into 盘点前库存(单号,货位,编码,原数量,原金额,新数量,新金额) "
                                   "values(?,?,?,?,?,?,?)"),
                    {number, location, l.code, quantityBefore, amountBefore, l.quantity, l.amount});
        }
        for (const Line &l : lines) {
            sql.run(QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码)values(?,?,?,0,?,?)"),
                    {location, l.amount, date, l.quantity, l.code});
            sql.run(QStringLiteral("insert into 盘点前库存3(单号,类别,货位,金额,日期,标记,数量,编码) "
                                   "values(?,'写入',?,?,?,0,?,?)"),
                    {number, location, l.amount, date, l.quantity, l.code});
        }
        // 库存 as the sum over every location's table, for the counted products only
        QStringList locations;
        sql.run(QStringLiteral("select 货位名称 from 货位 order by 货位名称"), {},
                [&](sqlite3_stmt *row) { locations << text(row, 0); });
        std::map<QString, std::pair<double, double>> sums;
        for (const QString &name : locations) {
            if (name != location)
                sql.run(QStringLiteral("select name from sqlite_master where type='table' and name=?"), {name});
            for (qsizetype from = 0; from < lines.size(); from += 400) {
                QVariantList codes;
                for (qsizetype i = from; i < qMin(lines.size(), from + 400); ++i)
                    codes << lines.at(i).code;
                sql.run(QStringLiteral("select 编码,sum(数量),sum(金额) from \"%1\" where 编码 in (%2) group by 编码")
                            .arg(name, marks(codes.size())),
                        codes, [&](sqlite3_stmt *row) {
                            auto &sum = sums[text(row, 0)];
                            sum.first += sqlite3_column_double(row, 1);
                            sum.second += sqlite3_column_double(row, 2);
                        });
            }
        }
        for (const auto &[code, sum] : sums)
            sql.run(QStringLiteral("update 库存 set 数量=?,金额=?,组合库存=? where 编码=?"),
                    {sum.first, sum.second, bareCombined(sum.first), code});
        sql.run(QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                               "values(?,?,?,?,?,?,?)"),
                {date, QStringLiteral("12:00:00"), QStringLiteral("本地计算机"), kBy.name,
                 QStringLiteral("审核盘点单据,单据号为:") + number, QStringLiteral("重要"), kBy.number});
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    }
}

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
    StockSet &set = stockSet();
    inventory::DocumentEngine engine(*set.data);
    const DocumentKindInfo &kind = documentKind(TDocumentKind::dkTransfer);
    const DocumentRecord draft = transferOf(set.transferProducts);
    for (auto _ : state) {
        state.PauseTiming();
        Result<QString> number = engine.save(kind, draft, SaveMode::New, kBy);
        if (!number) {
            state.SkipWithError(qPrintable(number.error().message));
            break;
        }
        state.ResumeTiming();
        Result<ApprovalOutcome> done = engine.approve(kind, number.valueOr(QString()), kBy);
        if (!done) state.SkipWithError(qPrintable(done.error().message));
    }
}

// The same approval as bare statements on a transfer saved the same way: the head and its lines read, the flag
// switched, each location checked once, the products' pack data in one read, per line both rows moved with
// their 库存3 rows, the log row.
void BM_ApproveTransfer_BareSql(benchmark::State &state)
{
    StockSet &set = stockSet();
    sqlite3 *db = set.bare;
    inventory::DocumentEngine engine(*set.data);
    const DocumentKindInfo &kind = documentKind(TDocumentKind::dkTransfer);
    const DocumentRecord draft = transferOf(set.transferProducts);
    const QString date = QStringLiteral("2026-12-31");
    for (auto _ : state) {
        state.PauseTiming();
        Result<QString> saved = engine.save(kind, draft, SaveMode::New, kBy);
        if (!saved) {
            state.SkipWithError(qPrintable(saved.error().message));
            break;
        }
        const QString number = saved.valueOr(QString());
        state.ResumeTiming();
        BareStatements sql(db);
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        sql.run(QStringLiteral("select 审核单据 from 权限密码 where 工号=?"), {kBy.number});
        sql.run(QStringLiteral("select * from 库存调拨主 where 单号=?"), {number});
        sql.run(QStringLiteral("select count(*) from 库存调拨子 where 单号=? and 编码<>''"), {number});
        sql.run(QStringLiteral("update 库存调拨主 set 审核标志=1,日期=? where 单号=? and 审核标志=0"), {date, number});
        struct Move {
            QString out, in, code;
            double quantity, amount;
        };
        QList<Move> moves;
        sql.run(QStringLiteral("update 库存调拨子 set 记账金额=round(数量*coalesce((select 进价 from 商品 where "
                               "商品.编码=库存调拨子.编码),0),2) where 单号=?"),
                {number});
        sql.run(QStringLiteral("select 出货仓库,入库仓库,编码,数量,记账金额,序号,(select count(*) from 商品 where "
                               "商品.编码=l.编码) from 库存调拨子 l where 单号=? order by 序号"),
                {number}, [&](sqlite3_stmt *row) {
                    moves << Move{text(row, 0), text(row, 1), text(row, 2), sqlite3_column_double(row, 3),
                                  sqlite3_column_double(row, 4)};
                });
        QSet<QString> checked;
        QVariantList codes;
        for (const Move &m : moves) {
            for (const QString &location : {m.out, m.in})
                if (!checked.contains(location)) {
                    checked.insert(location);
                    sql.run(QStringLiteral("select 货位名称 from 货位 where 货位名称=?"), {location});
                    sql.run(QStringLiteral("select name from sqlite_master where type='table' and name=?"), {location});
                }
            codes << m.code;
        }
        QHash<QString, double> packSize;
        sql.run(QStringLiteral("select 编码,小包装,柜组,换算数 from 商品 where 编码 in (%1)").arg(marks(codes.size())),
                codes, [&](sqlite3_stmt *row) { packSize.insert(text(row, 0), sqlite3_column_double(row, 1)); });
        // the stock test of each product and out-location
        QHash<QPair<QString, QString>, double> needed;
        for (const Move &m : moves)
            needed[{m.code, m.out}] += m.quantity;
        for (auto n = needed.cbegin(); n != needed.cend(); ++n)
            sql.run(QStringLiteral("select 数量 from \"%1\" where 编码=?").arg(n.key().second), {n.key().first});
        for (const Move &m : moves)
            for (const auto &[location, sign] : {std::pair{m.out, -1.0}, std::pair{m.in, 1.0}}) {
                const QString table = QStringLiteral("\"%1\"").arg(location);
                double quantity = 0;
                sql.run(QStringLiteral("select 数量,金额,组合库存 from %1 where 编码=?").arg(table), {m.code},
                        [&](sqlite3_stmt *row) { quantity = sqlite3_column_double(row, 0); });
                sql.run(QStringLiteral("update %1 set 数量=数量+?,金额=金额+?,组合库存=? where 编码=?").arg(table),
                        {sign * m.quantity, sign * m.amount, bareCombined(quantity + sign * m.quantity), m.code});
                sql.run(QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码)values(?,?,?,0,?,?)"),
                        {location, sign * m.amount, date, sign * m.quantity, m.code});
            }
        sql.run(QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                               "values(?,?,?,?,?,?,?)"),
                {date, QStringLiteral("12:00:00"), QStringLiteral("本地计算机"), kBy.name,
                 QStringLiteral("审核库存调拨单据,单据号为:") + number, QStringLiteral("重要"), kBy.number});
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    }
}

} // namespace

BENCHMARK(BM_ApproveStocktake)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ApproveStocktake_BareSql)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ApproveTransfer)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ApproveTransfer_BareSql)->Unit(benchmark::kMillisecond)->Iterations(10);
