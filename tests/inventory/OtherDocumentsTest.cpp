/*
 * Exercises the engine's save, approve, reverse and remove for other issues and receipts, without
 * windows. savedAs saves a draft under a fresh number with no party, and head reads one head
 * column by number. The tests compare location and total stock, 库存3 movement rows, combined stock
 * text and log rows, and check that no payable or receivable rows appear. The clock is moved for
 * approval and reversal and set back to 2026-03-05 10:00 at the end of each case.
 */
#include "tests/support/DocumentFixture.h"

#include "foundation/logic/database/Tdata.h"
#include "inventory/logic/StockTables.h"

namespace {

// Other issues and receipts on the purchase-receipt fixture: S1 个 (进价 4.5 here), S3 箱/盒/个 (进价 0.5).
class OtherDocuments : public DocumentFixture {
  protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        db.exec("update 权限密码 set 其它出库开票='1',其它入库开票='1' where 工号='001'");
        // S1's 进价 of 4.5 is the value at which issues move its stock.
        db.exec("update 商品 set 进价=4.5 where 编码='S1'");
    }
    QString savedAs(const DocumentKindInfo &kind, const QList<DocumentLine> &lines, const QString &summary = {})
    {
        DocumentRecord r = draft(lines);
        r.head.number = engine.newNumber(kind);
        // With the party cleared, the checks can expect empty customer and supplier columns.
        r.head.partyCode.clear();
        r.head.partyName.clear();
        r.head.summary = summary;
        Result<QString> number = engine.save(kind, r, SaveMode::New, by);
        // A helper that returns a value cannot use ASSERT. A failed save is reported here and
        // returns an empty number.
        EXPECT_TRUE(number.ok()) << (number ? QString() : number.error().message).toStdString();
        return number.valueOr(QString());
    }
    QVariant head(const DocumentKindInfo &kind, const QString &column, const QString &number)
    {
        // The column and table names are put into the SQL text, while the number is bound as a
        // parameter.
        return db.value(QStringLiteral("select %1 from %2 where 单号=?").arg(column, kind.numberTable.toString()),
                        {number});
    }
    const DocumentKindInfo &out = documentKind(TDocumentKind::dkOtherOut);
    const DocumentKindInfo &in = documentKind(TDocumentKind::dkOtherIn);
};

