/*
 * Drives the document engine's approval and reversal of purchase receipts through DocumentFixture,
 * then reads back what an approval posts: each location table, the 库存 total, 库存3 movement rows,
 * the supplier payable, the linked purchase order and the log. Each test saves a document with
 * saved() and line(), approves or reverses it with the fixture's engine as `by`, and compares the
 * tables. `clerk` is refused the right. Several tests check that a refused or failed approval
 * leaves every table as it was, and that two connections cannot post one document twice.
 */
#include "tests/support/DocumentFixture.h"

#include "foundation/logic/database/Tdata.h"
#include "tests/support/TestServer.h"

using DocumentApproval = DocumentFixture;

namespace {
// Puts an unapproved, unfinished order of supplier G01 on file, so a receipt saved under this
// order number links to it and approval can mark it finished.
void addOrder(TestDatabase &db, const QString &number)
{
    db.exec("insert into 采购订单主(单号,供应商,公司名,审核标志,完成标志,日期) "
            "values(?,'G01','红星批发',0,'未完成','2026-03-01')",
            {number});
}
} // namespace

TEST_F(DocumentApproval, PostsStockPayableAndCompletesTheOrder)
{
    addOrder(db, "GJ20260301090000");
    // S3 converts at 120 pieces per 箱: 2 箱 give 240 pieces at 1, or 240.00. S1 gives 5 × 3 =
    // 15.00. Together that is 255.00, the 25500 cents checked below.
    const QString number = saved({line("S3", "箱", 2, 120), line("S1", "个", 5, 3, "二号库")}, "GJ20260301090000");
    // Approval runs two days after the document's date. The head and the linked order take the
    // approval day, 2026-03-07, while the 库存3 movement keeps the document's date, 2026-03-05.
    clock.set(QDateTime(QDate(2026, 3, 7), QTime(9, 0, 0)));

    Result<ApprovalOutcome> done = engine.approve(receipt, number, by);
    ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
    EXPECT_TRUE(done->ledgerBooked);
    EXPECT_EQ(done->ledgerAmount, Money::fromCents(25500));

    EXPECT_EQ(flag(number), 1);
    EXPECT_EQ(db.value("select 日期 from 进货主 where 单号=?", {number}).toString(), "2026-03-07");
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S3"), 240);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S3", "金额"), 240);
    // 组合库存 shows stock in the line's entered unit: 240 pieces at 120 per 箱 read 2箱.
    EXPECT_EQ(db.value("select 组合库存 from 一号库 where 编码='S3'").toString(), "2箱");
    EXPECT_DOUBLE_EQ(stockIn("二号库", "S1"), 5);
    EXPECT_DOUBLE_EQ(total("S3"), 240);
    EXPECT_DOUBLE_EQ(total("S1", "金额"), 15);
    EXPECT_EQ(db.count("库存3", "编码='S3' and 货位='一号库' and 数量=240 and 金额=240 and 日期='2026-03-05'"), 1);
    // There is one movement row per approved line.
    EXPECT_EQ(db.count("库存3"), 2);
    // The line's price of 3 has become S1's purchase price.
    EXPECT_DOUBLE_EQ(db.value("select 进价 from 商品 where 编码='S1'").toDouble(), 3);

    EXPECT_EQ(db.count("采购应付款表",
                       "处理单据=? and 应付金额=255 and 去零头=0 and 已付金额=0 and 还欠进货款=255 "
                       "and 付清状态='未付清' and 供应商='红星批发' and 订单号='GJ20260301090000'",
                       {number}),
              1);
    // The payable's code is built from YF and the approval day, not the document's date.
    EXPECT_TRUE(db.value("select 应付款编码 from 采购应付款表").toString().startsWith("YF20260307"));
    EXPECT_EQ(db.count("采购订单主", "审核标志=1 and 完成标志='已完成' and 日期='2026-03-07'"), 1);
    EXPECT_EQ(db.count("日志", "操作内容=?", {"审核进货单据,单据号为:" + number}), 1);
}

