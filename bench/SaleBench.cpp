// Sales deliveries on a large account set (a year of sales, 1,000,000 lines, 200,000 customer-order and
// 100,000 customer-return lines, 2,000 customers, 20 locations):
// each measurement of the sales logic beside the bare SQL of the same work (sqlite3 directly) in the same run.
#include "bench/BareSql.h"
#include "bench/support/BenchSet.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/OrderDocumentActions.h"
#include "sales/logic/OrderIntoSale.h"
#include "sales/logic/PriceHistory.h"
#include "sales/logic/SaleCustomers.h"
#include "sales/logic/SaleSave.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct SaleSet : BenchSet {
    QStringList products;
};

SaleSet &saleSet()
{
    LargeSetSize size;
    size.products = 5000;
    size.customers = 2000;
    size.saleLines = 1000000;
    size.customerOrderLines = 200000;
    size.customerReturnLines = 100000;
    return benchSet<SaleSet>(size, [](SaleSet &set) {
        set.products = *set.data->column(QStringLiteral("select 编码 from 商品 order by autoid limit 200"));
        // stock for the sales saved here, so that the stock test passes and the save goes on
        if (!set.data->run(QStringLiteral("update 仓库01 set 数量=1000000"))) qFatal("cannot stock 仓库01");
        // the generated operator keeps the receipt's rights; the sale's entry right is added here
        if (!set.data->run(QStringLiteral("update 权限密码 set 出货单开票='1',出货订单开票='1',销售退货开票='1' "
                                          "where 工号='001'")))
            qFatal("cannot grant the sales rights");
    });
}

const QString kCustomer = QStringLiteral("KH00007");
const QString kCustomerName = QStringLiteral("客户商店7");

DocumentRecord draftOf(const QStringList &products)
{
    DocumentRecord r;
    r.head.partyCode = kCustomer;
    r.head.partyName = kCustomerName;
    r.head.date = QStringLiteral("2026-12-31");
    r.head.time = QStringLiteral("12:00:00");
    for (int i = 0; i < products.size(); ++i) {
        DocumentLine l;
        l.productCode = products.at(i);
        l.enteredUnit = QStringLiteral("瓶");
        l.enteredQuantity = 1 + i % 5;
        l.enteredPrice = 3;
        l.location = QStringLiteral("仓库01");
        l.name = products.at(i);
        r.lines << l;
    }
    return r;
}

// 保存 (with the stock test and the customer prices) then 审核 of a 200-line sale.
void BM_SaveAndApproveSale(benchmark::State &state)
{
    SaleSet &set = saleSet();
    inventory::DocumentEngine engine(*set.data);
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
    const DocumentRecord draft = draftOf(set.products);
    const DocumentKindInfo &sale = documentKind(TDocumentKind::dkSale);
    for (auto _ : state) {
        Result<sales::SaleSaveOutcome> saved =
            sales::saveSale(*set.data, engine, draft, SaveMode::New, {false, QString()}, by);
        if (!saved) state.SkipWithError(qPrintable(saved.error().message));
        Result<ApprovalOutcome> done = engine.approve(sale, saved ? saved->number : QString(), by);
        if (!done) state.SkipWithError(qPrintable(done.error().message));
    }
}

