/*
 * Saves sales through the fixture's sales::saveSale wrapper and checks what lands in 销售主, 销售子,
 * 客户售价 and 日志. The tests cover lines stored in the smallest unit, refusals that leave the saved
 * version untouched, the stop on short stock, and rewriting a sale on edit. They also check what
 * engine.copy and engine.approve do with a saved sale, including one whose location is gone.
 */
#include "tests/sales/SaleFixture.h"

using SaleSave = SaleFixture;

namespace {
// Reads the 最近售价 recorded for a customer and product.
double lastPrice(TestDatabase &db, const QString &customer, const QString &code)
{
    return db.value("select 最近售价 from 客户售价 where 客户编码=? and 商品编码=?", {customer, code}).toDouble();
}
} // namespace

TEST_F(SaleSave, StoresLinesAndRecordsPricesPerSmallestUnit)
{
    // S4 is packed 12 to the 件, the factor that turns its 2 件 into 24 stored units.
    addProduct("S4", "啤酒", 4, "瓶", "件瓶", "1件*12瓶", "件", 12, "69004");
    // S8 carries 是 in its last argument, and the save drops its line.
    addProduct("S8", "旧货", 1, "个", "个", "1个", "个", 1, "69008", "是");
    // A recorded price of 9 for K01 and S1, which the save must overwrite.
    db.exec("insert into 客户售价(商品编码,客户编码,最近售价) values('S1','K01',9)");
    DocumentRecord record =
        saleDraft({line("S4", "件", 2, 60), line("S1", "个", 5, 0), line("S8", "个", 1, 7), line("S1", "个", 3, 2.5)});
    record.head.orderNumber = "GX1";
    Result<sales::SaleSaveOutcome> done = saveSale(record);
    ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
    const QString number = done->number;
    ASSERT_TRUE(number.startsWith("X20260305"));

    EXPECT_EQ(db.count("销售主",
                       "单号=? and 客户编码='K01' and 客户名称='东方超市' and 审核标志=0 and 业务员='王五' "
                       "and 结算标志='未付清' and 发票号='GX1' and 金额合计=127.5",
                       {number}),
              1);
    struct Expected {
        const char *name;
        int sequence;
        QString code, unit, enteredUnit;
        double quantity, amount, cost;
    };
    // Sequences run over the kept lines only, so the line after the dropped S8 line gets 3, and
    // each entered unit is kept in 大单位.
    const Expected lines[] = {
        {"big package: 2 件 of 12", 1, "S4", "个", "件", 24, 120, 4},
        {"gift line", 2, "S1", "个", "个", 5, 0, 2},
        {"retired product dropped; next line numbered on", 3, "S1", "个", "个", 3, 7.5, 2},
    };
    EXPECT_EQ(db.count("销售子", "单号=?", {number}), 3);
    for (const Expected &e : lines) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(db.count("销售子",
                           "单号=? and 序号=? and 编码=? and 单位=? and 大单位=? and 数量=? and 金额=? and 成本价=? "
                           "and 客户编码='K01'",
                           {number, e.sequence, e.code, e.unit, e.enteredUnit, e.quantity, e.amount, e.cost}),
                  1);
    }
    EXPECT_DOUBLE_EQ(lastPrice(db, "K01", "S4"), 5);   // 60 per 件 of 12
    EXPECT_DOUBLE_EQ(lastPrice(db, "K01", "S1"), 2.5); // updated; the gift line records nothing
    // Only S1 and S4 have a price row, so the S8 line records none.
    EXPECT_EQ(db.count("客户售价"), 2);
    EXPECT_EQ(db.count("日志", "操作内容=?", {"新增销售单据,单据号为:" + number}), 1);
    // An unapproved save writes no 库存3 row and no receivable.
    EXPECT_EQ(db.count("库存3"), 0);
    EXPECT_EQ(db.count("销售应收款表"), 0);
}

