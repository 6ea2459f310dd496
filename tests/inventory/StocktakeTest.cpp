/*
 * Tests stocktake sheets through StockDocumentFixture: what save refuses, the gain or loss and
 * book figure shown when a sheet is loaded, and what approval and reversal do. Approval replaces a
 * counted product's stock at the sheet's location, while stock at other locations and products not
 * on the sheet keep their figures. The tests read 盘点主 and 盘点子 for the sheet, the location tables
 * and 库存 for stock, 库存3 for the stock rows and 盘点前库存 for what approval kept. The last tests cover
 * failure paths: a dropped location table, a second connection approving again, and a save retried
 * after its commit failed.
 */
#include "tests/support/LostCommit.h"
#include "tests/support/StockDocumentFixture.h"

#include "foundation/logic/database/Tdata.h"
#include "inventory/logic/StockPosting.h"

using Stocktake = StockDocumentFixture;

// B12 counts 12 个 to the 箱 here. Two boxes are 24 against a book of 30, so the loss is -6. Two
// boxes and five are 29, so both of B12's lines show -1. With no row at the location the book is 0
// and 24 is a gain.
TEST_F(Stocktake, GainOrLossIsTheProductsCountedTotalAgainstTheBook)
{
    struct Case {
        const char *name;
        QList<DocumentLine> lines;
        bool bookRow;
        QStringList gainLoss;
        QString book;
    };
    const Case cases[] = {
        {"two boxes", {line("B12", "箱", 2, 0)}, true, {"-6个"}, "30个"},
        {"two boxes and five", {line("B12", "箱", 2, 0), line("B12", "个", 5, 0)}, true, {"-1个", "-1个"}, "30个"},
        {"nothing counted", {line("B12", "个", 0, 0)}, true, {"-30个"}, "30个"},
        {"no row at the location", {line("B12", "箱", 2, 0)}, false, {"24个"}, "0个"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resets B12's book row before each case, so the cases do not depend on each other.
        db.exec("delete from 一号库 where 编码='B12'");
        if (c.bookRow) db.exec("insert into 一号库(货位,编码,数量,金额) values('一号库','B12',30,45)");
        const QString number = savedSheet("一号库", c.lines);
        Result<DocumentRecord> loaded = sheets.load(stocktake, number);
        ASSERT_TRUE(loaded.ok());
        ASSERT_EQ(loaded->lines.size(), c.gainLoss.size());
        for (int i = 0; i < c.gainLoss.size(); ++i) {
            EXPECT_EQ(loaded->lines.at(i).gainLoss, c.gainLoss.at(i));
            EXPECT_EQ(loaded->lines.at(i).bookQuantity, c.book);
        }
    }
    // the count's value: 2 boxes at 18.00 a box
    EXPECT_EQ(db.count("盘点子", "单位='箱' and 进价=18 and 金额=36 and 盘存数量='2'"), 3);
}

// S3 is retired and NOPE is unknown, so both lines are dropped. The sheet is still stored with
// zero totals and one line with an empty code, and approving it is refused.
TEST_F(Stocktake, SheetOfOnlyInvalidLinesIsKeptWithOneEmptyLine)
{
    db.exec("update 商品 set 淘汰否='是' where 编码='S3'");
    const QString number = savedSheet("一号库", {line("S3", "个", 4, 0), line("NOPE", "个", 1, 0)});
    EXPECT_EQ(db.count("盘点主", "单号=? and 盘点金额=0 and 盘点数量=0 and 审核日期='2026-03-05'", {number}), 1);
    EXPECT_EQ(db.count("盘点子", "单号=? and 编码=''", {number}), 1);
    Result<ApprovalOutcome> approved = sheets.approve(stocktake, number, keeper);
    ASSERT_FALSE(approved.ok());
    EXPECT_EQ(approved.error().message, "没有记录可审核!");
}

TEST_F(Stocktake, SaveRefusesAMissingOrUnknownLocationAnUndefinedUnitAndAForeignNumber)
{
    // Both an empty location and 三号库 are refused.
    for (const char *location : {"", "三号库"}) {
        SCOPED_TRACE(location);
        EXPECT_FALSE(sheets.save(stocktake, sheet(location, {line("S1", "个", 1, 0)}), SaveMode::New, keeper).ok());
    }
    // 箱 is refused as a unit for S1, and the next save is refused for clerk.
    EXPECT_FALSE(sheets.save(stocktake, sheet("一号库", {line("S1", "箱", 1, 0)}), SaveMode::New, keeper).ok());
    EXPECT_FALSE(sheets.save(stocktake, sheet("一号库", {line("S1", "个", 1, 0)}), SaveMode::New, clerk).ok());
    DocumentRecord foreign = sheet("一号库", {line("S1", "个", 1, 0)});
    // A 20000-character number that the engine did not give out is refused.
    foreign.head.number = QString(20000, QLatin1Char('P'));
    EXPECT_FALSE(sheets.save(stocktake, foreign, SaveMode::New, keeper).ok());
    EXPECT_EQ(db.count("盘点主"), 0);
}

// S1 is worth 2 a unit, since 4 units carry 8. Counting 10 in 一号库 makes its value 20, and the
// total becomes 10 + 3 from 二号库 = 13. M is worth 2 a unit from its product row, so 6 counted carry
// 12.
TEST_F(Stocktake, ApprovalReplacesTheCountedStockAndRebuildsTheTotal)
{
    stock("一号库", "S1", 4, 8);
    stock("二号库", "S1", 3, 6);
    stock("一号库", "S3", 7, 3.5);
    stock("一号库", "B12", 40, 60);
    db.exec("update 商品 set 进价=1 where 编码='S3'");
    addProduct("OFF", "不在单上", 1, "个", "个", "1个", "个", 1, "6900000000999");
    db.exec("insert into 一号库(货位,编码,数量,金额) values('一号库','OFF',0,0)");
    stock("一号库", "OFF", 9, 9);
    addProduct("M", "缺行", 2, "个", "个", "1个", "个", 1, "6900000000888");
    db.exec("insert into 一号库(货位,编码,数量,金额) values('一号库','M',0,0)");
    const QString number =
        savedSheet("一号库", {line("S1", "个", 10, 0), line("B12", "箱", 2, 0), line("B12", "个", 5, 0),
                              line("S3", "个", 0, 0), line("M", "个", 6, 0)});
    clock.set(QDateTime(QDate(2026, 3, 9), QTime(9, 0, 0)));
    Result<ApprovalOutcome> done = sheets.approve(stocktake, number, keeper);
    ASSERT_TRUE(done.ok()) << done.error().message.toStdString();

    EXPECT_EQ(db.count("盘点主", "单号=? and 审核标志=1 and 审核日期='2026-03-09'", {number}), 1);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 10);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1", "金额"), 20);
    EXPECT_DOUBLE_EQ(total("S1"), 13);
    EXPECT_EQ(db.count("库存3", "编码='S1' and 货位='一号库'"), 1);
    EXPECT_EQ(db.count("库存3", "编码='S1' and 货位='一号库' and 数量=10 and 日期='2026-03-05'"), 1);
    EXPECT_EQ(db.count("库存3", "编码='S1' and 货位='二号库'"), 1);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "B12"), 29);
    // B12's old row is replaced by one row per line: 24 from the boxes and 5 single units.
    EXPECT_EQ(db.count("库存3", "编码='B12' and 货位='一号库' and 数量 in (24,5)"), 2);
    EXPECT_EQ(db.count("库存3", "编码='B12'"), 2);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S3"), 0);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S3", "金额"), 0);
    EXPECT_EQ(db.count("库存3", "编码='S3' and 数量=0"), 1);
    EXPECT_DOUBLE_EQ(total("S3"), 0);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "OFF"), 9);
    EXPECT_EQ(db.count("库存3", "编码='OFF'"), 1);
    // M has no row in 二号库's table: it counts 0 there
    EXPECT_DOUBLE_EQ(total("M"), 6);
    EXPECT_DOUBLE_EQ(total("M", "金额"), 12);
    EXPECT_EQ(db.count("日志", "操作内容=?", {"审核盘点单据,单据号为:" + number}), 1);
}