void BM_SaveAndApproveSale_BareSql(benchmark::State &state)
{
    SaleSet &set = saleSet();
    sqlite3 *db = set.bare;
    const DocumentRecord draft = draftOf(set.products);
    static int next = 0;
    for (auto _ : state) {
        const QString number = QStringLiteral("XBARE%1").arg(++next, 6, 10, QLatin1Char('0'));
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        bareQuery(db, QStringLiteral("select 1 from 客户 where 编码=? and 公司名=?"), {kCustomer, kCustomerName});
        int seq = 0;
        for (const DocumentLine &l : draft.lines) {
            bareQuery(db, QStringLiteral("select 数量 from 仓库01 where 编码=?"), {l.productCode});
            bareQuery(db, QStringLiteral("select 单位,大包装,小包装,进价,换算数,淘汰否 from 商品 where 编码=?"),
                      {l.productCode});
            bareQuery(db,
                      QStringLiteral("insert into 销售子(序号,单号,编码,品名,单位,售价,数量,金额,大单位,件数量,进率,"
                                     "件售价,出货仓库,成本价,客户编码) values(?,?,?,?,?,?,?,?,?,?,1,?,?,0,?)"),
                      {++seq, number, l.productCode, l.name, l.enteredUnit, l.enteredPrice, l.enteredQuantity,
                       l.enteredQuantity * l.enteredPrice, l.enteredUnit, l.enteredQuantity, l.enteredPrice, l.location,
                       kCustomer});
            bareQuery(db, QStringLiteral("update 客户售价 set 最近售价=? where 客户编码=? and 商品编码=?"),
                      {l.enteredPrice, kCustomer, l.productCode});
        }
        bareQuery(db,
                  QStringLiteral("insert into 销售主(单号,客户编码,客户名称,金额合计,审核标志,日期,时间,操作员) "
                                 "values(?,?,?,900,0,'2026-12-31','12:00:00','张经理')"),
                  {number, kCustomer, kCustomerName});
        bareQuery(db, QStringLiteral("insert into 日志(日期,操作内容,性质,工号) values('2026-12-31',?,'重要','001')"),
                  {number});
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);

        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        bareQuery(db, QStringLiteral("update 销售主 set 审核标志=1 where 单号=? and 审核标志=0"), {number});
        bareQuery(db,
                  QStringLiteral("update 销售子 set 记账金额=round(数量*(select 进价 from 商品 where "
                                 "商品.编码=销售子.编码),2) where 单号=?"),
                  {number});
        for (const DocumentLine &l : draft.lines) {
            bareQuery(db, QStringLiteral("select 小包装,柜组,换算数,进价 from 商品 where 编码=?"), {l.productCode});
            bareQuery(db, QStringLiteral("update 仓库01 set 数量=数量-?,金额=金额-? where 编码=?"),
                      {l.enteredQuantity, l.enteredQuantity, l.productCode});
            bareQuery(db, QStringLiteral("update 库存 set 数量=数量-?,金额=金额-? where 编码=?"),
                      {l.enteredQuantity, l.enteredQuantity, l.productCode});
            bareQuery(db, QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码) values('仓库01',?,?,0,?,?)"),
                      {-l.enteredQuantity, QStringLiteral("2026-12-31"), -l.enteredQuantity, l.productCode});
        }
        bareQuery(db,
                  QStringLiteral("insert into 销售应收款表(处理单据,客户名称,应收款编码,应收款,欠款,付清状态) "
                                 "values(?,?,?,900,900,'未付清')"),
                  {number, kCustomerName, number});
        bareQuery(db, QStringLiteral("insert into 日志(日期,操作内容,性质,工号) values('2026-12-31',?,'重要','001')"),
                  {number});
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    }
}

