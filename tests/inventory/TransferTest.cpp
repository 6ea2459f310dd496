/*
 * Tests transfers through the fixture's engine, with receipts and returns run beside them for
 * comparison. Saving a transfer checks its two locations and the stock at the out-location.
 * transferStockShortage gives that check's message for one line, and an empty message means the
 * stock is enough. Approval takes each line from outLocation and adds it to location, writing two
 * 库存3 rows per line. Reversal puts the figures back and adds the same number of rows again.
 */
#include "tests/support/StockDocumentFixture.h"

#include "inventory/logic/StockTables.h"
#include "inventory/logic/TransferPosting.h"

// Adds moveDraft to the shared fixture, so drafts get numbers from the transfer kind.
class Transfer : public StockDocumentFixture {
  protected:
    // A draft numbered as a transfer.
    DocumentRecord moveDraft(const QList<DocumentLine> &lines)
    {
        DocumentRecord r = draft(lines);
        r.head.number = engine.newNumber(transfer);
        return r;
    }
};

namespace {
// Builds a transfer line. location is the in-location, outLocation is where the stock leaves from,
// and the name is the code.
DocumentLine move(const QString &code, const QString &unit, double quantity, const QString &out, const QString &in)
{
    DocumentLine l;
    l.productCode = code;
    l.enteredUnit = unit;
    l.enteredQuantity = quantity;
    l.outLocation = out;
    l.location = in;
    l.name = code;
    return l;
}
} // namespace

// What approving each stock-moving kind does, side by side: its rows in each location, 库存 and 库存3.
TEST_F(Transfer, EngineCasesPostPerKind)
{
    // first and second are the changes in 一号库 and 二号库. totalChange is the change in 库存, and
    // moveRows is the number of 库存3 rows after approval.
    struct Case {
        const char *name;
        TDocumentKind kind;
        DocumentLine line;
        double first, second, totalChange;
        int moveRows;
    };
    const Case cases[] = {
        {"receipt adds", TDocumentKind::dkPurchaseReceipt, line("B12", "箱", 1, 18), 12, 0, 12, 1},
        {"return takes away", TDocumentKind::dkPurchaseReturn, line("B12", "箱", 1, 18), -12, 0, -12, 1},
        {"transfer moves, 库存 unchanged", TDocumentKind::dkTransfer, move("B12", "件", 2, "一号库", "二号库"), -24, 24,
         0, 2},
    };
    // Makes 件 B12's large unit, since every case enters its line in 件.
    db.exec("update 商品 set 大包装='件' where 编码='B12'");
    db.exec("update 商品 set 换算数='件个' where 编码='B12'");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 100 worth 150 in 一号库, none in 二号库 and no 库存3 rows.
        db.exec("delete from 库存3");
        db.exec("update 一号库 set 数量=100,金额=150 where 编码='B12'");
        db.exec("update 二号库 set 数量=0,金额=0 where 编码='B12'");
        db.exec("update 库存 set 数量=100,金额=150 where 编码='B12'");
        const DocumentKindInfo &kind = documentKind(c.kind);
        DocumentLine l = c.line;
        // Overrides the unit and price for every case, so each line is entered in 件 at 18.
        l.enteredUnit = "件";
        l.enteredPrice = 18;
        DocumentRecord r = draft({l});
        r.head.number = engine.newNumber(kind);
        Result<QString> number = engine.save(kind, r, SaveMode::New, by);
        // If saving the transfer as `by` fails, the test tries again as keeper. The other kinds
        // must save as `by`.
        if (!number && c.kind == TDocumentKind::dkTransfer) number = engine.save(kind, r, SaveMode::New, keeper);
        ASSERT_TRUE(number.ok()) << number.error().message.toStdString();
        ASSERT_TRUE(engine.approve(kind, *number, by).ok());
        EXPECT_DOUBLE_EQ(stockIn("一号库", "B12"), 100 + c.first);
        EXPECT_DOUBLE_EQ(stockIn("二号库", "B12"), c.second);
        EXPECT_DOUBLE_EQ(total("B12"), 100 + c.totalChange);
        EXPECT_EQ(db.count("库存3"), c.moveRows);
        ASSERT_TRUE(engine.reverse(kind, *number, by).ok());
        EXPECT_DOUBLE_EQ(stockIn("一号库", "B12"), 100);
        EXPECT_DOUBLE_EQ(stockIn("一号库", "B12", "金额"), 150);
        EXPECT_DOUBLE_EQ(stockIn("二号库", "B12"), 0);
        EXPECT_DOUBLE_EQ(total("B12"), 100);
        // Reversal adds rows rather than deleting them, so the row count doubles.
        EXPECT_EQ(db.count("库存3"), 2 * c.moveRows);
    }
    // the transfer's line: 2 件 stored as 大单位 件, 单位 个, 24 smallest units, two rows at 进价
    EXPECT_EQ(db.count("库存调拨子", "大单位='件' and 单位='个' and 件数量=2 and 数量=24 and 出货仓库='一号库' and "
                                     "入库仓库='二号库' and 件售价=18 and 金额=36 and 成本价=1.5"),
              1);
    // Each side is valued at the cost price of 1.5: 24 × 1.5 = 36.
    EXPECT_EQ(db.count("库存3", "货位='一号库' and 数量=-24 and 金额=-36"), 1);
    EXPECT_EQ(db.count("库存3", "货位='二号库' and 数量=24 and 金额=36"), 1);
}

