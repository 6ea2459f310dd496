/*
 * Tests the customer return (dkSalesReturn) through the engine alone, with no windows. SetUp sets
 * 销售退货开票 for 工号 001. savedReturn turns saleDraft lines into a new return with a fresh number and
 * an optional rounding. receivable reads one column of the 销售应收款表 row whose 处理单据 is the return.
 * The tests approve a return and measure stock, 库存3 rows, the receivable and the log, then reverse
 * it and check what is undone. They also check that a missing stock table or a receipt naming the
 * return stops the engine with nothing changed.
 */
#include "tests/sales/SaleFixture.h"

// The customer return through the engine: goods back into stock at 进价, a negative receivable, the receipt
// guard on reversal; per case what one approval and its reversal move.
class SalesReturn : public SaleFixture {
  protected:
    void SetUp() override
    {
        SaleFixture::SetUp();
        db.exec("update 权限密码 set 销售退货开票='1' where 工号='001'");
    }
    QString savedReturn(const QList<DocumentLine> &lines, double rounding = 0)
    {
        DocumentRecord r = saleDraft(lines);
        r.head.number = engine.newNumber(returns);
        // The rounding is a plain double turned into Money. The default 0 means no 去零头.
        r.head.rounding = Money::fromDouble(rounding);
        Result<QString> number = engine.save(returns, r, SaveMode::New, by);
        EXPECT_TRUE(number.ok()) << (number ? QString() : number.error().message).toStdString();
        return number.valueOr(QString());
    }
    double receivable(const QString &number, const char *column)
    {
        return db
            .value(QStringLiteral("select %1 from 销售应收款表 where 处理单据=?").arg(QString::fromUtf8(column)),
                   {number})
            .toDouble();
    }

    const DocumentKindInfo &returns = documentKind(TDocumentKind::dkSalesReturn);
};

TEST_F(SalesReturn, ApprovalAndReversalPerCase)
{
    struct Case {
        const char *name;
        DocumentLine line;
        double stockChange, valueChange; // 一号库 (and 库存)
        int moves;                       // 库存3 rows of the approval
        bool booked;
        double owed; // 应收款 of the booked row
    };
    // Worked numbers: 2 箱 at 96 make -192 owed, and +240 个 worth 120 means 0.5 per 个. Location "0"
    // at 5×3 owes -15 and moves no stock. A price of 0 books no receivable, but 5 个 still come in
    // worth 10.
    const Case cases[] = {
        {"big package: 2 箱 post 240 个 at 进价", line("S3", "箱", 2, 96), 240, 120, 1, true, -192},
        {"location 0 posts no stock", line("S1", "个", 5, 3, "0"), 0, 0, 0, true, -15},
        {"total 0 books no receivable", line("S1", "个", 5, 0), 5, 10, 1, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double before = stockIn("一号库", c.line.productCode);
        const double valueBefore = stockIn("一号库", c.line.productCode, "金额");
        const double totalBefore = total(c.line.productCode);
        // Earlier cases leave stock and 库存3 rows behind, so every case is measured as a change
        // from these values.
        const int movesBefore = db.count("库存3");
        const QString number = savedReturn({c.line});
        // The return's line rows keep the entered unit and carry the head's customer code.
        EXPECT_EQ(db.value("select 单位 from 销售退货子 where 单号=?", {number}).toString(), c.line.enteredUnit);
        EXPECT_EQ(db.value("select 客户编码 from 销售退货子 where 单号=?", {number}).toString(), "K01");

        Result<ApprovalOutcome> done = engine.approve(returns, number, by);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        EXPECT_EQ(done->ledgerBooked, c.booked);
        EXPECT_DOUBLE_EQ(stockIn("一号库", c.line.productCode) - before, c.stockChange);
        EXPECT_DOUBLE_EQ(stockIn("一号库", c.line.productCode, "金额") - valueBefore, c.valueChange);
        EXPECT_DOUBLE_EQ(total(c.line.productCode) - totalBefore, c.stockChange);
        EXPECT_EQ(db.count("库存3") - movesBefore, c.moves);
        EXPECT_EQ(db.count("销售应收款表", "处理单据=?", {number}), c.booked ? 1 : 0);
        if (c.booked) {
            EXPECT_DOUBLE_EQ(receivable(number, "应收款"), c.owed);
            EXPECT_DOUBLE_EQ(receivable(number, "欠款"), c.owed);
            EXPECT_DOUBLE_EQ(receivable(number, "已收款"), 0);
        }
        EXPECT_EQ(db.count("日志", "操作内容=?", {"审核客户退货单据,单据号为:" + number}), 1);

        // Reversal restores stock and total and deletes the receivable row. It adds as many 库存3
        // rows again as the approval did, so those moves are countered rather than removed.
        ASSERT_TRUE(engine.reverse(returns, number, by).ok());
        EXPECT_DOUBLE_EQ(stockIn("一号库", c.line.productCode), before);
        EXPECT_DOUBLE_EQ(total(c.line.productCode), totalBefore);
        EXPECT_EQ(db.count("销售应收款表", "处理单据=?", {number}), 0);
        EXPECT_EQ(db.count("库存3") - movesBefore, 2 * c.moves);
        EXPECT_EQ(db.value("select 审核标志 from 销售退货主 where 单号=?", {number}).toInt(), 0);
        clock.advance(1);
    }
}

TEST_F(SalesReturn, ALocationWithoutStockTableRefusesTheApprovalAndPostsNothing)
{
    // The second line's 三号库 has no stock table. The approval must fail on it even though the first
    // line is valid.
    const QString number = savedReturn({line("S1", "个", 5, 3), line("S1", "个", 2, 3, "三号库")});
    Result<ApprovalOutcome> done = engine.approve(returns, number, by);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().message, "警告：下面的出货仓库--[三号库]已经被删除!");
    // Stock is 100 in 一号库 before the approval. This and every check below show that nothing at all
    // was posted.
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 100);
    EXPECT_DOUBLE_EQ(total("S1"), 100);
    EXPECT_EQ(db.count("库存3"), 0);
    EXPECT_EQ(db.count("销售应收款表"), 0);
    EXPECT_EQ(db.value("select 审核标志 from 销售退货主 where 单号=?", {number}).toInt(), 0);
}

