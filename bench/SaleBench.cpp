// Sales deliveries on a large account set (a year of sales, 1,000,000 lines, 200,000 customer-order and
// 100,000 customer-return lines, 2,000 customers, 20 locations): each measurement of the sales logic beside the
// bare SQL of the same work in the same run, on SQLite or PostgreSQL.
#include "bench/support/BareStock.h"
#include "bench/support/BenchSet.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/OrderDocumentActions.h"
#include "sales/logic/OrderIntoSale.h"
#include "sales/logic/PriceHistory.h"
#include "sales/logic/SaleCustomers.h"
#include "sales/logic/SaleSave.h"

#include <QHash>

#include <benchmark/benchmark.h>

namespace {

// Adds the product codes that every draft in this file is built from.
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
        // Takes the first 200 product codes by autoid. These become the 200 lines of each sale,
        // return and order made here.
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
// This operator number is the one whose 权限密码 row saleSet updates with the sales rights.
const OperatorContext kBy{QStringLiteral("001"), QStringLiteral("张经理")};
const QByteArray kDate = QByteArrayLiteral("2026-12-31");

DocumentRecord draftOf(const QStringList &products)
{
    DocumentRecord r;
    r.head.partyCode = kCustomer;
    r.head.partyName = kCustomerName;
    r.head.date = QString::fromUtf8(kDate);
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

// 保存 (with the stock test and the customer prices) then 审核 of a 200-line sale, on a fresh copy of the set.
void BM_SaveAndApproveSale(benchmark::State &state)
{
    BenchSet &set = benchCopy(saleSet());
    inventory::DocumentEngine engine(*set.data);
    const DocumentRecord draft = draftOf(saleSet().products);
    const DocumentKindInfo &sale = documentKind(TDocumentKind::dkSale);
    ServerCpu cpu(state, *set.data);
    for (auto _ : state) {
        Result<sales::SaleSaveOutcome> saved =
            sales::saveSale(*set.data, engine, draft, SaveMode::New, {false, QString()}, kBy);
        if (!saved || saved->shortage) state.SkipWithError("save failed");
        // The approval uses the number from the save, or an empty number when the save returned no
        // value.
        Result<ApprovalOutcome> done = engine.approve(sale, saved ? saved->number : QString(), kBy);
        if (!done) state.SkipWithError(qPrintable(done.error().message));
    }
}

// The same rows written by the statements a careful engineer writes, each prepared once: the save reads the
// document's products with their stock in one statement and writes every row with its final values; the approval reads
// the head with its line count and the lines with their products in one statement each, then posts every line.
struct BareSale {
    // Every statement is prepared once, here. The products statement has one placeholder per
    // product in saleSet, so a draft passed to saveAndApprove must carry exactly that many codes.
    explicit BareSale(BareDb &db)
        : right(db.prepare(QStringLiteral("select 1 from 权限密码 where 工号=? and 出货单开票='1'"))),
          approveRight(db.prepare(QStringLiteral("select 1 from 权限密码 where 工号=? and 审核单据='1'"))),
          customer(db.prepare(QStringLiteral("select 1 from 客户 where 编码=? and 公司名=?"))),
          numberTaken(db.prepare(QStringLiteral("select 1 from 销售主 where 单号=?"))),
          products(db.prepare(
              QStringLiteral("select p.编码,p.单位,p.大包装,p.小包装,p.进价,p.换算数,p.淘汰否,s.数量 from 商品 p "
                             "left join \"仓库01\" s on s.编码=p.编码 where p.编码 in (%1)")
                  .arg(placeholderList(saleSet().products.size())))),
          line(db.prepare(QStringLiteral(
              "insert into "
              "销售子(序号,单号,编码,品名,单位,售价,出货仓库,数量,金额,大单位,件数量,进率,件售价,成本价,颜色,"
              "有效期,备注,客户编码) values(?,?,?,?,?,?,?,?,round(?,2),?,?,1,?,?,'','','',?)"))),
          price(db.prepare(QStringLiteral("update 客户售价 set 最近售价=? where 客户编码=? and 商品编码=?"))),
          newPrice(db.prepare(QStringLiteral("insert into 客户售价(商品编码,客户编码,最近售价) values(?,?,?)"))),
          head(db.prepare(QStringLiteral(
              "insert into "
              "销售主(单号,发票号,货位,备注,客户编码,客户名称,摘要,帐户,本次收款,发票号码,附加说明,数量合计,"
              "金额合计,审核标志,日期,时间,操作员,预发生款,业务员,结算标志) "
              "values(?,'','','',?,?,'','',0,'','',0,round(?,2),0,?,'12:00:00',?,0,'','未付清')"))),
          log(db.prepare(QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                        "values(?,'12:00:00','本地计算机',?,?,'重要',?)"))),
          stored(db.prepare(
              QStringLiteral("select 日期,发票号,客户名称,发票号码,帐户,金额合计,本次收款,(select count(*) "
                             "from 销售子 l where l.单号=h.单号 and l.编码<>'') from 销售主 h where 单号=?"))),
          flag(db.prepare(QStringLiteral("update 销售主 set 审核标志=1,日期=? where 单号=? and 审核标志=0"))),
          posted(db.prepare(QStringLiteral("update 销售子 set 记账金额=round(cast(数量*coalesce((select 进价 from 商品 "
                                           "where 商品.编码=销售子.编码),0) as numeric),2) where 单号=?"))),
          lines(
              db.prepare(QStringLiteral("select l.编码,l.数量,l.记账金额,p.小包装,p.柜组,p.换算数 "
                                        "from 销售子 l join 商品 p on p.编码=l.编码 where l.单号=? order by l.序号"))),
          receivableTaken(db.prepare(QStringLiteral("select 1 from 销售应收款表 where 处理单据=? or 应收款编码=?"))),
          receivable(db.prepare(QStringLiteral(
              "insert into "
              "销售应收款表(订单号,处理单据,客户名称,应收款编码,发生日期,收款日期,应收款,去零头,已收款,欠款,"
              "录入日期,付清状态,发票号) values('',?,?,?,?,?,round(?,2),0,0,round(?,2),?,'未付清','')"))),
          posting(db, QStringLiteral("仓库01"))
    {}

    // Runs two transactions: the save first, then the approval of the same number. The number must
    // not exist yet, so each call needs a new one.
    void saveAndApprove(const DocumentRecord &draft, const QByteArray &number, BareDb &db)
    {
        const QByteArray customerCode = kCustomer.toUtf8(), customerName = kCustomerName.toUtf8();
        const QByteArray by = kBy.number.toUtf8(), byName = kBy.name.toUtf8();
        db.begin();
        if (!right.found(by) || !customer.found(customerCode, customerName) || numberTaken.found(number))
            qFatal("bare sale refused");
        // the document's products with their stock, in one read
        QVariantList codes;
        for (const DocumentLine &l : draft.lines)
            codes << l.productCode;
        struct Stocked {
            double cost = 0, stock = 0;
        };
        QHash<QByteArray, Stocked> stocked;
        // Reads every product in a single query and keys it by code. Column 4 is 进价, and column 7
        // is the stock from the left-joined 仓库01.
        products.queryList(codes);
        while (products.next())
            stocked.insert(products.bytes(0), {products.real(4), products.real(7)});
        double total = 0;
        int sequence = 0;
        for (const DocumentLine &l : draft.lines) {
            const QByteArray code = l.productCode.toUtf8();
            const auto found = stocked.constFind(code);
            // A product that is absent from the read, or whose stock is below the quantity
            // entered, stops the process.
            if (found == stocked.constEnd() || found->stock < l.enteredQuantity) qFatal("bare sale: stock");
            const double cost = found->cost;
            const double amount = l.enteredQuantity * l.enteredPrice;
            total += amount;
            line.exec(++sequence, number, code, l.name, l.enteredUnit, l.enteredPrice, l.location, l.enteredQuantity,
                      amount, l.enteredUnit, l.enteredQuantity, l.enteredPrice, cost, customerCode);
            // exec returns the number of rows updated. When no customer price row matched, a new
            // row is inserted instead.
            if (price.exec(l.enteredPrice, customerCode, code) == 0) newPrice.exec(code, customerCode, l.enteredPrice);
        }
        // The head is written after the lines, because only then is the summed total known.
        head.exec(number, customerCode, customerName, total, kDate, byName);
        log.exec(kDate, byName, QByteArrayLiteral("新增销售单据,单号为:") + number, by);
        db.commit();

        db.begin();
        // Column 7 counts the lines with a non-empty code, so a document with no such lines is
        // refused.
        if (!approveRight.found(by) || !stored.query(number).next() || stored.integer(7) == 0)
            qFatal("bare approval refused");
        const double amountTotal = stored.real(5);
        // The total is read before reset, so that the statement can run again on the next call.
        stored.reset();
        // The update matches only while 审核标志 is 0. Any count other than exactly one row is
        // therefore fatal.
        if (flag.exec(kDate, number) != 1) qFatal("bare approval: already approved");
        posted.exec(number);
        posting.checkTable();
        lines.query(number);
        // Posts each line with its quantity and its 记账金额 negated, taking stock out of 仓库01.
        while (lines.next())
            posting.post(lines.text(0), -lines.real(1), -lines.real(2), lines.real(3), lines.string(4), lines.string(5),
                         kDate);
        // The receivable code is YS followed by the number. For example, XBARE3 becomes YSXBARE3.
        const QByteArray code = QByteArrayLiteral("YS") + number;
        if (receivableTaken.found(number, code)) qFatal("bare approval: receivable exists");
        receivable.exec(number, customerName, code, kDate, kDate, amountTotal, amountTotal, kDate);
        log.exec(kDate, byName, QByteArrayLiteral("审核销售单据,单号为:") + number, by);
        db.commit();
    }

    BareStatement right, approveRight, customer, numberTaken, products, line, price, newPrice, head, log, stored, flag,
        posted, lines, receivableTaken, receivable;
    BareStockPosting posting;
};

void BM_SaveAndApproveSale_BareSql(benchmark::State &state)
{
    BenchSet &set = benchCopy(saleSet());
    const DocumentRecord draft = draftOf(saleSet().products);
    BareSale sale(*set.bare);
    ServerCpu cpu(state, *set.bare);
    int next = 0;
    // The counter gives every iteration a new number (XBARE1, XBARE2, and so on), which the
    // numberTaken check requires.
    for (auto _ : state)
        sale.saveAndApprove(draft, QByteArrayLiteral("XBARE") + QByteArray::number(++next), *set.bare);
}

// 查看本客户当前商品历史售价: every sale of one customer and product, newest first: the 43rd product, which
// the generated sales give this customer 5 times (the 4th, measured before, never: an empty read).
constexpr int kHistoryProduct = 42;

void BM_PriceHistory(benchmark::State &state)
{
    SaleSet &set = saleSet();
    const SqlStatement s = sales::priceHistoryStatement(kCustomerName, set.products.at(kHistoryProduct));
    ServerCpu cpu(state, *set.data);
    int rows = 0;
    for (auto _ : state) {
        // A new model in each iteration, set to read every row, so each load includes the full
        // fetch.
        SqlListModel model;
        model.setReadsAll(true);
        if (!model.load(*set.data, s.sql, s.values)) state.SkipWithError("load failed");
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_PriceHistory_BareSql(benchmark::State &state)
{
    SaleSet &set = saleSet();
    const SqlStatement s = sales::priceHistoryStatement(kCustomerName, set.products.at(kHistoryProduct));
    BareStatement statement = set.bare->prepare(s.sql);
    ServerCpu cpu(state, *set.bare);
    int rows = 0;
    for (auto _ : state)
        rows = statement.queryList(s.values).keepRows(INT_MAX);
    state.counters["rows"] = rows;
}

// Covers the set's last month (31 days), sorted by 客户名称.
LookupFilter lastThirtyDays()
{
    LookupFilter f;
    f.dateFrom = QStringLiteral("2026-12-01");
    f.dateTo = QStringLiteral("2026-12-31");
    f.sortColumn = QStringLiteral("客户名称");
    return f;
}

// The sales lookup's 执行查询 over 31 days: /0 the first screen it shows, /1 every row (scrolled to the end).
void BM_Lookup30Days(benchmark::State &state)
{
    SaleSet &set = saleSet();
    inventory::DocumentEngine engine(*set.data);
    const SqlStatement s = *engine.lookupStatement(documentKind(TDocumentKind::dkSale), lastThirtyDays());
    ServerCpu cpu(state, *set.data);
    int rows = 0;
    for (auto _ : state) {
        SqlListModel model;
        model.setMoneyColumns({QStringLiteral("金额合计")});
        model.setFlagColumns({QStringLiteral("审核标志")});
        if (!model.load(*set.data, s.sql, s.values)) state.SkipWithError("load failed");
        // Argument 1 fetches every row; argument 0 times only the model's first load.
        if (state.range(0) == 1) model.fetchAll();
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_Lookup30Days_BareSql(benchmark::State &state)
{
    SaleSet &set = saleSet();
    inventory::DocumentEngine engine(*set.data);
    const SqlStatement s = *engine.lookupStatement(documentKind(TDocumentKind::dkSale), lastThirtyDays());
    const bool all = state.range(0) == 1;
    // For the first screen, the statement is prepared to return 256 rows, and keepRows keeps the
    // same number.
    BareStatement statement = all ? set.bare->prepare(s.sql) : set.bare->prepareFirstRows(s.sql, 256);
    ServerCpu cpu(state, *set.bare);
    int rows = 0;
    for (auto _ : state)
        rows = statement.queryList(s.values).keepRows(all ? INT_MAX : 256);
    state.counters["rows"] = rows;
}

// The customer's debt (合计欠款金额) after each customer change.
void BM_DebtSum(benchmark::State &state)
{
    SaleSet &set = saleSet();
    ServerCpu cpu(state, *set.data);
    for (auto _ : state)
        benchmark::DoNotOptimize(sales::customerDebt(*set.data, kCustomerName));
}

void BM_DebtSum_BareSql(benchmark::State &state)
{
    SaleSet &set = saleSet();
    BareStatement sum = set.bare->prepare(QStringLiteral("select sum(欠款) from 销售应收款表 where 客户名称=?"));
    const QByteArray name = kCustomerName.toUtf8();
    ServerCpu cpu(state, *set.bare);
    for (auto _ : state) {
        if (sum.query(name).next()) benchmark::DoNotOptimize(sum.real(0));
        // reset lets the same prepared statement run again in the next iteration.
        sum.reset();
    }
}

// 审核 of a 200-line customer return (saved outside the timing): stock back at 进价, a negative receivable.
void BM_ApproveReturn(benchmark::State &state)
{
    BenchSet &set = benchCopy(saleSet());
    inventory::DocumentEngine engine(*set.data);
    const DocumentKindInfo &returns = documentKind(TDocumentKind::dkSalesReturn);
    DocumentRecord draft = draftOf(saleSet().products);
    ServerCpu cpu(state, *set.data);
    for (auto _ : state) {
        // Both wall time and server CPU are paused while a new number is taken and the return is
        // saved, so only the approval is measured.
        state.PauseTiming();
        cpu.pause();
        draft.head.number = engine.newNumber(returns);
        Result<QString> saved = engine.save(returns, draft, SaveMode::New, kBy);
        if (!saved) state.SkipWithError(qPrintable(saved.error().message));
        cpu.resume();
        state.ResumeTiming();
        Result<ApprovalOutcome> done = engine.approve(returns, saved ? *saved : QString(), kBy);
        if (!done) state.SkipWithError(qPrintable(done.error().message));
    }
}

// The same approval on a return saved the same way (through the program, untimed).
void BM_ApproveReturn_BareSql(benchmark::State &state)
{
    BenchSet &set = benchCopy(saleSet());
    BareDb &db = *set.bare;
    inventory::DocumentEngine engine(*set.data);
    const DocumentKindInfo &returns = documentKind(TDocumentKind::dkSalesReturn);
    DocumentRecord draft = draftOf(saleSet().products);
    BareStatement right = db.prepare(QStringLiteral("select 1 from 权限密码 where 工号=? and 审核单据='1'"));
    BareStatement stored = db.prepare(
        QStringLiteral("select 日期,发票号,客户名称,发票号码,帐户,金额合计,本次收款,(select count(*) from 销售退货子 l "
                       "where l.单号=h.单号 and l.编码<>'') from 销售退货主 h where 单号=?"));
    BareStatement flag =
        db.prepare(QStringLiteral("update 销售退货主 set 审核标志=1,日期=? where 单号=? and 审核标志=0"));
    BareStatement posted = db.prepare(
        QStringLiteral("update 销售退货子 set 记账金额=round(cast(数量*coalesce((select 进价 from 商品 where "
                       "商品.编码=销售退货子.编码),0) as numeric),2) where 单号=?"));
    BareStatement lines =
        db.prepare(QStringLiteral("select l.编码,l.数量,l.记账金额,p.小包装,p.柜组,p.换算数 from 销售退货子 l "
                                  "join 商品 p on p.编码=l.编码 where l.单号=? order by l.序号"));
    BareStatement taken = db.prepare(QStringLiteral("select 1 from 销售应收款表 where 处理单据=? or 应收款编码=?"));
    BareStatement receivable = db.prepare(QStringLiteral(
        "insert into 销售应收款表(订单号,处理单据,客户名称,应收款编码,发生日期,收款日期,应收款,去零头,已收款,欠款,"
        "录入日期,付清状态,发票号) values('',?,?,?,?,?,round(?,2),0,0,round(?,2),?,'未付清','')"));
    BareStatement log = db.prepare(QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                                  "values(?,'12:00:00','本地计算机',?,?,'重要',?)"));
    BareStockPosting posting(db, QStringLiteral("仓库01"));
    const QByteArray by = kBy.number.toUtf8(), byName = kBy.name.toUtf8();
    ServerCpu cpu(state, db);
    for (auto _ : state) {
        state.PauseTiming();
        cpu.pause();
        draft.head.number = engine.newNumber(returns);
        Result<QString> saved = engine.save(returns, draft, SaveMode::New, kBy);
        if (!saved) state.SkipWithError(qPrintable(saved.error().message));
        // An empty number is used when the save returned no value.
        const QByteArray number = saved.valueOr(QString()).toUtf8();
        cpu.resume();
        state.ResumeTiming();
        db.begin();
        if (!right.found(by) || !stored.query(number).next() || stored.integer(7) == 0) qFatal("bare approval refused");
        const double total = stored.real(5);
        const QByteArray customer = stored.bytes(2);
        stored.reset();
        if (flag.exec(kDate, number) != 1) qFatal("bare approval: already approved");
        posted.exec(number);
        posting.checkTable();
        lines.query(number);
        while (lines.next())
            posting.post(lines.text(0), lines.real(1), lines.real(2), lines.real(3), lines.string(4), lines.string(5),
                         kDate);
        const QByteArray code = QByteArrayLiteral("YS") + number;
        if (taken.found(number, code)) qFatal("bare approval: receivable exists");
        // The receivable is negated, so the return lowers what the customer owes.
        receivable.exec(number, customer, code, kDate, kDate, -total, -total, kDate);
        log.exec(kDate, byName, QByteArrayLiteral("审核客户退货单据,单号为:") + number, by);
        db.commit();
    }
}

// An approved, unfinished 200-line customer order, made once.
QString openOrder(SaleSet &set)
{
    // The number is cached in a static, so the order is saved and approved only once per process.
    // Later calls reuse it, and it is never imported or finished here.
    static QString number;
    if (!number.isEmpty()) return number;
    inventory::DocumentEngine engine(*set.data);
    inventory::OrderDocumentActions orders(*set.data, engine);
    const DocumentKindInfo &kind = documentKind(TDocumentKind::dkCustomerOrder);
    DocumentRecord draft = draftOf(set.products);
    draft.head.number = orders.newNumber(kind);
    Result<QString> saved = orders.save(kind, draft, SaveMode::New, kBy);
    if (!saved || !orders.approve(kind, *saved, kBy)) qFatal("cannot make the order to import");
    number = *saved;
    return number;
}

// 导入>> of a 200-line order into a new sale (nothing is written).
void BM_ImportOrder(benchmark::State &state)
{
    SaleSet &set = saleSet();
    const QString number = openOrder(set);
    ServerCpu cpu(state, *set.data);
    for (auto _ : state) {
        Result<DocumentRecord> draft = sales::saleFromApprovedOrder(*set.data, number);
        // A draft without exactly 200 lines skips the benchmark.
        if (!draft || draft->lines.size() != 200) state.SkipWithError("import failed");
    }
}

// The order's state and what a sale takes from its head, and what a sale takes from its lines, every value read in
// its own type.
void BM_ImportOrder_BareSql(benchmark::State &state)
{
    SaleSet &set = saleSet();
    const QByteArray number = openOrder(set).toUtf8();
    BareStatement head = set.bare->prepare(QStringLiteral(
        "select 审核标志,完成标志,客户编码,客户名称,发票号码,业务员,预发生款 from 客户订单主 where 单号=?"));
    BareStatement lines = set.bare->prepare(QStringLiteral(
        "select 编码,大单位,件数量,出货仓库,进率,件售价,金额,品名,备注 from 客户订单子 where 单号=? order by 序号"));
    ServerCpu cpu(state, *set.bare);
    for (auto _ : state) {
        if (head.rows(number) != 1 || lines.rows(number) != 200) state.SkipWithError("no order");
    }
}

} // namespace

// Each benchmark that writes documents runs a fixed 20 iterations, because every iteration adds a
// new document to its copy of the set.
BENCHMARK(BM_ApproveReturn)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ApproveReturn_BareSql)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ImportOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOrder_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndApproveSale)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SaveAndApproveSale_BareSql)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PriceHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceHistory_BareSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup30Days)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup30Days_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DebtSum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DebtSum_BareSql)->Unit(benchmark::kMicrosecond);