// Three S3 lines post one after another. 一号库 gets 2箱 + 1箱 = 360 pieces, shown as 3箱. 二号库 lost its
// S3 row below, so approval must create exactly one row there. The total is 480, shown as 4箱.
TEST_F(DocumentApproval, LinesOfOneProductPostInTurnAndTheCombinedTextFollowsEachRow)
{
    // the product twice in one location, once in a location where it has no row yet
    db.exec("delete from 二号库 where 编码='S3'");
    addOrder(db, "GJ2");
    const QString number =
        saved({line("S3", "箱", 2, 120), line("S3", "箱", 1, 120), line("S3", "箱", 1, 120, "二号库")}, "GJ2");
    ASSERT_TRUE(engine.approve(receipt, number, by).ok());

    EXPECT_DOUBLE_EQ(stockIn("一号库", "S3"), 360);
    EXPECT_EQ(db.value("select 组合库存 from 一号库 where 编码='S3'").toString(), "3箱");
    EXPECT_EQ(db.count("二号库", "编码='S3'"), 1);
    EXPECT_DOUBLE_EQ(stockIn("二号库", "S3"), 120);
    EXPECT_DOUBLE_EQ(stockIn("二号库", "S3", "金额"), 120);
    EXPECT_EQ(db.value("select 组合库存 from 二号库 where 编码='S3'").toString(), "1箱");
    EXPECT_DOUBLE_EQ(total("S3"), 480);
    EXPECT_EQ(db.value("select 组合库存 from 库存 where 编码='S3'").toString(), "4箱");

    // Reversal brings both locations and the total back to 0, and the combined text in 库存 becomes
    // empty.
    ASSERT_TRUE(engine.reverse(receipt, number, by).ok());
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S3"), 0);
    EXPECT_DOUBLE_EQ(stockIn("二号库", "S3"), 0);
    EXPECT_DOUBLE_EQ(total("S3"), 0);
    EXPECT_EQ(db.value("select 组合库存 from 库存 where 编码='S3'").toString(), "");
}

TEST_F(DocumentApproval, ZeroTotalBooksNoPayable)
{
    // A price of 0 makes a total of 0, so no payable is booked, but the 5 pieces still enter
    // stock.
    const QString number = saved({line("S1", "个", 5, 0)});
    Result<ApprovalOutcome> done = engine.approve(receipt, number, by);
    ASSERT_TRUE(done.ok());
    EXPECT_FALSE(done->ledgerBooked);
    EXPECT_EQ(db.count("采购应付款表"), 0);
    EXPECT_DOUBLE_EQ(total("S1"), 5);
}

TEST_F(DocumentApproval, ReversalUndoesEverything)
{
    addOrder(db, "GJ1");
    // 3 盒 of S3 at 5 each enter stock. The S1 line of -2 at 2 takes stock out within the same
    // receipt.
    const QString number = saved({line("S3", "盒", 3, 5), line("S1", "个", -2, 2)}, "GJ1");
    ASSERT_TRUE(engine.approve(receipt, number, by).ok());
    Result<void> back = engine.reverse(receipt, number, by);
    ASSERT_TRUE(back.ok()) << back.error().message.toStdString();

    EXPECT_EQ(flag(number), 0);
    for (const char *code : {"S1", "S3"}) {
        SCOPED_TRACE(code);
        EXPECT_DOUBLE_EQ(stockIn("一号库", code), 0);
        EXPECT_DOUBLE_EQ(stockIn("一号库", code, "金额"), 0);
        EXPECT_DOUBLE_EQ(total(code), 0);
        EXPECT_DOUBLE_EQ(total(code, "金额"), 0);
        // Each code has two movement rows, the approval's and the reversal's, and they sum to 0.
        EXPECT_EQ(db.count("库存3", "编码=?", {code}), 2);
        EXPECT_DOUBLE_EQ(db.value("select sum(数量) from 库存3 where 编码=?", {code}).toDouble(), 0);
        EXPECT_DOUBLE_EQ(db.value("select sum(金额) from 库存3 where 编码=?", {code}).toDouble(), 0);
    }
    // S1's approval row was -2 × 2 = -4, so its reversal row is the positive one, holding 4.
    EXPECT_DOUBLE_EQ(db.value("select 金额 from 库存3 where 编码='S1' and 数量>0").toDouble(), 4);
    EXPECT_EQ(db.count("采购应付款表"), 0);
    EXPECT_EQ(db.count("采购订单主", "审核标志=0 and 完成标志='未完成'"), 1);
    EXPECT_EQ(db.count("日志", "操作内容=?", {"反审核进货单据,单据号为:" + number}), 1);

    // A reversed document can be approved again, and it books a fresh payable.
    ASSERT_TRUE(engine.approve(receipt, number, by).ok());
    EXPECT_EQ(db.count("采购应付款表"), 1);
}

