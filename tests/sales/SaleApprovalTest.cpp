/*
 * Drives the document engine's approval and reversal of sales against the fixture's database, then
 * reads the resulting rows back with plain queries. The cases cover stock and ledger per document
 * kind, a sale tied to a customer order with rounding and a guarded reversal, a zero-total sale, a
 * failure injected at the receivable insert, and a second approval from another connection. S1
 * starts with 100 in 一号库, as the later tests read it.
 */
#include "tests/sales/SaleFixture.h"

using SaleApproval = SaleFixture;

namespace {
// An open, unapproved customer order for K01. Approving a sale that names it must mark it
// finished, and reversing that sale must reopen it.
void addCustomerOrder(TestDatabase &db, const QString &number)
{
    db.exec("insert into 客户订单主(单号,客户编码,客户名称,审核标志,完成标志,日期) "
            "values(?,'K01','东方超市',0,'未完成','2026-03-01')",
            {number});
}
} // namespace

// The engine's cases per kind: what approving 5 个 of S1 (进价 2) at 3 each does.
TEST_F(SaleApproval, PostsStockAndLedgerPerKind)
{
    struct Case {
        const char *name;
        TDocumentKind kind;
        double stockChange, valueChange;
        const char *ledgerTable, *ledgerAmountColumn;
        double ledgerAmount;
    };
    // Both cases approve 5 at 3, so the ledger amount is 15. The sale takes stock value out at 进价
    // 2 (5 × 2 = 10), while the receipt adds value at its own amount of 15.
    const Case cases[] = {
        {"sale takes stock out at 进价, a receivable", TDocumentKind::dkSale, -5, -10, "销售应收款表", "应收款", 15},
        {"receipt adds stock at its amount, a payable", TDocumentKind::dkPurchaseReceipt, +5, +15, "采购应付款表",
         "应付金额", 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentKindInfo &kind = documentKind(c.kind);
        const double before = stockIn("一号库", "S1");
        const double valueBefore = stockIn("一号库", "S1", "金额");
        DocumentRecord record = saleDraft({line("S1", "个", 5, 3)});
        if (c.kind == TDocumentKind::dkPurchaseReceipt) record = draft({line("S1", "个", 5, 3)});
        record.head.number = engine.newNumber(kind);
        Result<QString> number = engine.save(kind, record, SaveMode::New, by);
        ASSERT_TRUE(number.ok()) << number.error().message.toStdString();
        // The clock shows a later day only while approving. The 库存3 check below still expects the
        // earlier day, so the movement row must not take the approval's moment.
        clock.set(QDateTime(QDate(2026, 3, 9), QTime(8, 0, 0)));
        Result<ApprovalOutcome> done = engine.approve(kind, *number, by);
        clock.set(QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0)));
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        EXPECT_TRUE(done->ledgerBooked);
        EXPECT_DOUBLE_EQ(stockIn("一号库", "S1") - before, c.stockChange);
        EXPECT_DOUBLE_EQ(stockIn("一号库", "S1", "金额") - valueBefore, c.valueChange);
        EXPECT_EQ(
            db.count("库存3", "编码='S1' and 数量=? and 金额=? and 日期='2026-03-05'", {c.stockChange, c.valueChange}),
            1);
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select %1 from %2 where 处理单据=?")
                                      .arg(QString::fromUtf8(c.ledgerAmountColumn), QString::fromUtf8(c.ledgerTable)),
                                  {*number})
                             .toDouble(),
                         c.ledgerAmount);
        // the combined stock text is that of the new quantity
        EXPECT_FALSE(db.value("select 组合库存 from 一号库 where 编码='S1'").toString().isEmpty());
        clock.advance(1);
    }
}