TEST_F(SaleSave, RefusalsWriteNothingAndKeepTheSavedVersion)
{
    addProduct("S8", "旧货", 1, "个", "个", "1个", "个", 1, "69008", "是");
    const QString number = savedSale({line("S1", "个", 5, 3)});
    const int logRows = db.count("日志");
    struct Case {
        const char *name;
        DocumentRecord record;
        SaveMode mode;
        bool allowZeroStock;
        QString message;
    };
    // The name differs from the one K01 carries, as if it had been edited after the customer was
    // chosen.
    DocumentRecord foreign = saleDraft({line("S1", "个", 1, 3)}, "K01", "西城商行");
    DocumentRecord noCustomer = saleDraft({line("S1", "个", 1, 3)}, "", "");
    // S8 is dropped and the second line is empty, so no line is valid.
    DocumentRecord allInvalid = saleDraft({line("S8", "个", 1, 3), line("", "", 0, 0)});
    // The edit cases reuse the saved number, so a refusal must leave the stored line of 5 in
    // place.
    DocumentRecord editInvalid = allInvalid;
    editInvalid.head.number = number;
    DocumentRecord editForeign = foreign;
    editForeign.head.number = number;
    const Case cases[] = {
        {"name edited after the choice", foreign, SaveMode::New, true, "请正确输入客户名称!"},
        {"no customer", noCustomer, SaveMode::New, true, "请正确输入客户名称!"},
        {"every line invalid", allInvalid, SaveMode::New, true, "单据中没有有效的商品,不能保存!"},
        {"edit with every line invalid", editInvalid, SaveMode::Change, true, "单据中没有有效的商品,不能保存!"},
        {"edit onto a foreign customer", editForeign, SaveMode::Change, true, "请正确输入客户名称!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result<sales::SaleSaveOutcome> done = saveSale(c.record, c.allowZeroStock, c.mode);
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, c.message);
        // After each refusal there is still one head, the line of 5, no new log row and the single
        // price row.
        EXPECT_EQ(db.count("销售主"), 1);
        EXPECT_EQ(db.count("销售子", "单号=? and 数量=5", {number}), 1);
        EXPECT_EQ(db.count("日志"), logRows);
        EXPECT_EQ(db.count("客户售价"), 1);
    }
}

TEST_F(SaleSave, ShortStockStopsTheSaveUnlessAllowed)
{
    // The two S1 lines together need 101 against the 100 in 一号库, and the shortage is reported at
    // the first of them, row 0.
    const DocumentRecord record = saleDraft({line("S1", "个", 60, 3), line("S1", "个", 41, 3)});
    Result<sales::SaleSaveOutcome> refused = saveSale(record, false);
    // A shortage is not an error: the result is ok, carries the shortage and no number, and
    // nothing is written.
    ASSERT_TRUE(refused.ok());
    ASSERT_TRUE(refused->shortage.has_value());
    EXPECT_EQ(refused->shortage->row, 0);
    EXPECT_TRUE(refused->number.isEmpty());
    EXPECT_EQ(db.count("销售主"), 0);
    EXPECT_EQ(db.count("日志"), 0);

    Result<sales::SaleSaveOutcome> allowed = saveSale(record, true);
    ASSERT_TRUE(allowed.ok());
    EXPECT_FALSE(allowed->shortage.has_value());
    EXPECT_EQ(db.count("销售子", "单号=?", {allowed->number}), 2);
}

TEST_F(SaleSave, EditRewritesUnderTheSameNumber)
{
    const QString number = savedSale({line("S1", "个", 5, 3), line("S3", "个", 10, 0.8)});
    clock.advance(600);
    DocumentRecord changed = saleDraft({line("S1", "个", 7, 3.2)});
    changed.head.number = number;
    // The time given in the head is what the edit stores.
    changed.head.time = "10:10:00";
    Result<sales::SaleSaveOutcome> done = saveSale(changed, true, SaveMode::Change);
    ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
    EXPECT_EQ(done->number, number);
    EXPECT_EQ(db.count("销售主", "单号=? and 时间='10:10:00'", {number}), 1);
    // The two old lines are replaced by the single new one.
    EXPECT_EQ(db.count("销售子", "单号=?", {number}), 1);
    // The S1 price row now holds the edited price of 3.2.
    EXPECT_DOUBLE_EQ(db.value("select 最近售价 from 客户售价 where 商品编码='S1'").toDouble(), 3.2);
    EXPECT_EQ(db.count("日志", "操作内容=?", {"修改销售单据,单据号为:" + number}), 1);
}