// After the count set S1 to 10, an issue of 2 leaves 8. Reversal brings back the 4 from before the
// count minus those 2, which is 2 worth 4, and the total becomes 2 + 3 = 5. The -2 row stays, and
// both 盘点前 tables are emptied.
TEST_F(Stocktake, ReversalKeepsLaterPostingsAndTheSheetCanBeApprovedAgain)
{
    stock("一号库", "S1", 4, 8);
    stock("二号库", "S1", 3, 6);
    const QString number = savedSheet("一号库", {line("S1", "个", 10, 0)});
    ASSERT_TRUE(sheets.approve(stocktake, number, keeper).ok());
    // an other issue of 2 after the count
    ASSERT_TRUE(PostStockLine(db.data(), {"一号库", "S1", 2, Money::fromCents(400), "2026-03-06"}, -1).ok());
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 8);

    Result<void> back = sheets.reverse(stocktake, number, keeper);
    ASSERT_TRUE(back.ok()) << back.error().message.toStdString();
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 2);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1", "金额"), 4);
    EXPECT_DOUBLE_EQ(total("S1"), 5);
    EXPECT_DOUBLE_EQ(db.value("select sum(数量) from 库存3 where 编码='S1' and 货位='一号库'").toDouble(), 2);
    EXPECT_EQ(db.count("库存3", "编码='S1' and 数量=-2"), 1);
    EXPECT_EQ(db.count("盘点前库存"), 0);
    EXPECT_EQ(db.count("盘点前库存3"), 0);

    // The same sheet can be approved again after reversal, and S1 goes back to 10.
    ASSERT_TRUE(sheets.approve(stocktake, number, keeper).ok());
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 10);
    EXPECT_DOUBLE_EQ(total("S1"), 13);
}