TEST_F(DocumentApproval, RefusalsChangeNothing)
{
    const QString number = saved({line("S1", "个", 5, 2)});
    Result<ApprovalOutcome> noRight = engine.approve(receipt, number, clerk);
    ASSERT_FALSE(noRight.ok());
    EXPECT_EQ(noRight.error().message, "对不起,你没有操作此功能的权限,请您联系-系统管理员");
    Result<void> notApproved = engine.reverse(receipt, number, by);
    ASSERT_FALSE(notApproved.ok());
    EXPECT_EQ(flag(number), 0);
    EXPECT_EQ(db.count("库存3"), 0);

    ASSERT_TRUE(engine.approve(receipt, number, by).ok());
    // A payment recorded against the document blocks its reversal, and everything approval posted
    // stays.
    db.exec("insert into 采购付款表(供应商,付款单编码,付款金额,处理单据) values('红星批发','FK1',5,?)", {number});
    Result<void> paid = engine.reverse(receipt, number, by);
    ASSERT_FALSE(paid.ok());
    EXPECT_TRUE(paid.error().message.startsWith("对不起,此单据已经有对应的付款业务发生"));
    EXPECT_EQ(flag(number), 1);
    EXPECT_EQ(db.count("采购应付款表"), 1);
    EXPECT_DOUBLE_EQ(total("S1"), 5);
}

TEST_F(DocumentApproval, SecondApprovalFromAnotherConnectionPostsNothing)
{
    const QString number = saved({line("S1", "个", 5, 2)});
    // A second Tdata on the same source, with its own engine, stands for another program approving
    // the same number.
    Tdata other;
    ASSERT_TRUE(other.open(db.source()).ok());
    inventory::DocumentEngine otherEngine(other);

    ASSERT_TRUE(engine.approve(receipt, number, by).ok());
    // The first engine already approved the document, so the second approval is Refused and posts
    // nothing more.
    Result<ApprovalOutcome> again = otherEngine.approve(receipt, number, by);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().kind, ErrorKind::Refused);
    EXPECT_DOUBLE_EQ(total("S1"), 5);
    EXPECT_EQ(db.count("库存3"), 1);
    EXPECT_EQ(db.count("采购应付款表"), 1);

    // Reversal by the other connection succeeds. The first engine then finds the document
    // unapproved and fails, leaving the approval row and one reversal row in 库存3.
    ASSERT_TRUE(otherEngine.reverse(receipt, number, by).ok());
    EXPECT_FALSE(engine.reverse(receipt, number, by).ok());
    EXPECT_DOUBLE_EQ(total("S1"), 0);
    EXPECT_EQ(db.count("库存3"), 2);
}

