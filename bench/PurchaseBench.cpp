// Purchase receipts on a large account set (a year of receipts, 1,000,000 lines over 20 locations): each
// measurement of the document engine beside the bare SQL of the same work (sqlite3 directly) in the same run.
#include "bench/BareSql.h"
#include "bench/support/BenchSet.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "inventory/logic/documents/DocumentEngine.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct PurchaseSet : BenchSet {
    QStringList products;
};

PurchaseSet &purchaseSet()
{
    LargeSetSize size;
    size.products = 5000;
    size.locations = 20;
    size.customers = 10;
    size.receiptLines = 1000000;
    size.openReceipts = 2000;
    return benchSet<PurchaseSet>(size, [](PurchaseSet &set) {
        set.products = *set.data->column(QStringLiteral("select 编码 from 商品 order by autoid limit 200"));
    });
}

// Runs a statement, reading every column of every row; returns the rows.
double bareNumber(sqlite3 *db, const QString &sql, const QVariantList &values)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    bareBind(stmt, values);
    const double v = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_double(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return v;
}

const DocumentKindInfo &receiptKind()
{
    return documentKind(TDocumentKind::dkPurchaseReceipt);
}

DocumentRecord draftOf(const QStringList &products)
{
    DocumentRecord r;
    r.head.partyCode = QStringLiteral("GYS0001");
    r.head.partyName = QStringLiteral("供应商1");
    r.head.date = QStringLiteral("2026-12-31");
    r.head.time = QStringLiteral("12:00:00");
    for (int i = 0; i < products.size(); ++i) {
        DocumentLine l;
        l.productCode = products.at(i);
        l.enteredUnit = i % 2 ? QStringLiteral("箱") : QStringLiteral("瓶");
        l.enteredQuantity = 1 + i % 5;
        l.enteredPrice = i % 2 ? 48 : 2;
        l.location = QStringLiteral("仓库01");
        l.name = products.at(i);
        r.lines << l;
    }
    return r;
}

// 保存 then 审核 of a new receipt of 200 lines: two transactions, each with its log row.
void BM_SaveAndApproveReceipt(benchmark::State &state)
{
    PurchaseSet &set = purchaseSet();
    inventory::DocumentEngine engine(*set.data);
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
    const DocumentRecord draft = draftOf(set.products);
    for (auto _ : state) {
        Result<QString> number = engine.save(receiptKind(), draft, SaveMode::New, by);
        if (!number) state.SkipWithError(qPrintable(number.error().message));
        Result<ApprovalOutcome> done = engine.approve(receiptKind(), number.valueOr(QString()), by);
        if (!done) state.SkipWithError(qPrintable(done.error().message));
    }
}

void BM_SaveAndApproveReceipt_BareSql(benchmark::State &state)
{
    PurchaseSet &set = purchaseSet();
    sqlite3 *db = set.bare;
    const DocumentRecord draft = draftOf(set.products);
    static int next = 0;
    for (auto _ : state) {
        const QString number = QStringLiteral("JBARE%1").arg(++next, 6, 10, QLatin1Char('0'));
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        bareQuery(db, QStringLiteral("select 1 from 进货主 where 单号=?"), {number});
        int seq = 0;
        QList<std::pair<double, double>> lines; // smallest-unit quantity, amount
        for (const DocumentLine &l : draft.lines) {
            bareQuery(db, QStringLiteral("select 单位,大包装,小包装,进价,换算数,淘汰否 from 商品 where 编码=?"),
                      {l.productCode});
            const double factor = l.enteredUnit == QStringLiteral("箱") ? 24 : 1;
            lines.append({l.enteredQuantity * factor, l.enteredQuantity * l.enteredPrice});
            bareQuery(
                db,
                QStringLiteral("insert into 进货子(序号,单号,编码,条码,品名,单位,进价,入库仓库,数量,金额,新进,大单位,"
                               "件数量,进率,件进价,原进价,保质期,条形码,生产日期) "
                               "values(?,?,?,' ',?,'',?,?,?,?,0,?,?,1,?,0,'','','')"),
                {++seq, number, l.productCode, l.name, l.enteredPrice / factor, l.location, l.enteredQuantity * factor,
                 l.enteredQuantity * l.enteredPrice, l.enteredUnit, l.enteredQuantity, l.enteredPrice});
            bareQuery(db, QStringLiteral("update 商品 set 进价=? where 编码=?"),
                      {l.enteredPrice / factor, l.productCode});
            bareQuery(db, QStringLiteral("update 商品 set 生产日期=? where 编码=?"),
                      {QStringLiteral("1899-12-30"), l.productCode});
        }
        bareQuery(db,
                  QStringLiteral(
                      "insert into 进货主(单号,发票号,货位,备注,供应商,公司名,摘要,账户,本次付款,发票号码,附加说明,"
                      "数量合计,金额合计,审核标志,日期,时间,操作员,预发生款) "
                      "values(?,'','','','GYS0001','供应商1','','',0,'','',0,1000,0,'2026-12-31','12:00:00','',0)"),
                  {number});
        bareQuery(db,
                  QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                 "values('2026-12-31','12:00:00','本地计算机','张经理',?,'重要','001')"),
                  {number});
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);

        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        bareQuery(db, QStringLiteral("select 审核单据 from 权限密码 where 工号='001'"));
        bareQuery(db, QStringLiteral("select 日期,发票号,公司名,发票号码,金额合计,本次付款 from 进货主 where 单号=?"),
                  {number});
        bareQuery(db, QStringLiteral("select count(*) from 进货子 where 单号=?"), {number});
        bareQuery(db, QStringLiteral("update 进货主 set 审核标志=1,日期=? where 单号=? and 审核标志=0"),
                  {QStringLiteral("2026-12-31"), number});
        bareQuery(db, QStringLiteral("select 入库仓库,编码,数量,金额 from 进货子 where 单号=? order by 序号"),
                  {number});
        for (int i = 0; i < draft.lines.size(); ++i) {
            const QString &code = draft.lines.at(i).productCode;
            const auto [quantity, amount] = lines.at(i);
            bareQuery(db, QStringLiteral("select name from sqlite_master where type in ('table','view') and name=?"),
                      {QStringLiteral("仓库01")});
            bareQuery(db, QStringLiteral("select 小包装,柜组,换算数 from 商品 where 编码=?"), {code});
            const double inLocation =
                bareNumber(db, QStringLiteral("select 数量 from \"仓库01\" where 编码=?"), {code});
            bareQuery(db, QStringLiteral("update \"仓库01\" set 数量=数量+?,金额=金额+?,组合库存=? where 编码=?"),
                      {quantity, amount, QString::number((inLocation + quantity) / 24), code});
            const double total = bareNumber(db, QStringLiteral("select 数量 from 库存 where 编码=?"), {code});
            bareQuery(db, QStringLiteral("update 库存 set 数量=数量+?,金额=金额+?,组合库存=? where 编码=?"),
                      {quantity, amount, QString::number((total + quantity) / 24), code});
            bareQuery(db, QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码)values(?,?,?,0,?,?)"),
                      {QStringLiteral("仓库01"), amount, QStringLiteral("2026-12-31"), quantity, code});
        }
        bareQuery(db, QStringLiteral("select 1 from 采购应付款表 where 处理单据=? limit 1"), {number});
        bareQuery(db, QStringLiteral("select 1 from 采购应付款表 where 应付款编码=? limit 1"), {number});
        bareQuery(
            db,
            QStringLiteral(
                "insert into 采购应付款表(订单号,处理单据,供应商,应付款编码,发生日期,付款日期,应付金额,去零头,"
                "已付金额,还欠进货款,录入日期,付清状态,发票号)values('',?,'供应商1',?,?,?,1000,0,0,1000,?,"
                "'未付清','')"),
            {number, number, QStringLiteral("2026-12-31"), QStringLiteral("2026-12-31"), QStringLiteral("2026-12-31")});
        bareQuery(db,
                  QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                 "values('2026-12-31','12:00:00','本地计算机','张经理',?,'重要','001')"),
                  {number});
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    }
}