TEST_F(Transfer, SaveRefusesEqualUnknownOrTablelessLocationsAndAShortage)
{
    // 一号库 holds 10 of S1 for the shortage case.
    db.exec("update 一号库 set 数量=10 where 编码='S1'");
    // 无表库 is a known location without a stock table of its own.
    db.exec("insert into 货位(货位名称) values('无表库')");
    struct Case {
        const char *name;
        QList<DocumentLine> lines;
        const char *message;
    };
    const Case cases[] = {
        {"equal", {move("S1", "个", 1, "一号库", "一号库")}, "调出仓库不能等于调入仓库"},
        {"no in-location", {move("S1", "个", 1, "一号库", "")}, "请选择调出仓库和调入仓库"},
        {"unknown", {move("S1", "个", 1, "一号库", "九号库")}, "不存在"},
        {"without a table", {move("S1", "个", 1, "无表库", "一号库")}, "无表库"},
        {"two lines short together",
         {move("S1", "个", 6, "一号库", "二号库"), move("S1", "个", 5, "一号库", "二号库")},
         "现在库存为：10个"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DocumentRecord r = moveDraft(c.lines);
        Result<QString> saved = engine.save(transfer, r, SaveMode::New, keeper);
        ASSERT_FALSE(saved.ok());
        EXPECT_TRUE(saved.error().message.contains(QString::fromUtf8(c.message)))
            << saved.error().message.toStdString();
    }
    EXPECT_EQ(db.count("库存调拨主"), 0);
    // the same product from another out-location is not counted against 一号库
    DocumentRecord ok = moveDraft({move("S1", "个", 6, "一号库", "二号库"), move("S1", "个", 5, "二号库", "一号库")});
    db.exec("update 二号库 set 数量=5 where 编码='S1'");
    EXPECT_TRUE(engine.save(transfer, ok, SaveMode::New, keeper).ok());
}

TEST_F(Transfer, StockTestSumsTheProductsLinesOfOneOutLocation)
{
    db.exec("update 一号库 set 数量=10 where 编码='S1'");
    db.exec("update 二号库 set 数量=1 where 编码='S1'");
    const QList<DocumentLine> lines{move("S1", "个", 6, "一号库", "二号库"), move("S1", "个", 3, "二号库", "一号库"),
                                    move("S1", "个", 5, "一号库", "二号库")};
    Result<QString> first = transferStockShortage(db.data(), lines, 0);
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(first->contains("一号库"));
    EXPECT_TRUE(first->contains("现在库存为：10个"));
    Result<QString> second = transferStockShortage(db.data(), lines, 1);
    ASSERT_TRUE(second.ok());
    EXPECT_TRUE(second->contains("二号库"));
    // after an adjustment of the table (no 库存3 row) the table's figure counts
    ASSERT_TRUE(SetLocationStock(db.data(), "一号库", "S1", 10, Money()).ok());
    db.exec("update 一号库 set 数量=12 where 编码='S1'");
    Result<QString> adjusted = transferStockShortage(db.data(), lines, 2);
    ASSERT_TRUE(adjusted.ok());
    EXPECT_TRUE(adjusted->isEmpty());
    // a database error is an error, never enough
    db.exec("drop table 二号库");
    // The dropped 二号库 makes the check fail rather than report enough stock.
    EXPECT_FALSE(transferStockShortage(db.data(), lines, 1).ok());
}

TEST_F(Transfer, ApprovalRefusesALineWhoseLocationLostItsTableAndPostsNoSide)
{
    db.exec("update 一号库 set 数量=10 where 编码='S1'");
    const QString number = [&] {
        Result<QString> n =
            engine.save(transfer, moveDraft({move("S1", "个", 2, "一号库", "二号库")}), SaveMode::New, keeper);
        EXPECT_TRUE(n.ok());
        return n.valueOr(QString());
    }();
    // Drops the in-location's table after the save. Approval then posts neither side and leaves
    // the flag unset.
    db.exec("drop table 二号库");
    ASSERT_FALSE(engine.approve(transfer, number, keeper).ok());
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 10);
    EXPECT_EQ(db.count("库存3"), 0);
    EXPECT_EQ(db.count("库存调拨主", "审核标志=1"), 0);
}