TEST_F(DocumentApproval, FailureAtAnyStepLeavesNothingBehind)
{
    addOrder(db, "GJ1");
    // Each step pairs a label with a trigger clause aimed at one write the approval makes.
    struct Step {
        const char *name;
        const char *trigger;
    };
    // The `when` clauses limit the stock-total and movement triggers to S1. That lets S3's writes
    // before them run, and those writes must still be undone.
    const Step steps[] = {
        {"approval flag", "before update on 进货主"},
        {"linked order", "before update on 采购订单主"},
        {"location stock table", "before update on 二号库"},
        {"stock total", "before update on 库存 when new.编码='S1'"},
        {"movement row", "before insert on 库存3 when new.编码='S1'"},
        {"payable", "before insert on 采购应付款表"},
        {"log row", "before insert on 日志"},
    };
    // S1 is placed in 二号库 so that the update step on 二号库 is reached.
    const QString number = saved({line("S3", "个", 4, 0.5), line("S1", "个", 5, 2, "二号库")}, "GJ1");
    // Counted after saving, since the save wrote its own log row.
    const int logRows = db.count("日志");
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        // raise(abort) fails the statement at that step. The approval must then undo every write
        // from earlier steps.
        db.exec(QStringLiteral("create temp trigger fail_step %1 begin select raise(abort,'injected'); end")
                    .arg(QString::fromUtf8(s.trigger)));
        Result<ApprovalOutcome> done = engine.approve(receipt, number, by);
        // The trigger is dropped before any assertion can end the test, so no step leaves it for
        // the next one.
        db.exec("drop trigger fail_step");
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(flag(number), 0);
        EXPECT_EQ(db.count("采购订单主", "审核标志=0 and 完成标志='未完成'"), 1);
        EXPECT_DOUBLE_EQ(stockIn("一号库", "S3"), 0);
        EXPECT_DOUBLE_EQ(stockIn("二号库", "S1"), 0);
        EXPECT_DOUBLE_EQ(total("S3"), 0);
        EXPECT_DOUBLE_EQ(total("S1"), 0);
        EXPECT_EQ(db.count("库存3"), 0);
        EXPECT_EQ(db.count("采购应付款表"), 0);
        EXPECT_EQ(db.count("日志"), logRows);
    }
    // With no trigger left, the same document approves, so none of the failures left it blocked.
    ASSERT_TRUE(engine.approve(receipt, number, by).ok());
}

TEST_F(DocumentApproval, MissingLocationTableRefusesTheApproval)
{
    // 三号库 has no location table, so the approval is refused by name and posts nothing.
    const QString number = saved({line("S1", "个", 5, 2, "三号库")});
    Result<ApprovalOutcome> done = engine.approve(receipt, number, by);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().message, "警告：下面的存放仓库--[三号库]已经被删除!");
    EXPECT_EQ(flag(number), 0);
    EXPECT_DOUBLE_EQ(total("S1"), 0);
}

TEST_F(DocumentApproval, ReturnKindTakesStockOutWithANegativePayable)
{
    const QString number = saved({line("S1", "个", 5, 2)});
    ASSERT_TRUE(engine.approve(receipt, number, by).ok());
    // The return is made by copying the approved receipt into the return kind. 5 × 2 taken out
    // gives -1000 cents and a payable of -10.
    const DocumentKindInfo &returns = documentKind(TDocumentKind::dkPurchaseReturn);
    Result<QString> back = engine.copy(receipt, number, returns, by);
    ASSERT_TRUE(back.ok());
    Result<ApprovalOutcome> done = engine.approve(returns, *back, by);
    ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
    EXPECT_EQ(done->ledgerAmount, Money::fromCents(-1000));
    EXPECT_DOUBLE_EQ(total("S1"), 0);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), 0);
    EXPECT_DOUBLE_EQ(db.value("select 应付金额 from 采购应付款表 where 处理单据=?", {*back}).toDouble(), -10);
}