LookupFilter marchFilter()
{
    LookupFilter f;
    f.dateFrom = QStringLiteral("2026-03-01");
    f.dateTo = QStringLiteral("2026-03-31");
    return f;
}

// The lookup's 执行查询 on one month, every row fetched into the list model.
void BM_LookupMonth(benchmark::State &state)
{
    PurchaseSet &set = purchaseSet();
    inventory::DocumentEngine engine(*set.data);
    const SqlStatement s = *engine.lookupStatement(receiptKind(), marchFilter());
    int rows = 0;
    for (auto _ : state) {
        SqlListModel model;
        model.setMoneyColumns({QStringLiteral("金额合计"), QStringLiteral("本次付款")});
        model.setFlagColumns({QStringLiteral("审核标志")});
        if (!model.load(*set.data, s.sql, s.values)) state.SkipWithError("load failed");
        model.fetchAll();
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_LookupMonth_BareSql(benchmark::State &state)
{
    PurchaseSet &set = purchaseSet();
    inventory::DocumentEngine engine(*set.data);
    const SqlStatement s = *engine.lookupStatement(receiptKind(), marchFilter());
    int rows = 0;
    for (auto _ : state)
        rows = bareQuery(set.bare, s.sql, s.values);
    state.counters["rows"] = rows;
}

// 首页 then 下页 through 50 unapproved receipts: the list of numbers, then each receipt's head and lines.
void BM_PageUnapproved(benchmark::State &state)
{
    PurchaseSet &set = purchaseSet();
    inventory::DocumentEngine engine(*set.data);
    for (auto _ : state) {
        Result<QStringList> numbers = engine.unapprovedNumbers(receiptKind());
        if (!numbers) state.SkipWithError("list failed");
        for (int i = 0; i < 50 && i < numbers->size(); ++i)
            benchmark::DoNotOptimize(engine.load(receiptKind(), numbers->at(i)));
    }
}

void BM_PageUnapproved_BareSql(benchmark::State &state)
{
    PurchaseSet &set = purchaseSet();
    sqlite3 *db = set.bare;
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "select 单号 from 进货主 where 审核标志=0 order by 日期,时间,单号", -1, &stmt, nullptr);
        QStringList numbers;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            numbers << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        for (int i = 0; i < 50 && i < numbers.size(); ++i) {
            bareQuery(db,
                      QStringLiteral(
                          "select 单号,发票号,货位,备注,供应商,公司名,摘要,账户,本次付款,发票号码,附加说明,数量合计,"
                          "金额合计,审核标志,日期,时间,操作员,预发生款 from 进货主 where 单号=?"),
                      {numbers.at(i)});
            bareQuery(
                db,
                QStringLiteral("select 序号,单号,编码,条码,品名,单位,进价,入库仓库,数量,金额,新进,大单位,件数量,进率,"
                               "件进价,原进价,保质期,条形码,生产日期 from 进货子 where 单号=? order by 序号"),
                {numbers.at(i)});
        }
    }
}

} // namespace

BENCHMARK(BM_SaveAndApproveReceipt)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SaveAndApproveReceipt_BareSql)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_LookupMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupMonth_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageUnapproved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageUnapproved_BareSql)->Unit(benchmark::kMillisecond);