TEST_F(Transfer, ApprovalRefusesStockThatLeftTheOutLocationSinceTheSave)
{
    db.exec("update 一号库 set 数量=12,金额=24 where 编码='S1'");
    const auto saved = [&](double quantity) {
        Result<QString> n =
            engine.save(transfer, moveDraft({move("S1", "个", quantity, "一号库", "二号库")}), SaveMode::New, keeper);
        EXPECT_TRUE(n.ok()) << (n ? QString() : n.error().message).toStdString();
        return n.valueOr(QString());
    };
    // Two transfers are saved, each for all 12 of S1.
    const QString first = saved(12);
    const QString second = saved(12);                           // the same stock, saved twice
    db.exec("update 一号库 set 数量=2,金额=4 where 编码='S1'"); // 10 issued elsewhere

    // Stock fell to 2 after the saves, so approval is Refused with the current figure and nothing
    // is posted.
    const Result<ApprovalOutcome> refused = engine.approve(transfer, first, keeper);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::Refused);
    EXPECT_EQ(refused.error().message,
              QStringLiteral("警告:[一号库]的商品库存已经不够你现在要调出的数量了,现在库存为：2个"));
    EXPECT_EQ(db.count("库存调拨主", "审核标志=1"), 0);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 2);
    EXPECT_EQ(db.count("库存3"), 0);

    db.exec("update 一号库 set 数量=12,金额=24 where 编码='S1'");
    ASSERT_TRUE(engine.approve(transfer, first, keeper).ok());
    // After the first transfer takes all 12, the second finds nothing left to move.
    EXPECT_FALSE(engine.approve(transfer, second, keeper).ok()) << "the stock went with the first";
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 0);
    EXPECT_DOUBLE_EQ(stockIn("二号库", "S1"), 12);
}

TEST_F(Transfer, EveryLineOfATransferIsPosted)
{
    db.exec("update 一号库 set 数量=10,金额=20 where 编码 in ('S1','B12')");
    db.exec("update 一号库 set 数量=10,金额=5 where 编码='S3'");
    Result<QString> number =
        engine.save(transfer,
                    moveDraft({move("S1", "个", 2, "一号库", "二号库"), move("B12", "个", 3, "一号库", "二号库"),
                               move("S3", "个", 4, "一号库", "二号库")}),
                    SaveMode::New, keeper);
    ASSERT_TRUE(number.ok()) << number.error().message.toStdString();
    ASSERT_TRUE(engine.approve(transfer, *number, keeper).ok());
    EXPECT_DOUBLE_EQ(stockIn("二号库", "S1"), 2);
    EXPECT_DOUBLE_EQ(stockIn("二号库", "B12"), 3);
    EXPECT_DOUBLE_EQ(stockIn("二号库", "S3"), 4);
    // Three lines give two 库存3 rows each, and reversal doubles that to 12.
    EXPECT_EQ(db.count("库存3"), 6);
    ASSERT_TRUE(engine.reverse(transfer, *number, keeper).ok());
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S3"), 10);
    EXPECT_EQ(db.count("库存3"), 12);
}