// Two approved documents deliver one order (the second a copy of the first): reversing either keeps the order
// finished while the other still delivers it; reversing the last reopens it.
TEST_F(DocumentApproval, ReversalReopensAnOrderOnlyWhenNoOtherApprovedDocumentDeliversIt)
{
    // Grants user 001 the sale-entry right, so sales can be saved in the second case.
    db.exec("update 权限密码 set 出货单开票='1' where 工号='001'");
    db.exec("insert into 客户(编码,公司名) values('K01','东方超市')");
    db.exec("insert into 客户订单主(单号,客户编码,客户名称,审核标志,完成标志,日期) "
            "values('DD1','K01','东方超市',1,'未完成','2026-03-01')");
    addOrder(db, "GJ1");
    // Both orders are approved, the state in which a delivering document can finish them.
    db.exec("update 采购订单主 set 审核标志=1");
    struct Case {
        TDocumentKind kind;
        const char *order, *orderTable;
    };
    for (const Case &c : {Case{TDocumentKind::dkPurchaseReceipt, "GJ1", "采购订单主"},
                          Case{TDocumentKind::dkSale, "DD1", "客户订单主"}}) {
        const DocumentKindInfo &kind = documentKind(c.kind);
        SCOPED_TRACE(kind.numberTable.toString().toStdString());
        const QString order = QString::fromUtf8(c.order), orderTable = QString::fromUtf8(c.orderTable);
        DocumentRecord draft = this->draft({line("S1", "个", 5, 3)}, order);
        draft.head.number = engine.newNumber(kind);
        if (c.kind == TDocumentKind::dkSale) {
            draft.head.partyCode = "K01";
            draft.head.partyName = "东方超市";
        }
        Result<QString> first = engine.save(kind, draft, SaveMode::New, by);
        ASSERT_TRUE(first.ok()) << first.error().message.toStdString();
        ASSERT_TRUE(engine.approve(kind, *first, by).ok());
        // Numbers carry the time to the second, so one second on gives the copy a number of its
        // own.
        clock.advance(1);
        Result<QString> copy = engine.copy(kind, *first, kind, by);
        ASSERT_TRUE(copy.ok()) << copy.error().message.toStdString();
        ASSERT_TRUE(engine.approve(kind, *copy, by).ok());
        const auto orderState = [&] {
            return db
                .value(QStringLiteral("select cast(审核标志 as text)||完成标志 from %1 where 单号=?").arg(orderTable),
                       {order})
                .toString();
        };
        // Reversing the copy keeps the order finished, because the first document still delivers
        // it. The copy is then approved again, the first document reversed, and finally the copy
        // reversed, which reopens the order.
        ASSERT_TRUE(engine.reverse(kind, *copy, by).ok());
        EXPECT_EQ(orderState(), "1已完成");
        ASSERT_TRUE(engine.approve(kind, *copy, by).ok());
        ASSERT_TRUE(engine.reverse(kind, *first, by).ok());
        EXPECT_EQ(orderState(), "1已完成");
        ASSERT_TRUE(engine.reverse(kind, *copy, by).ok());
        EXPECT_EQ(orderState(), "0未完成");
    }
}

// The server ended the connection between two actions (a restart, a network cut): the next save and approval
// connect again once and go on, the stock statements kept across actions prepared again on the new connection.
TEST_F(DocumentApproval, SaveAndApprovalGoOnAfterTheServerEndedTheConnection)
{
    SERVER_ONLY();
    // Ends the test's connection on the server side, so the engine's next action meets a dead
    // connection.
    const auto cut = [this] { ASSERT_TRUE(testserver::endConnection(db.data()).ok()); };
    // A first approval prepares the stock statements before any cut, so the later approval must
    // prepare them again on the new connection.
    ASSERT_TRUE(engine.approve(receipt, saved({line("S1", "个", 1, 2)}), by).ok());
    cut();
    const QString number = saved({line("S3", "箱", 2, 120), line("S1", "个", 5, 3, "二号库")});
    ASSERT_FALSE(number.isEmpty());
    cut();
    Result<ApprovalOutcome> done = engine.approve(receipt, number, by);
    ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
    EXPECT_EQ(flag(number), 1);
    EXPECT_DOUBLE_EQ(stockIn("一号库", "S3"), 240);
    EXPECT_DOUBLE_EQ(stockIn("二号库", "S1"), 5);
}
