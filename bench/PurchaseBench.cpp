// Purchase receipts on a large account set (a year of receipts, 1,000,000 lines over 20 locations): each
// measurement of the document engine beside the bare SQL of the same work in the same run, on SQLite or PostgreSQL.
#include "bench/support/BareStock.h"
#include "bench/support/BenchSet.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "inventory/logic/documents/DocumentEngine.h"

#include <QHash>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

namespace {

struct PurchaseSet : BenchSet {
    // Holds the first 200 product codes by autoid, read once when the set is built. Each draft
    // receipt gets one line per code.
    QStringList products;
    QString supplierName; // GYS0001's name: a head names its party as stored
};

// The callback fills the extra fields right after the large set is made, so every benchmark
// sharing this set sees the same codes and supplier name.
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
        set.supplierName =
            set.data->scalar(QStringLiteral("select 公司名 from 供应商 where 编码='GYS0001'"))->toString();
    });
}

const DocumentKindInfo &receiptKind()
{
    return documentKind(TDocumentKind::dkPurchaseReceipt);
}

DocumentRecord draftOf(const PurchaseSet &set)
{
    const QStringList &products = set.products;
    DocumentRecord r;
    r.head.partyCode = QStringLiteral("GYS0001");
    r.head.partyName = set.supplierName;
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
    // Works on a copy because every iteration adds a receipt and its approval to the data. The
    // draft still reads the original set, which holds the same product codes.
    BenchSet &set = benchCopy(purchaseSet());
    inventory::DocumentEngine engine(*set.data);
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
    const DocumentRecord draft = draftOf(purchaseSet());
    ServerCpu cpu(state, *set.data);
    for (auto _ : state) {
        Result<QString> number = engine.save(receiptKind(), draft, SaveMode::New, by);
        if (!number) state.SkipWithError(qPrintable(number.error().message));
        // The approval uses the number the save just returned, so the pair is measured as one unit
        // of work.
        Result<ApprovalOutcome> done = engine.approve(receiptKind(), number.valueOr(QString()), by);
        if (!done) state.SkipWithError(qPrintable(done.error().message));
    }
}