TEST_F(SalesReturn, AReceiptNamingTheReturnGuardsItsReversal)
{
    const QString number = savedReturn({line("S1", "个", 5, 3)});
    ASSERT_TRUE(engine.approve(returns, number, by).ok());
    // The receipt's 处理单号 is the return's number. That link, not its amount, is what the reversal
    // guard finds.
    db.exec("insert into 销售收款表(客户名称,收款单编码,收款金额,处理单号) values('东方超市','SK1',-15,?)", {number});
    Result<void> guarded = engine.reverse(returns, number, by);
    ASSERT_FALSE(guarded.ok());
    EXPECT_TRUE(guarded.error().message.startsWith("对不起,此单据已经有对应的收款业务发生,不能反审单据"));
    // The failed reversal leaves the approval's effects in place, stock included at 100 + 5 = 105.
    EXPECT_EQ(db.count("销售应收款表", "处理单据=?", {number}), 1);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 105);
}

TEST_F(SalesReturn, ARoundingIsBookedAsNumbers)
{
    // 去零头 5 off a total of 15: the receivable's amounts are numbers, never text that could read "--10"
    const QString number = savedReturn({line("S1", "个", 5, 3)}, 5);
    ASSERT_TRUE(engine.approve(returns, number, by).ok());
    // 应收款 is -(5×3) = -15, and 去零头 -5 gives 欠款 -15 - (-5) = -10.
    EXPECT_DOUBLE_EQ(receivable(number, "应收款"), -15);
    EXPECT_DOUBLE_EQ(receivable(number, "去零头"), -5);
    EXPECT_DOUBLE_EQ(receivable(number, "欠款"), -10);
    // A booked return with money still owed counts as 未付清.
    EXPECT_EQ(db.count("销售应收款表", "处理单据=? and 付清状态='未付清'", {number}), 1);
}
