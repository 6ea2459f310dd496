// Stocktaking and transfers on a large account set (100,000 products in 20 locations, one 库存3 row per product
// and location: 2,000,000 rows): approving a 1,000-line stocktake and a 200-line transfer through the document
// engine, each beside the bare SQL of the same work (sqlite3 directly) in the same run.
#include "bench/support/BenchSet.h"

#include "foundation/logic/operators/OperatorContext.h"
#include "inventory/logic/DocumentEngine.h"
#include "inventory/logic/StocktakeActions.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct StockSet : BenchSet {
    QStringList products; // the first 1,000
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
        // stock to move out of 仓库01
        (void)set.data->run(QStringLiteral("update \"仓库01\" set 数量=1000000,金额=1000000"));
        (void)set.data->run(
            QStringLiteral("update 权限密码 set 库存盘点调整='1',库存调拨='1',反审单据='1' where 工号='001'"));
    });
}

void bind(sqlite3_stmt *stmt, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        if (v.typeId() == QMetaType::QString) {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
        }
    }
}

int bareQuery(sqlite3 *db, const QString &sql, const QVariantList &values = {})
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    bind(stmt, values);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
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

void BM_ApproveStocktake_BareSql(benchmark::State &state)
{
    StockSet &set = stockSet();
    sqlite3 *db = set.bare;
    static int next = 0;
    const QString location = QStringLiteral("仓库01");
    for (auto _ : state) {
        const QString number = QStringLiteral("PDBARE%1").arg(++next, 6, 10, QLatin1Char('0'));
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        bareQuery(db, QStringLiteral("select 审核单据 from 权限密码 where 工号='001'"));
        bareQuery(db, QStringLiteral("update 盘点主 set 审核标志=1,审核日期=? where 单号=? and 审核标志=0"),
                  {QStringLiteral("2026-12-31"), number});
        bareQuery(db, QStringLiteral("select name from sqlite_master where type='table' and name=?"), {location});
        for (int i = 0; i < set.products.size(); ++i) {
            const QString &code = set.products.at(i);
            const double quantity = (1 + i % 7) * (i % 2 ? 24 : 1);
            bareQuery(db, QStringLiteral("select 单位,大包装,小包装,换算数,进价 from 商品 where 编码=?"), {code});
            bareQuery(db, QStringLiteral("select 数量,金额 from \"仓库01\" where 编码=?"), {code});
            bareQuery(db,
                      QStringLiteral("insert into 盘点前库存3(单号,类别,货位,编码,数量,金额,日期,标记) select ?,'移除',"
                                     "货位,编码,数量,金额,日期,标记 from 库存3 where 编码=? and 货位=?"),
                      {number, code, location});
            bareQuery(db, QStringLiteral("delete from 库存3 where 编码=? and 货位=?"), {code, location});
            bareQuery(db, QStringLiteral("update \"仓库01\" set 数量=?,金额=?,组合库存=? where 编码=?"),
                      {quantity, quantity, QString::number(quantity / 24), code});
            bareQuery(db,
                      QStringLiteral("insert into 盘点前库存(单号,货位,编码,原数量,原金额,新数量,新金额) "
                                     "values(?,?,?,0,0,?,?)"),
                      {number, location, code, quantity, quantity});
            bareQuery(db, QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码)values(?,?,?,0,?,?)"),
                      {location, quantity, QStringLiteral("2026-12-31"), quantity, code});
            bareQuery(db,
                      QStringLiteral("insert into 盘点前库存3(单号,类别,货位,金额,日期,标记,数量,编码) "
                                     "values(?,'写入',?,?,?,0,?,?)"),
                      {number, location, quantity, QStringLiteral("2026-12-31"), quantity, code});
        }
        // 库存 as the sum over the 20 location tables
        for (int l = 1; l <= 20; ++l)
            for (int from = 0; from < set.products.size(); from += 400) {
                QStringList marks;
                QVariantList codes;
                for (int i = from; i < qMin(int(set.products.size()), from + 400); ++i) {
                    marks << QStringLiteral("?");
                    codes << set.products.at(i);
                }
                bareQuery(
                    db,
                    QStringLiteral("select 编码,sum(数量),sum(金额) from \"仓库%1\" where 编码 in (%2) group by 编码")
                        .arg(l, 2, 10, QLatin1Char('0'))
                        .arg(marks.join(QLatin1Char(','))),
                    codes);
            }
        for (const QString &code : set.products)
            bareQuery(db, QStringLiteral("update 库存 set 数量=?,金额=?,组合库存=? where 编码=?"),
                      {1.0, 1.0, QStringLiteral("1瓶"), code});
        bareQuery(db,
                  QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                 "values('2026-12-31','12:00:00','本地计算机','张经理',?,'重要','001')"),
                  {number});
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
    const DocumentRecord draft = transferOf(set.products);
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

void BM_ApproveTransfer_BareSql(benchmark::State &state)
{
    StockSet &set = stockSet();
    sqlite3 *db = set.bare;
    static int next = 0;
    for (auto _ : state) {
        const QString number = QStringLiteral("DBBARE%1").arg(++next, 6, 10, QLatin1Char('0'));
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        bareQuery(db, QStringLiteral("select 审核单据 from 权限密码 where 工号='001'"));
        bareQuery(db, QStringLiteral("select * from 库存调拨主 where 单号=?"), {number});
        bareQuery(db, QStringLiteral("update 库存调拨主 set 审核标志=1,日期=? where 单号=? and 审核标志=0"),
                  {QStringLiteral("2026-12-31"), number});
        bareQuery(db, QStringLiteral("select 出货仓库,入库仓库,编码,数量 from 库存调拨子 where 单号=? order by 序号"),
                  {number});
        for (int i = 0; i < 200; ++i) {
            const QString &code = set.products.at(i);
            for (const char *location : {"仓库01", "仓库02"}) {
                bareQuery(db, QStringLiteral("select 货位名称 from 货位 where 货位名称=?"),
                          {QString::fromUtf8(location)});
                bareQuery(db, QStringLiteral("select name from sqlite_master where type='table' and name=?"),
                          {QString::fromUtf8(location)});
            }
            for (const auto &[location, sign] : {std::pair{"仓库01", -1.0}, std::pair{"仓库02", 1.0}}) {
                const QString table = QStringLiteral("\"%1\"").arg(QString::fromUtf8(location));
                bareQuery(db, QStringLiteral("select 数量,金额,组合库存 from %1 where 编码=?").arg(table), {code});
                bareQuery(db, QStringLiteral("select 编码,小包装,柜组,换算数 from 商品 where 编码=?"), {code});
                bareQuery(db,
                          QStringLiteral("update %1 set 数量=数量+?,金额=金额+?,组合库存=? where 编码=?").arg(table),
                          {sign, sign, QStringLiteral("1瓶"), code});
                bareQuery(db, QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码)values(?,?,?,0,?,?)"),
                          {QString::fromUtf8(location), sign, QStringLiteral("2026-12-31"), sign, code});
            }
        }
        bareQuery(db,
                  QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                 "values('2026-12-31','12:00:00','本地计算机','张经理',?,'重要','001')"),
                  {number});
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    }
}

} // namespace

BENCHMARK(BM_ApproveStocktake)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ApproveStocktake_BareSql)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ApproveTransfer)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ApproveTransfer_BareSql)->Unit(benchmark::kMillisecond)->Iterations(10);