TEST_F(OtherDocuments, ApprovalAndReversalMoveStockAtTheirValues)
{
    struct Case {
        const char *name;
        TDocumentKind kind;
        DocumentLine line;
        double quantity; // moved into the location (negative: out)
        double amount;
        const char *combined; // of the new quantity ("": as the landed text gives it, the same in both)
    };
    // An issue moves at 进价, not its typed price: −3 × 4.5 = −13.5. Two 箱 of S3 are 240 个 at 0.5,
    // so −120. A receipt moves at its own amount: 10 × 5 = 50, and 2 箱 at 24 is 48 for 240 个.
    const Case cases[] = {
        {"issue priced 0 moves at 进价", TDocumentKind::dkOtherOut, line("S1", "个", 3, 0), -3, -13.5, ""},
        {"issue priced 100 moves the same", TDocumentKind::dkOtherOut, line("S1", "个", 3, 100), -3, -13.5, ""},
        {"issue in the big package", TDocumentKind::dkOtherOut, line("S3", "箱", 2, 9), -240, -120, "-2箱"},
        {"receipt at its own amount", TDocumentKind::dkOtherIn, line("S1", "个", 10, 5), 10, 50, ""},
        {"receipt in the big package", TDocumentKind::dkOtherIn, line("S3", "箱", 2, 24), 240, 48, "2箱"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentKindInfo &kind = documentKind(c.kind);
        const QString code = c.line.productCode;
        const QString number = savedAs(kind, {c.line});
        // Approving on 03-09 shows that the head's date becomes the approval day.
        clock.set(QDateTime(QDate(2026, 3, 9), QTime(8, 0, 0)));
        Result<ApprovalOutcome> done = engine.approve(kind, number, by);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        EXPECT_FALSE(done->ledgerBooked);
        EXPECT_DOUBLE_EQ(stockIn("一号库", code), c.quantity); // an issue may take stock below zero
        EXPECT_DOUBLE_EQ(stockIn("一号库", code, "金额"), c.amount);
        EXPECT_DOUBLE_EQ(total(code), c.quantity);
        EXPECT_DOUBLE_EQ(total(code, "金额"), c.amount);
        const QString combined = db.value("select 组合库存 from 一号库 where 编码=?", {code}).toString();
        // The location's combined text must match CombinedStockText for the new quantity, and a
        // given literal must match too.
        EXPECT_EQ(combined, *CombinedStockText(db.data(), code, c.quantity));
        if (*c.combined) {
            EXPECT_EQ(combined, c.combined);
        }
        EXPECT_EQ(db.value("select 组合库存 from 库存 where 编码=?", {code}).toString(), combined);
        // The movement row carries 2026-03-05, while the head's 日期 takes the approval day.
        EXPECT_EQ(db.count("库存3", "编码=? and 货位='一号库' and 数量=? and 金额=? and 日期='2026-03-05'",
                           {code, c.quantity, c.amount}),
                  1);
        EXPECT_EQ(head(kind, "日期", number).toString(), "2026-03-09");
        EXPECT_EQ(db.count("日志", "操作内容=?", {"审核" + kind.logNoun.toString() + ",单据号为:" + number}), 1);

        clock.set(QDateTime(QDate(2026, 3, 10), QTime(8, 0, 0)));
        // Reversing on 03-10 adds an opposite movement row and brings stock and value back to 0.
        ASSERT_TRUE(engine.reverse(kind, number, by).ok());
        EXPECT_DOUBLE_EQ(stockIn("一号库", code), 0);
        EXPECT_DOUBLE_EQ(total(code, "金额"), 0);
        EXPECT_EQ(db.count("库存3", "编码=? and 数量=? and 金额=?", {code, -c.quantity, -c.amount}), 1);
        EXPECT_EQ(head(kind, "日期", number).toString(), "2026-03-09"); // reversal keeps the date
        EXPECT_EQ(db.count("采购应付款表") + db.count("销售应收款表"), 0);
        // Clearing the movements keeps the next case's counts of 1 exact.
        db.exec("delete from 库存3");
        clock.set(QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0)));
    }
}

TEST_F(OtherDocuments, MissingTableIsRefusedAndAMissingRowIsAdded)
{
    for (const DocumentKindInfo *kind : {&out, &in}) {
        SCOPED_TRACE(kind->prefix.toString().toStdString());
        // The second line's location 三号库 has no table, as the refusal shows. The message names it
        // as 出货仓库 for issues and 存放仓库 for receipts.
        const QString lost = savedAs(*kind, {line("S1", "个", 1, 1), line("S1", "个", 5, 2, "三号库")});
        Result<ApprovalOutcome> refused = engine.approve(*kind, lost, by);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message, kind == &out ? "警告：下面的出货仓库--[三号库]已经被删除!"
                                                        : "警告：下面的存放仓库--[三号库]已经被删除!");
        // Nothing is approved or moved, not even the valid line in 一号库.
        EXPECT_EQ(head(*kind, "审核标志", lost).toInt(), 0);
        EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 0);
        EXPECT_DOUBLE_EQ(total("S1"), 0);
    }
    addProduct("S9", "新品", 3, "个", "个", "1个", "个", 1, "6900000000097");
    // S9 has no 一号库 row before approval. Approval adds one: −4 at 进价 3 is −12.
    ASSERT_EQ(db.count("一号库", "编码='S9'"), 0);
    const QString number = savedAs(out, {line("S9", "个", 4, 0)});
    ASSERT_TRUE(engine.approve(out, number, by).ok());
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S9"), -4);
    EXPECT_DOUBLE_EQ(total("S9", "金额"), -12);
}