TEST_F(SaleApproval, ReceivableOrderAndReversal)
{
    addCustomerOrder(db, "GX1");
    // 96 for one 箱 of S3 plus 10 × 3 for S1 gives 126. Less the 去零头 of 6, the debt is 120.
    DocumentRecord record = saleDraft({line("S3", "箱", 1, 96), line("S1", "个", 10, 3)});
    record.head.orderNumber = "GX1";
    record.head.invoiceNumber = "FP7";
    record.head.rounding = Money::fromCents(600);
    Result<sales::SaleSaveOutcome> saved = saveSale(record);
    ASSERT_TRUE(saved.ok());
    const QString number = saved->number;
    ASSERT_TRUE(engine.approve(sale, number, by).ok());

    EXPECT_DOUBLE_EQ(stockIn("一号库", "S3"), 120);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S3", "金额"), -60); // 120 × 0.5 out of a row that held no value
    // The 120 units left read as 1箱, and the reversal below brings S3 back to 240.
    EXPECT_EQ(db.value("select 组合库存 from 一号库 where 编码='S3'").toString(), "1箱");
    EXPECT_EQ(db.count("销售应收款表",
                       "处理单据=? and 应收款=126 and 去零头=6 and 已收款=0 and 欠款=120 and "
                       "付清状态='未付清' and 客户名称='东方超市' and 订单号='GX1' and 发票号='FP7'",
                       {number}),
              1);
    EXPECT_EQ(db.count("客户订单主", "单号='GX1' and 审核标志=1 and 完成标志='已完成'"), 1);
    EXPECT_EQ(db.count("日志", "操作内容=?", {"审核销售单据,单据号为:" + number}), 1);

    // A receipt row that points at the sale blocks the reversal, and the receivable stays in
    // place.
    db.exec("insert into 销售收款表(客户名称,收款单编码,收款金额,处理单号) values('东方超市','SK1',5,?)", {number});
    Result<void> guarded = engine.reverse(sale, number, by);
    ASSERT_FALSE(guarded.ok());
    EXPECT_EQ(guarded.error().message, "对不起,此单据已经有对应的收款业务发生,不能反审单据,如果你一定要反审,\n"
                                       "请您先将此单据对应的收款单据删除后再反审!");
    EXPECT_EQ(db.count("销售应收款表"), 1);
    const Result<void> asked = engine.reverseRefusal(sale, number); // the same refusal, read before asking
    ASSERT_FALSE(asked.ok());
    EXPECT_EQ(asked.error().message, guarded.error().message);

    db.exec("delete from 销售收款表");
    // With the receipt gone, the same check passes and the reversal restores both stocks and the
    // order.
    EXPECT_TRUE(engine.reverseRefusal(sale, number).ok());
    ASSERT_TRUE(engine.reverse(sale, number, by).ok());
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S3"), 240);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 100);
    EXPECT_EQ(db.count("销售应收款表"), 0);
    EXPECT_EQ(db.count("客户订单主", "单号='GX1' and 审核标志=0 and 完成标志='未完成'"), 1);
    // A count of 4 for two lines means the reversal writes its own movement rows next to the
    // approval's.
    EXPECT_EQ(db.count("库存3"), 4);
}

TEST_F(SaleApproval, ZeroTotalBooksNoReceivable)
{
    // A price of 0 makes the total 0, so no receivable is booked and ledgerBooked is false. The 5
    // units still leave stock, taking it from 100 to 95.
    const QString number = savedSale({line("S1", "个", 5, 0)});
    Result<ApprovalOutcome> done = engine.approve(sale, number, by);
    ASSERT_TRUE(done.ok());
    EXPECT_FALSE(done->ledgerBooked);
    EXPECT_EQ(db.count("销售应收款表"), 0);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 95);
}

TEST_F(SaleApproval, FailureAtTheReceivableLeavesNothing)
{
    addCustomerOrder(db, "GX1");
    DocumentRecord record = saleDraft({line("S1", "个", 5, 3)});
    record.head.orderNumber = "GX1";
    const QString number = saveSale(record)->number;
    const int logRows = db.count("日志");
    // A temporary trigger aborts the insert into 销售应收款表. Every check after it expects the whole
    // approval rolled back, log rows included.
    db.exec("create temp trigger fail_step before insert on 销售应收款表 begin select raise(abort,'injected'); end");
    ASSERT_FALSE(engine.approve(sale, number, by).ok());
    EXPECT_EQ(db.count("销售主", "审核标志=0"), 1);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 100);
    EXPECT_DOUBLE_EQ(total("S1"), 100);
    EXPECT_EQ(db.count("库存3"), 0);
    EXPECT_EQ(db.count("客户订单主", "审核标志=0 and 完成标志='未完成'"), 1);
    EXPECT_EQ(db.count("日志"), logRows);
}

TEST_F(SaleApproval, SecondApprovalFromAnotherConnectionPostsNothing)
{
    const QString number = savedSale({line("S1", "个", 5, 3)});
    // A second connection to the same source, with its own engine, approves after the first one
    // has. It must be refused and post nothing more, so stock is taken only once (100 to 95) and
    // one receivable exists.
    Tdata other;
    ASSERT_TRUE(other.open(db.source()).ok());
    inventory::DocumentEngine otherEngine(other);
    ASSERT_TRUE(engine.approve(sale, number, by).ok());
    Result<ApprovalOutcome> again = otherEngine.approve(sale, number, by);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().kind, ErrorKind::Refused);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 95);
    EXPECT_EQ(db.count("销售应收款表"), 1);
}
