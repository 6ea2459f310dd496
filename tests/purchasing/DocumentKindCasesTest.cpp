/*
 * Runs each purchase and stock document kind through one OrderDocumentActions, which serves plain
 * kinds and both order windows. It checks what saving, approval and reversal write: stock and its
 * value, payables, line and product prices, the order's approval and completion flags, and the
 * log. An operator holding every needed right acts as buyer. savedAs saves a DocumentFixture draft
 * under a fresh number, with an optional delivery date and rounding. Cases within a test share one
 * database and run in order, so values one case leaves behind, such as a product's 进价, carry into
 * the next.
 */
#include "tests/support/DocumentFixture.h"

#include "inventory/logic/documents/OrderDocumentActions.h"
#include "purchasing/logic/ApprovedOrderImport.h"

#include "foundation/logic/database/Tdata.h"

// Every document kind through the same actions (orders through their order actions): what approval and
// reversal move, per kind.
class DocumentKindCases : public DocumentFixture {
  protected:
    // Registers operator 003 with approval, reversal and one entry right per kind used below;
    // buyer names this same operator.
    void SetUp() override
    {
        DocumentFixture::SetUp();
        db.addOperator(QStringLiteral("003"), QStringLiteral("王采购"),
                       {QStringLiteral("审核单据"), QStringLiteral("反审单据"), QStringLiteral("采购进货开票"),
                        QStringLiteral("采购退货开票"), QStringLiteral("进货订单开票"), QStringLiteral("其它出库开票"),
                        QStringLiteral("其它入库开票")});
    }
    // When the save fails, this flags it and returns an empty number, so the caller's next step
    // fails on that number instead of going on with a stale one.
    QString savedAs(TDocumentKind kind, const QList<DocumentLine> &lines, const QString &delivery = {},
                    double rounding = 0)
    {
        const DocumentKindInfo &k = documentKind(kind);
        DocumentRecord r = draft(lines);
        r.head.number = actions.newNumber(k);
        r.head.deliveryDate = delivery;
        r.head.rounding = Money::fromDouble(rounding);
        Result<QString> number = actions.save(k, r, SaveMode::New, buyer);
        EXPECT_TRUE(number.ok()) << (number ? QString() : number.error().message).toStdString();
        return number.valueOr(QString());
    }
    // coalesce makes an empty payables table read as 0 rather than null, so before-and-after
    // differences work from the very first case.
    double payables()
    {
        return db.value(QStringLiteral("select coalesce(sum(应付金额),0) from 采购应付款表")).toDouble();
    }

    // Built on DocumentFixture's engine; the same object handles plain kinds and order kinds
    // throughout.
    inventory::OrderDocumentActions actions{db.data(), engine};
    const OperatorContext buyer{QStringLiteral("003"), QStringLiteral("王采购")};
};