// The same rows written by the statements a careful engineer writes, each prepared once: the save reads the
// document's products in one statement and sets its 进价 and 生产日期 in one update; the approval reads the head with
// its line count and the lines with their products in one statement each, then posts every line and books the payable.
void BM_SaveAndApproveReceipt_BareSql(benchmark::State &state)
{
    BenchSet &set = benchCopy(purchaseSet());
    BareDb &db = *set.bare;
    const DocumentRecord draft = draftOf(purchaseSet());
    // Fixed date, operator number and operator name, bound as UTF-8 bytes in every statement.
    const QByteArray date = QByteArrayLiteral("2026-12-31"), by = QByteArrayLiteral("001"),
                     byName = QStringLiteral("张经理").toUtf8();
    BareStatement right = db.prepare(QStringLiteral("select 1 from 权限密码 where 工号=? and 采购进货开票='1'"));
    BareStatement approveRight = db.prepare(QStringLiteral("select 1 from 权限密码 where 工号=? and 审核单据='1'"));
    BareStatement taken = db.prepare(QStringLiteral("select 1 from 进货主 where 单号=?"));
    BareStatement supplier = db.prepare(QStringLiteral("select 1 from 供应商 where 编码=? and 公司名=?"));
    const QByteArray supplierCode = draft.head.partyCode.toUtf8(), supplierName = draft.head.partyName.toUtf8();
    // The IN list has one placeholder per draft line, so one read returns all 200 products. It is
    // bound with codes in line order.
    BareStatement products =
        db.prepare(QStringLiteral("select 编码,单位,大包装,小包装,进价,换算数,淘汰否 from 商品 where 编码 in (%1)")
                       .arg(placeholderList(draft.lines.size())));
    QVariantList codes;
    for (const DocumentLine &l : draft.lines)
        codes << l.productCode;
    BareStatement line = db.prepare(QStringLiteral(
        "insert into "
        "进货子(序号,单号,编码,条码,品名,单位,进价,入库仓库,数量,金额,新进,大单位,件数量,进率,件进价,原进价,"
        "颜色,保质期,条形码,生产日期) values(?,?,?,' ',?,?,?,?,?,round(?,2),0,?,?,1,?,?,'','','','')"));
    BareStatement productUpdate = db.prepare(QStringLiteral("update 商品 set 进价=?,生产日期=? where 编码=?"));
    BareStatement head = db.prepare(QStringLiteral(
        "insert into 进货主(单号,发票号,货位,备注,供应商,公司名,摘要,账户,本次付款,发票号码,附加说明,数量合计,金额合计,"
        "审核标志,日期,时间,操作员,预发生款) values(?,'','','',?,?,'','',0,'','',0,round(?,2),0,?,"
        "'12:00:00',?,0)"));
    BareStatement log = db.prepare(QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) "
                                                  "values(?,'12:00:00','本地计算机',?,?,'重要',?)"));
    BareStatement stored = db.prepare(
        QStringLiteral("select 日期,发票号,公司名,发票号码,账户,金额合计,本次付款,(select count(*) from 进货子 l where "
                       "l.单号=h.单号 and l.编码<>'') from 进货主 h where 单号=?"));
    BareStatement flag = db.prepare(QStringLiteral("update 进货主 set 审核标志=1,日期=? where 单号=? and 审核标志=0"));
    BareStatement lines =
        db.prepare(QStringLiteral("select l.编码,l.数量,l.金额,p.小包装,p.柜组,p.换算数 from 进货子 l join 商品 p on "
                                  "p.编码=l.编码 where l.单号=? order by l.序号"));
    BareStatement payableTaken =
        db.prepare(QStringLiteral("select 1 from 采购应付款表 where 处理单据=? or 应付款编码=?"));
    BareStatement payable = db.prepare(QStringLiteral(
        "insert into "
        "采购应付款表(订单号,处理单据,供应商,应付款编码,发生日期,付款日期,应付金额,去零头,已付金额,还欠进货款,"
        "录入日期,付清状态,发票号) values('',?,?,?,?,?,round(?,2),0,0,round(?,2),?,'未付清','')"));
    BareStockPosting posting(db, QStringLiteral("仓库01"));
    ServerCpu cpu(state, db);
    // Numbers run JBARE1, JBARE2 and so on. They stay unique across iterations of the same copy.
    int next = 0;
    for (auto _ : state) {
        const QByteArray number = QByteArrayLiteral("JBARE") + QByteArray::number(++next);
        db.begin();
        // Save checks: the right, that the number is unused, and that the supplier code and name
        // match as stored.
        if (!right.found(by) || taken.found(number) || !supplier.found(supplierCode, supplierName))
            qFatal("bare save refused");
        // the document's products in one read: pack size and price before the save
        QHash<QByteArray, std::pair<double, double>> packAndPrice;
        products.queryList(codes);
        while (products.next())
            packAndPrice.insert(products.bytes(0), {products.real(3), products.real(4)});
        double total = 0;
        int sequence = 0;
        for (const DocumentLine &l : draft.lines) {
            const QByteArray code = l.productCode.toUtf8();
            const auto found = packAndPrice.constFind(code);
            if (found == packAndPrice.constEnd()) qFatal("bare save: no product");
            // 箱 lines are converted by the pack size. With a pack of 24, 2 箱 at 48 is stored as 48
            // units at 2 each, while the amount stays 96.
            const double factor = l.enteredUnit == QStringLiteral("箱") ? found->first : 1;
            const double previous = found->second, amount = l.enteredQuantity * l.enteredPrice;
            total += amount;
            line.exec(++sequence, number, code, l.name, l.enteredUnit, l.enteredPrice / factor, l.location,
                      l.enteredQuantity * factor, amount, l.enteredUnit, l.enteredQuantity, l.enteredPrice, previous);
            // The product's 进价 becomes the per-unit price of the line just written. Later lines
            // for the same code overwrite it.
            productUpdate.exec(l.enteredPrice / factor, "1899-12-30", code);
        }
        // The head is written after the lines because its 金额合计 is the sum of the line amounts.
        head.exec(number, supplierCode, supplierName, total, date, byName);
        log.exec(date, byName, QByteArrayLiteral("新增进货单据,单号为:") + number, by);
        db.commit();

        db.begin();
        // Column 7 counts the lines with a non-empty product code. A receipt with none is refused
        // like a missing one.
        if (!approveRight.found(by) || !stored.query(number).next() || stored.integer(7) == 0)
            qFatal("bare approval refused");
        // Both values are read before reset, which releases the statement for the next iteration.
        const double amountTotal = stored.real(5);
        const QByteArray storedSupplier = stored.bytes(2);
        stored.reset();
        // The update only matches an unapproved head, so an affected-row count other than 1 means
        // the receipt was already approved or is gone.
        if (flag.exec(date, number) != 1) qFatal("bare approval: already approved");
        posting.checkTable();
        lines.query(number);
        // Posts each line with its code, quantity, amount, 小包装, 柜组 and 换算数, joined from 商品 in 序号
        // order.
        while (lines.next())
            posting.post(lines.text(0), lines.real(1), lines.real(2), lines.real(3), lines.string(4), lines.string(5),
                         date);
        // The payable code is YF plus the receipt number, for example YFJBARE3. A clash on either
        // the document or the code stops the run.
        const QByteArray code = QByteArrayLiteral("YF") + number;
        if (payableTaken.found(number, code)) qFatal("bare approval: payable exists");
        // The owed amount and the still-unpaid amount both start at the receipt total.
        payable.exec(number, storedSupplier, code, date, date, amountTotal, amountTotal, date);
        log.exec(date, byName, QByteArrayLiteral("审核进货单据,单号为:") + number, by);
        db.commit();
    }
}