// Dropping the location table makes approval fail. The flag, the single 库存3 row and the total of 4
// are all unchanged.
TEST_F(Stocktake, MissingLocationTableRefusesBeforeAnythingIsWritten)
{
    stock("一号库", "S1", 4, 8);
    const QString number = savedSheet("一号库", {line("S1", "个", 10, 0)});
    db.exec("drop table 一号库");
    Result<ApprovalOutcome> done = sheets.approve(stocktake, number, keeper);
    ASSERT_FALSE(done.ok());
    EXPECT_TRUE(done.error().message.contains("一号库"));
    EXPECT_EQ(db.count("盘点主", "审核标志=1"), 0);
    EXPECT_EQ(db.count("库存3"), 1);
    EXPECT_DOUBLE_EQ(total("S1"), 4);
}

// A second Tdata connection opens the same source with its own engine. Once the first approval is
// done, its approval is Refused and nothing is doubled: one stock row, one saved row and a total
// of 10.
TEST_F(Stocktake, SecondApprovalFromAnotherConnectionPostsNothing)
{
    stock("一号库", "S1", 4, 8);
    const QString number = savedSheet("一号库", {line("S1", "个", 10, 0)});
    Tdata other;
    ASSERT_TRUE(other.open(db.source()).ok());
    inventory::DocumentEngine otherEngine(other);
    ASSERT_TRUE(sheets.approve(stocktake, number, keeper).ok());
    Result<ApprovalOutcome> again = otherEngine.approve(stocktake, number, keeper);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().kind, ErrorKind::Refused);
    EXPECT_EQ(db.count("库存3", "编码='S1'"), 1);
    EXPECT_EQ(db.count("盘点前库存"), 1);
    EXPECT_DOUBLE_EQ(total("S1"), 10);
}

// A sheet whose save failed (on the server: its COMMIT's answer lost, after the server committed or before), saved
// again with another count: one sheet is stored, the retry's, under its own number.
TEST_F(Stocktake, ASaveTriedAgainAfterItFailedStoresTheSheetOnce)
{
    // FailingSave makes the first save fail while 盘点子 is written, and the failure ends when its
    // block closes. The retry keeps the first number but counts 6, and only that one head and one
    // line are stored.
    for (const SaveFailure &failure : saveFailures()) {
        SCOPED_TRACE(failure.name);
        DocumentRecord first = sheet("一号库", {line("S1", "个", 4, 0)});
        const int before = db.count("盘点主");
        {
            FailingSave failing(db, failure, "盘点子");
            Result<QString> failed = sheets.save(stocktake, first, SaveMode::New, keeper);
            ASSERT_FALSE(failed.ok());
        }
        DocumentRecord retry = first;
        retry.lines = {line("S1", "个", 6, 0)};
        Result<QString> saved = sheets.save(stocktake, retry, SaveMode::New, keeper);
        ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
        EXPECT_EQ(*saved, first.head.number);
        EXPECT_EQ(db.count("盘点主"), before + 1);
        EXPECT_EQ(db.count("盘点子", "单号=? and 盘存数量='6'", {*saved}), 1);
        EXPECT_EQ(db.count("盘点子", "单号=?", {*saved}), 1);
    }
}