TEST_F(OtherDocuments, SecondApprovalFromAnotherConnectionPostsNothing)
{
    const QString number = savedAs(in, {line("S1", "个", 5, 2)});
    // A second connection to the same database with its own engine.
    Tdata other;
    ASSERT_TRUE(other.open(db.source()).ok());
    inventory::DocumentEngine otherEngine(other);
    ASSERT_TRUE(engine.approve(in, number, by).ok());
    // The repeated approval is refused and posts nothing: the total stays 5 and there is one
    // movement row.
    Result<ApprovalOutcome> again = otherEngine.approve(in, number, by);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().kind, ErrorKind::Refused);
    EXPECT_DOUBLE_EQ(total("S1"), 5);
    EXPECT_EQ(db.count("库存3"), 1);
}

TEST_F(OtherDocuments, SavedIssueKeepsItsConstants)
{
    addProduct("S4", "纸箱", 1.25, "件", "件", "1件", "件", 1, "6900000000042");
    const QString number = savedAs(out, {line("S4", "件", 2, 7), line("S1", "个", 1, 3)}, "破损");
    // An issue's 数量合计 stays 0, while 金额合计 is 2 × 7 + 1 × 3 = 17.
    EXPECT_EQ(head(out, "数量合计", number).toDouble(), 0);
    EXPECT_EQ(head(out, "摘要", number).toString(), "破损");
    EXPECT_EQ(head(out, "客户编码", number).toString(), "");
    EXPECT_EQ(head(out, "客户名称", number).toString(), "");
    EXPECT_DOUBLE_EQ(head(out, "金额合计", number).toDouble(), 17);
    // The typed price goes into 件售价, with 售价 and 原售价 0, cost from 进价 1.25, and amount 2 × 7 = 14.
    EXPECT_EQ(db.count("其它出库子",
                       "单号=? and 编码='S4' and 单位='个' and 大单位='件' and 售价=0 and 原售价=0 "
                       "and 成本价=1.25 and 件售价=7 and 金额=14 and 客户编码=''",
                       {number}),
              1);
    EXPECT_EQ(db.count("其它出库子", "单号=? and 编码='S1' and 单位='个' and 成本价=4.5", {number}), 1);
    EXPECT_EQ(db.count("日志", "操作内容=?", {"新增其它出库单据,单据号为:" + number}), 1);

    // Removal deletes the head and line rows and logs the deletion.
    ASSERT_TRUE(engine.remove(out, number, by).ok());
    EXPECT_EQ(db.count("其它出库主") + db.count("其它出库子"), 0);
    EXPECT_EQ(db.count("日志", "操作内容=?", {"删除其它出库单据,单据号为:" + number}), 1);
}

TEST_F(OtherDocuments, SavedReceiptPricesPerSmallestUnitAndLeavesTheProduct)
{
    const QString number = savedAs(in, {line("S3", "箱", 2, 24)}, "其它");
    // The receipt's 2 箱 are 240 个, and 48 spread over 240 gives 进价 0.2 per 个. The typed 2 and 24
    // are kept as 件数量 and 件进价.
    EXPECT_EQ(db.count("其它入库子",
                       "单号=? and 数量=240 and 进价=0.2 and 件数量=2 and cast(件进价 as real)=24 "
                       "and 金额=48 and 大单位='箱' and 单位='' and 条码=' ' and cast(原进价 as real)=0",
                       {number}),
              1);
    // The product's own 进价 is left at 0.5.
    EXPECT_DOUBLE_EQ(db.value("select 进价 from 商品 where 编码='S3'").toDouble(), 0.5);
    EXPECT_EQ(head(in, "供应商", number).toString(), "");
    EXPECT_EQ(head(in, "摘要", number).toString(), "其它");
    EXPECT_EQ(head(in, "审核标志", number).toInt(), 0);
}

} // namespace