// Covers March 2026, the one-month window both lookup benchmarks query.
LookupFilter marchFilter()
{
    LookupFilter f;
    f.dateFrom = QStringLiteral("2026-03-01");
    f.dateTo = QStringLiteral("2026-03-31");
    return f;
}

// The lookup's 执行查询 on one month: /0 the first screen it shows, /1 every row (scrolled to the end).
void BM_LookupMonth(benchmark::State &state)
{
    // The shared set is used without a copy because the lookup only reads. The statement is built
    // once, outside the loop, so only loading is timed.
    PurchaseSet &set = purchaseSet();
    inventory::DocumentEngine engine(*set.data);
    const SqlStatement s = *engine.lookupStatement(receiptKind(), marchFilter());
    ServerCpu cpu(state, *set.data);
    int rows = 0;
    for (auto _ : state) {
        // A fresh model each iteration, so nothing cached from the previous load is reused.
        SqlListModel model;
        model.setMoneyColumns({QStringLiteral("金额合计"), QStringLiteral("本次付款")});
        model.setFlagColumns({QStringLiteral("审核标志")});
        if (!model.load(*set.data, s.sql, s.values)) state.SkipWithError("load failed");
        if (state.range(0) == 1) model.fetchAll();
        rows = model.rowCount();
    }
    // Reports the row count of the last iteration as a counter, to compare with the bare run.
    state.counters["rows"] = rows;
}

void BM_LookupMonth_BareSql(benchmark::State &state)
{
    PurchaseSet &set = purchaseSet();
    inventory::DocumentEngine engine(*set.data);
    const SqlStatement s = *engine.lookupStatement(receiptKind(), marchFilter());
    const bool all = state.range(0) == 1;
    // Argument 0 limits the statement to its first 256 rows, standing for the first screen.
    // Argument 1 prepares it unlimited, matching fetchAll.
    BareStatement statement = all ? set.bare->prepare(s.sql) : set.bare->prepareFirstRows(s.sql, 256);
    ServerCpu cpu(state, *set.bare);
    int rows = 0;
    for (auto _ : state)
        rows = statement.queryList(s.values).keepRows(all ? INT_MAX : 256);
    state.counters["rows"] = rows;
}

// 首页 then 下页 through 50 unapproved receipts: the list of numbers, then each receipt's head and lines.
void BM_PageUnapproved(benchmark::State &state)
{
    // Reads the shared set only. The list of unapproved numbers is fetched again each iteration
    // before the first 50 receipts are loaded.
    PurchaseSet &set = purchaseSet();
    inventory::DocumentEngine engine(*set.data);
    ServerCpu cpu(state, *set.data);
    for (auto _ : state) {
        Result<QStringList> numbers = engine.unapprovedNumbers(receiptKind());
        if (!numbers) state.SkipWithError("list failed");
        // Stops at 50 or at the list's end, whichever comes first.
        for (int i = 0; i < 50 && i < numbers->size(); ++i)
            benchmark::DoNotOptimize(engine.load(receiptKind(), numbers->at(i)));
    }
}

void BM_PageUnapproved_BareSql(benchmark::State &state)
{
    PurchaseSet &set = purchaseSet();
    // The order by date, time and number fixes which 50 receipts are paged.
    BareStatement unapproved =
        set.bare->prepare(QStringLiteral("select 单号 from 进货主 where 审核标志=0 order by 日期,时间,单号"));
    BareStatement head = set.bare->prepare(QStringLiteral("select * from 进货主 where 单号=?"));
    BareStatement lines = set.bare->prepare(QStringLiteral("select * from 进货子 where 单号=? order by 序号"));
    ServerCpu cpu(state, *set.bare);
    for (auto _ : state) {
        QList<QByteArray> numbers;
        unapproved.query();
        while (unapproved.next())
            numbers << unapproved.bytes(0);
        for (int i = 0; i < 50 && i < numbers.size(); ++i) {
            // Head and lines are read per receipt with select *, taking every column as the
            // engine's load does.
            head.rows(numbers.at(i));
            lines.rows(numbers.at(i));
        }
    }
}

} // namespace

// Each iteration adds a receipt, so the count is fixed at 30 to bound how much the copy grows.
BENCHMARK(BM_SaveAndApproveReceipt)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SaveAndApproveReceipt_BareSql)->Unit(benchmark::kMillisecond)->Iterations(30);
// Arguments 0 and 1 select the first screen or every row, on both the engine and the bare
// statement.
BENCHMARK(BM_LookupMonth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupMonth_BareSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageUnapproved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageUnapproved_BareSql)->Unit(benchmark::kMillisecond);