// 查看本客户当前商品历史售价: every sale of one customer and product, newest first.
void BM_PriceHistory(benchmark::State &state)
{
    SaleSet &set = saleSet();
    const SqlStatement s = sales::priceHistoryStatement(kCustomerName, set.products.at(3));
    int rows = 0;
    for (auto _ : state) {
        SqlListModel model;
        if (!model.load(*set.data, s.sql, s.values)) state.SkipWithError("load failed");
        model.fetchAll();
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_PriceHistory_BareSql(benchmark::State &state)
{
    SaleSet &set = saleSet();
    const SqlStatement s = sales::priceHistoryStatement(kCustomerName, set.products.at(3));
    int rows = 0;
    for (auto _ : state)
        rows = bareQuery(set.bare, s.sql, s.values);
    state.counters["rows"] = rows;
}

LookupFilter lastThirtyDays()
{
    LookupFilter f;
    f.dateFrom = QStringLiteral("2026-12-01");
    f.dateTo = QStringLiteral("2026-12-31");
    f.sortColumn = QStringLiteral("客户名称");
    return f;
}

// The sales lookup's 执行查询 over 30 days, every row fetched into the list model.
void BM_Lookup30Days(benchmark::State &state)
{
    SaleSet &set = saleSet();
    inventory::DocumentEngine engine(*set.data);
    const SqlStatement s = *engine.lookupStatement(documentKind(TDocumentKind::dkSale), lastThirtyDays());
    int rows = 0;
    for (auto _ : state) {
        SqlListModel model;
        model.setMoneyColumns({QStringLiteral("金额合计")});
        model.setFlagColumns({QStringLiteral("审核标志")});
        if (!model.load(*set.data, s.sql, s.values)) state.SkipWithError("load failed");
        model.fetchAll();
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_Lookup30Days_BareSql(benchmark::State &state)
{
    SaleSet &set = saleSet();
    inventory::DocumentEngine engine(*set.data);
    const SqlStatement s = *engine.lookupStatement(documentKind(TDocumentKind::dkSale), lastThirtyDays());
    int rows = 0;
    for (auto _ : state)
        rows = bareQuery(set.bare, s.sql, s.values);
    state.counters["rows"] = rows;
}

// The customer's debt (合计欠款金额) after each customer change.
void BM_DebtSum(benchmark::State &state)
{
    SaleSet &set = saleSet();
    for (auto _ : state)
        benchmark::DoNotOptimize(sales::customerDebt(*set.data, kCustomerName));
}

void BM_DebtSum_BareSql(benchmark::State &state)
{
    SaleSet &set = saleSet();
    for (auto _ : state)
        bareQuery(set.bare, QStringLiteral("select sum(欠款) from 销售应收款表 where 客户名称=?"), {kCustomerName});
}

// 审核 of a 200-line customer return (saved outside the timing): stock back at 进价, a negative receivable.
void BM_ApproveReturn(benchmark::State &state)
{
    SaleSet &set = saleSet();
    inventory::DocumentEngine engine(*set.data);
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
    const DocumentKindInfo &returns = documentKind(TDocumentKind::dkSalesReturn);
    DocumentRecord draft = draftOf(set.products);
    for (auto _ : state) {
        state.PauseTiming();
        draft.head.number = engine.newNumber(returns);
        Result<QString> saved = engine.save(returns, draft, SaveMode::New, by);
        if (!saved) state.SkipWithError(qPrintable(saved.error().message));
        state.ResumeTiming();
        Result<ApprovalOutcome> done = engine.approve(returns, saved ? *saved : QString(), by);
        if (!done) state.SkipWithError(qPrintable(done.error().message));
    }
}

void BM_ApproveReturn_BareSql(benchmark::State &state)
{
    SaleSet &set = saleSet();
    sqlite3 *db = set.bare;
    const DocumentRecord draft = draftOf(set.products);
    static int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString number = QStringLiteral("XTBARE%1").arg(++next, 6, 10, QLatin1Char('0'));
        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        int seq = 0;
        for (const DocumentLine &l : draft.lines)
            bareQuery(
                db,
                QStringLiteral("insert into 销售退货子(序号,单号,编码,品名,单位,数量,金额,大单位,件数量,进率,件售价,"
                               "出货仓库) values(?,?,?,?,?,?,?,?,?,1,?,?)"),
                {++seq, number, l.productCode, l.name, l.enteredUnit, l.enteredQuantity,
                 l.enteredQuantity * l.enteredPrice, l.enteredUnit, l.enteredQuantity, l.enteredPrice, l.location});
        bareQuery(db,
                  QStringLiteral("insert into 销售退货主(单号,客户编码,客户名称,金额合计,审核标志,日期,时间) "
                                 "values(?,?,?,900,0,'2026-12-31','12:00:00')"),
                  {number, kCustomer, kCustomerName});
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        state.ResumeTiming();

        sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
        bareQuery(db,
                  QStringLiteral("select 日期,发票号,客户名称,发票号码,金额合计,本次收款 from 销售退货主 where 单号=?"),
                  {number});
        bareQuery(db, QStringLiteral("update 销售退货主 set 审核标志=1,日期='2026-12-31' where 单号=? and 审核标志=0"),
                  {number});
        bareQuery(db,
                  QStringLiteral("update 销售退货子 set 记账金额=round(数量*(select 进价 from 商品 where "
                                 "商品.编码=销售退货子.编码),2) where 单号=?"),
                  {number});
        bareQuery(db, QStringLiteral("select 出货仓库,编码,数量,记账金额 from 销售退货子 where 单号=? order by 序号"),
                  {number});
        for (const DocumentLine &l : draft.lines) {
            bareQuery(db, QStringLiteral("select 小包装,柜组,换算数 from 商品 where 编码=?"), {l.productCode});
            bareQuery(db, QStringLiteral("select 数量 from 仓库01 where 编码=?"), {l.productCode});
            bareQuery(db, QStringLiteral("update 仓库01 set 数量=数量+?,金额=金额+? where 编码=?"),
                      {l.enteredQuantity, l.enteredQuantity, l.productCode});
            bareQuery(db, QStringLiteral("select 数量 from 库存 where 编码=?"), {l.productCode});
            bareQuery(db, QStringLiteral("update 库存 set 数量=数量+?,金额=金额+? where 编码=?"),
                      {l.enteredQuantity, l.enteredQuantity, l.productCode});
            bareQuery(db, QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码) values('仓库01',?,?,0,?,?)"),
                      {l.enteredQuantity, QStringLiteral("2026-12-31"), l.enteredQuantity, l.productCode});
        }
        bareQuery(db,
                  QStringLiteral("insert into 销售应收款表(处理单据,客户名称,应收款编码,应收款,欠款,付清状态) "
                                 "values(?,?,?,-900,-900,'未付清')"),
                  {number, kCustomerName, number});
        bareQuery(db, QStringLiteral("insert into 日志(日期,操作内容,性质,工号) values('2026-12-31',?,'重要','001')"),
                  {number});
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    }
}

// An approved, unfinished 200-line customer order, made once.
QString openOrder(SaleSet &set)
{
    static QString number;
    if (!number.isEmpty()) return number;
    inventory::DocumentEngine engine(*set.data);
    inventory::OrderDocumentActions orders(*set.data, engine);
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
    const DocumentKindInfo &kind = documentKind(TDocumentKind::dkCustomerOrder);
    DocumentRecord draft = draftOf(set.products);
    draft.head.number = orders.newNumber(kind);
    Result<QString> saved = orders.save(kind, draft, SaveMode::New, by);
    if (!saved || !orders.approve(kind, *saved, by)) qFatal("cannot make the order to import");
    number = *saved;
    return number;
}

// 导入>> of a 200-line order into a new sale (nothing is written).
void BM_ImportOrder(benchmark::State &state)
{
    SaleSet &set = saleSet();
    const QString number = openOrder(set);
    inventory::DocumentEngine engine(*set.data);
    inventory::OrderDocumentActions orders(*set.data, engine);
    for (auto _ : state) {
        Result<DocumentRecord> draft = sales::saleFromApprovedOrder(*set.data, orders, number);
        if (!draft || draft->lines.size() != 200) state.SkipWithError("import failed");
    }
}

void BM_ImportOrder_BareSql(benchmark::State &state)
{
    SaleSet &set = saleSet();
    const QString number = openOrder(set);
    for (auto _ : state) {
        bareQuery(set.bare, QStringLiteral("select * from 客户订单主 where 单号=?"), {number});
        bareQuery(set.bare, QStringLiteral("select 完成标志 from 客户订单主 where 单号=?"), {number});
        bareQuery(set.bare, QStringLiteral("select * from 客户订单子 where 单号=? order by 序号"), {number});
    }
}

} // namespace

BENCHMARK(BM_ApproveReturn)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ApproveReturn_BareSql)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ImportOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOrder_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndApproveSale)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SaveAndApproveSale_BareSql)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PriceHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceHistory_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup30Days)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup30Days_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DebtSum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DebtSum_BareSql)->Unit(benchmark::kMicrosecond);