// A copy and a whole return of a sale carry 摘要 "复制销售单"; the copy's lines keep their production dates.
TEST_F(SaleSave, ACopyAndAWholeReturnOfASaleAreSummarisedAsCopiesAndKeepTheLinesDates)
{
    // Gives operator 001 the 销售退货开票 right before the copy into a return.
    db.exec("update 权限密码 set 销售退货开票='1' where 工号='001'");
    const QString number = savedSale({line("S1", "个", 2, 3)});
    // A production date on the stored line, which the copy must carry over.
    db.exec("update 销售子 set 生产日期='2025-12-01' where 单号=?", {number});
    ASSERT_TRUE(engine.approve(sale, number, by).ok());
    clock.advance(60);

    const Result<QString> copy = engine.copy(sale, number, sale, by);
    ASSERT_TRUE(copy.ok()) << copy.error().message.toStdString();
    EXPECT_EQ(db.value("select 摘要 from 销售主 where 单号=?", {*copy}).toString(), "复制销售单");
    EXPECT_EQ(db.value("select 生产日期 from 销售子 where 单号=?", {*copy}).toString(), "2025-12-01");

    const Result<QString> back = engine.copy(sale, number, documentKind(TDocumentKind::dkSalesReturn), by);
    ASSERT_TRUE(back.ok()) << back.error().message.toStdString();
    EXPECT_EQ(db.value("select 摘要 from 销售退货主 where 单号=?", {*back}).toString(), "复制销售单");
}

// A gift stored at its price with 金额 0 (as older demo sets hold it) is copied as the window stores a gift, at
// price 0: the copy and the whole return show the sale's total, and saving them as shown stores that total.
TEST_F(SaleSave, ACopyAndAWholeReturnOfAGiftStoredAtItsPriceStoreTheSalesTotal)
{
    db.exec("update 权限密码 set 销售退货开票='1' where 工号='001'");
    const QString number = savedSale({line("S1", "个", 10, 3), line("S3", "个", 3, 0.8)});
    // S3 keeps its price of 0.8 but gets amount 0, and the head total becomes 30 = 10 × 3.
    db.exec("update 销售子 set 金额=0 where 单号=? and 编码='S3'", {number});
    db.exec("update 销售主 set 金额合计=30 where 单号=?", {number});
    ASSERT_TRUE(engine.approve(sale, number, by).ok());
    for (const DocumentKindInfo *target : {&sale, &documentKind(TDocumentKind::dkSalesReturn)}) {
        SCOPED_TRACE(target->numberTable.toString().toStdString());
        clock.advance(60);
        const Result<QString> copy = engine.copy(sale, number, *target, by);
        ASSERT_TRUE(copy.ok()) << copy.error().message.toStdString();
        const QString lines = target->lineTable.toString();
        // In both targets S3 is copied at price 0 with amount 0, and S1 at 3 with amount 30.
        EXPECT_EQ(db.count(lines, "单号=? and 编码='S3' and 件售价=0 and 售价=0 and 金额=0", {*copy}), 1);
        EXPECT_EQ(db.count(lines, "单号=? and 编码='S1' and 件售价=3 and 金额=30", {*copy}), 1);
        const Result<DocumentRecord> shown = engine.load(*target, *copy);
        ASSERT_TRUE(shown.ok()) << shown.error().message.toStdString();
        // The loaded copy shows 30, and saving it unchanged must keep 30 in its head table.
        EXPECT_EQ(shown->head.amountTotal.toDouble(), 30);
        ASSERT_TRUE(engine.save(*target, *shown, SaveMode::Change, by).ok());
        EXPECT_DOUBLE_EQ(
            db.value(QStringLiteral("select 金额合计 from %1 where 单号=?").arg(target->numberTable), {*copy})
                .toDouble(),
            30);
    }
}

// A sale's line on a location whose stock table is gone names it as the sale's 出货仓库.
TEST_F(SaleSave, ALineOnADeletedLocationNamesItsOutgoingLocation)
{
    // The line is placed on 三号库, which has no stock table; the save goes through and only approval
    // refuses, naming that location.
    const QString number = savedSale({line("S1", "个", 2, 3, "三号库")});
    const Result<ApprovalOutcome> done = engine.approve(sale, number, by);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().message, "警告：下面的出货仓库--[三号库]已经被删除!");
}