TEST_F(DocumentKindCases, ApprovalAndReversalMoveStockAndPayablesPerKind)
{
    struct Case {
        const char *name;
        TDocumentKind kind;
        const char *head;
        // A nonzero stockChange is also what makes a stock movement row expected below.
        double stockChange;
        double amountChange; // of the stock's value
        double payableChange;
    };
    // the stock starts at 0: a return larger than the stock on hand is approved all the same and leaves it
    // below zero
    const Case cases[] = {
        {"receipt adds stock and a payable", TDocumentKind::dkPurchaseReceipt, "进货主", +240, +240, +240},
        {"return takes stock out with a negative payable", TDocumentKind::dkPurchaseReturn, "退货主", -240, -240, -240},
        {"order only marks itself", TDocumentKind::dkPurchaseOrder, "采购订单主", 0, 0, 0},
        {"menu order only marks itself", TDocumentKind::dkPurchaseOrderMenu, "采购订单主", 0, 0, 0},
        // the receipt above set S3's 进价 to 1: the issue's own price (120 a 箱) plays no part
        {"other issue takes stock out at 进价, no money", TDocumentKind::dkOtherOut, "其它出库主", -240, -240, 0},
        {"other receipt adds its own amount, no money", TDocumentKind::dkOtherIn, "其它入库主", +240, +240, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentKindInfo &kind = documentKind(c.kind);
        // Each case saves 2 箱 of S3 at 120. With 120 个 to a 箱, that is 240 个 worth 240 at 1 a 个.
        const QString number = savedAs(c.kind, {line("S3", "箱", 2, 120)});
        const double stockBefore = total("S3");
        const double amountBefore = total("S3", "金额");
        const double payableBefore = payables();
        // 库存3 gains one row when an approval moves stock and a second on reversal, so a reversal
        // adds a counter-row rather than removing the first. Kinds with no stock change add
        // neither.
        const int movesBefore = db.count("库存3");

        Result<ApprovalOutcome> done = actions.approve(kind, number, buyer);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        EXPECT_EQ(db.value(QStringLiteral("select 审核标志 from %1 where 单号=?").arg(c.head), {number}).toInt(), 1);
        EXPECT_DOUBLE_EQ(total("S3") - stockBefore, c.stockChange);
        // The one location the line names must carry the whole change as well.
        EXPECT_DOUBLE_EQ(stockIn("一号库", "S3") - stockBefore, c.stockChange);
        EXPECT_DOUBLE_EQ(total("S3", "金额") - amountBefore, c.amountChange);
        EXPECT_DOUBLE_EQ(payables() - payableBefore, c.payableChange);
        EXPECT_EQ(db.count("库存3") - movesBefore, c.stockChange == 0 ? 0 : 1);

        ASSERT_TRUE(actions.reverse(kind, number, buyer).ok());
        EXPECT_EQ(db.value(QStringLiteral("select 审核标志 from %1 where 单号=?").arg(c.head), {number}).toInt(), 0);
        // Reversal must restore stock, value and payables exactly, not merely clear the flag.
        EXPECT_DOUBLE_EQ(total("S3"), stockBefore);
        EXPECT_DOUBLE_EQ(total("S3", "金额"), amountBefore);
        EXPECT_DOUBLE_EQ(payables(), payableBefore);
        EXPECT_EQ(db.count("库存3") - movesBefore, c.stockChange == 0 ? 0 : 2);
    }
}

TEST_F(DocumentKindCases, AReturnsNegativePayableIsStoredAsNumbers)
{
    // A return of 75 个 at 2 comes to 150. With rounding 10, the payable row holds 应付金额 -150, 去零头
    // -10 and 还欠进货款 -140 (that is, -150 + 10).
    const QString number = savedAs(TDocumentKind::dkPurchaseReturn, {line("S1", "个", 75, 2)}, {}, 10);
    ASSERT_TRUE(actions.approve(documentKind(TDocumentKind::dkPurchaseReturn), number, buyer).ok());
    EXPECT_EQ(db.count("采购应付款表",
                       "处理单据=? and 应付金额=-150 and 去零头=-10 and 已付金额=0 and 还欠进货款=-140 "
                       "and 付清状态='未付清' and 供应商='红星批发'",
                       {number}),
              1);
    // numbers, not text: arithmetic on them gives the amount back
    EXPECT_DOUBLE_EQ(db.value("select 还欠进货款 + 应付金额 from 采购应付款表").toDouble(), -290);
    // Stock starts at 0, so the approved return leaves S1 at -75.
    EXPECT_DOUBLE_EQ(total("S1"), -75);
    EXPECT_EQ(db.count("日志", "操作内容=?", {"审核采购退货单据,单据号为:" + number}), 1);
}

// 2 箱 at 120 (箱 = 120 个): a receipt's line keeps the product's 进价 from before the save as 原进价 and sets a new
// one; a return's line carries 原进价 0 and leaves the product's 进价 alone.
TEST_F(DocumentKindCases, OnlyAReceiptsLinesKeepTheEarlierPurchasePrice)
{
    // previousPrice is the 原进价 expected on the saved line; productPrice is the product's 进价 after
    // the save.
    struct Case {
        const char *name;
        TDocumentKind kind;
        const char *lines;
        double previousPrice;
        double productPrice;
    };
    // The return runs first, while S3 still has its starting 进价 0.5, which the return leaves
    // untouched. The receipt then stores 0.5 as 原进价 and sets 进价 to 120 / 120 = 1.
    const Case cases[] = {
        {"return", TDocumentKind::dkPurchaseReturn, "退货子", 0, 0.5},
        {"receipt", TDocumentKind::dkPurchaseReceipt, "进货子", 0.5, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = savedAs(c.kind, {line("S3", "箱", 2, 120)});
        // Both kinds store 240 个 at 1 a 个 next to the entered 2 箱 at 120.
        EXPECT_EQ(db.count(QString::fromUtf8(c.lines),
                           "单号=? and 数量=240 and 进价=1 and 件数量=2 and 件进价=120 and 原进价=?",
                           {number, c.previousPrice}),
                  1);
        EXPECT_DOUBLE_EQ(db.value("select 进价 from 商品 where 编码='S3'").toDouble(), c.productPrice);
    }
}

TEST_F(DocumentKindCases, AnOrderIsFinishedByItsReceiptAndReopenedByTheReceiptsReversal)
{
    const DocumentKindInfo &order = documentKind(TDocumentKind::dkPurchaseOrder);
    // Orders from this window get numbers starting with GJ and begin unapproved and unfinished.
    const QString number = savedAs(TDocumentKind::dkPurchaseOrder, {line("S1", "个", 5, 2)});
    EXPECT_TRUE(number.startsWith("GJ"));
    EXPECT_EQ(db.count("采购订单主", "单号=? and 审核标志=0 and 完成标志='未完成'", {number}), 1);
    // receiptFromApprovedOrder refuses an order until it is approved, and again once it is
    // finished.
    Result<DocumentRecord> early = purchasing::receiptFromApprovedOrder(db.data(), number);
    ASSERT_FALSE(early.ok()); // not approved yet
    ASSERT_TRUE(actions.approve(order, number, buyer).ok());

    Result<DocumentRecord> fromOrder = purchasing::receiptFromApprovedOrder(db.data(), number);
    ASSERT_TRUE(fromOrder.ok()) << fromOrder.error().message.toStdString();
    DocumentRecord receiptDraft = *fromOrder;
    EXPECT_EQ(receiptDraft.head.orderNumber, number);
    ASSERT_EQ(receiptDraft.lines.size(), 1);
    // The draft built from the order keeps the order number in its head, but it still needs its
    // own receipt number and a date before it can be saved.
    receiptDraft.head.number = actions.newNumber(receipt);
    receiptDraft.head.date = "2026-03-05";
    Result<QString> receiptNumber = actions.save(receipt, receiptDraft, SaveMode::New, buyer);
    ASSERT_TRUE(receiptNumber.ok()) << receiptNumber.error().message.toStdString();
    ASSERT_TRUE(actions.approve(receipt, *receiptNumber, buyer).ok());
    EXPECT_EQ(db.count("采购订单主", "单号=? and 审核标志=1 and 完成标志='已完成'", {number}), 1);
    EXPECT_FALSE(purchasing::receiptFromApprovedOrder(db.data(), number).ok());

    // the order window refuses to reverse a finished order; nothing changes
    Result<void> refused = actions.reverse(order, number, buyer);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "对不起,此采购订单已经完成业务导入数据,不能反审核!");
    EXPECT_EQ(db.count("采购订单主", "单号=? and 审核标志=1 and 完成标志='已完成'", {number}), 1);

    // Reversing the receipt both reopens the order and clears its approval, so the order can be
    // changed again.
    ASSERT_TRUE(actions.reverse(receipt, *receiptNumber, buyer).ok());
    EXPECT_EQ(db.count("采购订单主", "单号=? and 审核标志=0 and 完成标志='未完成'", {number}), 1);
}

TEST_F(DocumentKindCases, TheMenuWindowReversesAFinishedOrderAndKeepsItFinished)
{
    const DocumentKindInfo &menu = documentKind(TDocumentKind::dkPurchaseOrderMenu);
    // Unlike the order window, the menu window reverses an order that is already finished. It
    // clears the approval but leaves 完成标志 as it was.
    const QString number = savedAs(TDocumentKind::dkPurchaseOrderMenu, {line("S1", "个", 5, 2)}, "2026-03-01");
    ASSERT_TRUE(actions.approve(menu, number, buyer).ok());
    // Marks the order finished by a direct update, without any receipt.
    db.exec("update 采购订单主 set 完成标志='已完成' where 单号=?", {number});
    ASSERT_TRUE(actions.reverse(menu, number, buyer).ok());
    EXPECT_EQ(db.count("采购订单主", "单号=? and 审核标志=0 and 完成标志='已完成'", {number}), 1);
}

TEST_F(DocumentKindCases, AStaleChangeOfAnOrderApprovedOrFinishedMeanwhileIsRefused)
{
    const DocumentKindInfo &menu = documentKind(TDocumentKind::dkPurchaseOrderMenu);
    struct Case {
        const char *name;
        const char *meanwhile;
    };
    // Each case changes the stored order between load and save, the way another window or a
    // receipt would. The save must be refused with ErrorKind::Refused, and the stored 件数量 must
    // stay 5.
    const Case cases[] = {
        {"approved by another window", "update 采购订单主 set 审核标志=1 where 单号=?"},
        {"finished by a receipt", "update 采购订单主 set 审核标志=1, 完成标志='已完成' where 单号=?"},
        {"reversed but finished", "update 采购订单主 set 完成标志='已完成' where 单号=?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = savedAs(TDocumentKind::dkPurchaseOrderMenu, {line("S1", "个", 5, 2)}, "2026-03-01");
        Result<DocumentRecord> shown = actions.load(menu, number); // the window loads it and starts a change
        ASSERT_TRUE(shown.ok());
        db.exec(QString::fromUtf8(c.meanwhile), {number});
        DocumentRecord edit = *shown;
        edit.lines.first().enteredQuantity = 9;
        Result<QString> saved = actions.save(menu, edit, SaveMode::Change, buyer);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().kind, ErrorKind::Refused);
        EXPECT_TRUE(saved.error().message.startsWith("此订单已经被审核或已经完成业务,不能保存修改!"));
        EXPECT_DOUBLE_EQ(db.value("select 件数量 from 采购订单子 where 单号=?", {number}).toDouble(), 5);
    }
}

TEST_F(DocumentKindCases, OrdersSavedFromEitherWindowKeepWhatTheOtherReads)
{
    const DocumentKindInfo &order = documentKind(TDocumentKind::dkPurchaseOrder);
    const DocumentKindInfo &menu = documentKind(TDocumentKind::dkPurchaseOrderMenu);
    // Saved from the menu window, the line carries 完成数量 and 完成金额 of -1 and 原进价 0. The number
    // starts with G2.
    const QString number = savedAs(TDocumentKind::dkPurchaseOrderMenu, {line("S1", "个", 5, 2)}, "2026-03-01");
    EXPECT_TRUE(number.startsWith("G2"));
    EXPECT_EQ(db.count("采购订单子", "单号=? and 完成数量=-1 and 完成金额=-1 and 原进价=0", {number}), 1);

    // the order window changes it: it brings no delivery date and keeps the stored one
    Result<DocumentRecord> shown = actions.load(order, number);
    ASSERT_TRUE(shown.ok());
    EXPECT_EQ(shown->head.deliveryDate, "2026-03-01");
    DocumentRecord edit = *shown;
    // A cleared delivery date shows that the order window keeps the stored date rather than
    // blanking it.
    edit.head.deliveryDate.clear();
    edit.lines.first().remark = "加急";
    ASSERT_TRUE(actions.save(order, edit, SaveMode::Change, buyer).ok());
    EXPECT_EQ(db.count("采购订单主", "单号=? and 交货日期='2026-03-01' and 完成标志='未完成'", {number}), 1);
    // The line remark lands in 保质期, and the order window's save sets 原进价 to the line price of 2.
    EXPECT_EQ(db.count("采购订单子", "单号=? and 保质期='加急' and 原进价=2", {number}), 1);

    // the menu window changes it back: the line's remark travels through the record unchanged
    Result<DocumentRecord> again = actions.load(menu, number);
    ASSERT_TRUE(again.ok());
    ASSERT_TRUE(actions.save(menu, *again, SaveMode::Change, buyer).ok());
    // Saving from the menu window sets 完成数量 back to -1 and keeps both the remark and the stored
    // date.
    EXPECT_EQ(db.count("采购订单子", "单号=? and 保质期='加急' and 完成数量=-1", {number}), 1);
    EXPECT_EQ(db.count("采购订单主", "单号=? and 交货日期='2026-03-01'", {number}), 1);
}

TEST_F(DocumentKindCases, AnOrderSaveThatFailsPartwayLeavesNothingBehind)
{
    const DocumentKindInfo &menu = documentKind(TDocumentKind::dkPurchaseOrderMenu);
    const int logRows = db.count("日志");
    struct Step {
        const char *name;
        const char *trigger;
    };
    // Each trigger aborts the new save at an update it makes after inserting, either on the order
    // head or on its lines.
    const Step steps[] = {
        {"order columns of the head", "before update on 采购订单主"},
        {"progress of the lines", "before update on 采购订单子"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        db.exec(QStringLiteral("create temp trigger fail_step %1 begin select raise(abort,'injected'); end")
                    .arg(QString::fromUtf8(s.trigger)));
        DocumentRecord r = draft({line("S1", "个", 5, 2)});
        r.head.number = actions.newNumber(menu);
        Result<QString> saved = actions.save(menu, r, SaveMode::New, buyer);
        // Dropped before asserting, so a failed assertion cannot leave the trigger to break the
        // next case, which reuses its name.
        db.exec("drop trigger fail_step");
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(db.count("采购订单主"), 0);
        EXPECT_EQ(db.count("采购订单子"), 0);
        // No head, no line and no log row may survive the abort.
        EXPECT_EQ(db.count("日志"), logRows);
    }
}
