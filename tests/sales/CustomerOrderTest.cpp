#include "tests/sales/SaleFixture.h"

#include "inventory/logic/documents/OrderDocumentActions.h"

// Customer orders of both windows ("GX" and "DD") through the order actions: what each action may do, and
// that an order never moves stock, books money or records a customer's price.
class CustomerOrder : public SaleFixture {
  protected:
    void SetUp() override
    {
        SaleFixture::SetUp();
        db.exec("update 权限密码 set 出货订单开票='1' where 工号='001'");
    }
    DocumentRecord orderDraft(TDocumentKind kind, const QList<DocumentLine> &lines)
    {
        DocumentRecord r = saleDraft(lines);
        r.head.number = orders.newNumber(documentKind(kind));
        r.head.deliveryDate = "2026-03-20";
        r.head.salesman = "王五";
        return r;
    }
    QString savedOrder(TDocumentKind kind, const QList<DocumentLine> &lines = {line("S1", "个", 5, 3)})
    {
        Result<QString> number = orders.save(documentKind(kind), orderDraft(kind, lines), SaveMode::New, by);
        EXPECT_TRUE(number.ok()) << (number ? QString() : number.error().message).toStdString();
        return number.valueOr(QString());
    }
    QString head(const QString &number, const char *column)
    {
        return db
            .value(QStringLiteral("select %1 from 客户订单主 where 单号=?").arg(QString::fromUtf8(column)), {number})
            .toString();
    }
    void completeBySale(const QString &order)
    {
        DocumentRecord record = saleDraft({line("S1", "个", 5, 3)});
        record.head.orderNumber = order;
        Result<sales::SaleSaveOutcome> saved = saveSale(record);
        ASSERT_TRUE(saved.ok());
        ASSERT_TRUE(engine.approve(sale, saved->number, by).ok());
    }

    inventory::OrderDocumentActions orders{db.data(), engine};
};

TEST_F(CustomerOrder, TransitionsOfBothWindows)
{
    struct Case {
        const char *name;
        TDocumentKind kind;
        const char *prefix;
        bool reverseOfCompletedRefused;
        const char *settlement;   // 结算标志 after the save
        const char *approvalNoun; // the noun of the approval and reversal log rows
    };
    const Case cases[] = {
        {"order window GX", TDocumentKind::dkCustomerOrder, "GX", true, "未付清", "客户销售订单"},
        {"menu window DD", TDocumentKind::dkCustomerOrderMenu, "DD", false, "未付清", "销售订单单据"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentKindInfo &kind = documentKind(c.kind);
        const int moves = db.count("库存3");
        const QString number = savedOrder(c.kind);
        EXPECT_TRUE(number.startsWith(c.prefix));
        EXPECT_EQ(head(number, "完成标志"), "未完成");
        EXPECT_EQ(head(number, "交货日期"), "2026-03-20");
        EXPECT_EQ(head(number, "业务员"), "王五");
        EXPECT_EQ(head(number, "结算标志"), c.settlement);
        EXPECT_EQ(db.count("日志", "操作内容=?", {"新增销售订单单据,单据号为:" + number}), 1);

        // no right, then approval: only the flag and the date change
        Result<ApprovalOutcome> refused = orders.approve(kind, number, clerk);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message, "对不起,你没有操作此功能的权限,请您联系-系统管理员");
        clock.set(QDateTime(QDate(2026, 3, 7), QTime(9, 0, 0)));
        ASSERT_TRUE(orders.approve(kind, number, by).ok());
        EXPECT_EQ(head(number, "审核标志"), "1");
        EXPECT_EQ(head(number, "日期"), "2026-03-07");
        EXPECT_EQ(head(number, "完成标志"), "未完成");

        // open order: reversal sets the flag back, the date stays
        ASSERT_TRUE(orders.reverse(kind, number, by).ok());
        EXPECT_EQ(head(number, "审核标志"), "0");
        EXPECT_EQ(head(number, "日期"), "2026-03-07");
        const QString noun = QString::fromUtf8(c.approvalNoun) + ",单据号为:" + number;
        EXPECT_EQ(db.count("日志", "操作内容=?", {"审核" + noun}), 1);
        EXPECT_EQ(db.count("日志", "操作内容=?", {"反审核" + noun}), 1);

        // completed by a sale: the GX window refuses its reversal, the DD window reverses and keeps 已完成
        ASSERT_TRUE(orders.approve(kind, number, by).ok());
        completeBySale(number);
        EXPECT_EQ(head(number, "完成标志"), "已完成");
        Result<void> reversed = orders.reverse(kind, number, by);
        if (c.reverseOfCompletedRefused) {
            ASSERT_FALSE(reversed.ok());
            EXPECT_EQ(reversed.error().message, "本订单已经在销售开单中完成了订单导入!本单不能反审核");
            EXPECT_EQ(head(number, "审核标志"), "1");
        } else {
            ASSERT_TRUE(reversed.ok());
            EXPECT_EQ(head(number, "审核标志"), "0");
            EXPECT_EQ(head(number, "完成标志"), "已完成");
            // approved again while the sale still delivers it: it stays 已完成, so no second sale imports it
            ASSERT_TRUE(orders.approve(kind, number, by).ok());
            EXPECT_EQ(head(number, "审核标志"), "1");
            EXPECT_EQ(head(number, "完成标志"), "已完成");
        }

        // an order without lines is not approved; an unapproved order is deleted with its lines
        const QString other = savedOrder(c.kind);
        db.exec("delete from 客户订单子 where 单号=?", {other});
        Result<ApprovalOutcome> empty = orders.approve(kind, other, by);
        ASSERT_FALSE(empty.ok());
        EXPECT_EQ(empty.error().message, "没有记录可审核!");
        const QString gone = savedOrder(c.kind);
        ASSERT_TRUE(orders.remove(kind, gone, by).ok());
        EXPECT_EQ(db.count("客户订单主", "单号=?", {gone}), 0);
        EXPECT_EQ(db.count("客户订单子", "单号=?", {gone}), 0);
        EXPECT_EQ(db.count("日志", "操作内容=?", {"删除销售订单单据,单据号为:" + gone}), 1);

        // the orders themselves moved nothing: the one sale above took its 5 out
        EXPECT_EQ(db.count("库存3") - moves, 1);
        clock.set(QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0)));
        clock.advance(60);
        db.exec("delete from 销售应收款表");
        db.exec("delete from 客户售价");
    }
    EXPECT_DOUBLE_EQ(total("S1"), 90);
}

TEST_F(CustomerOrder, SavingLeavesCustomerPricesStockAndMoneyAlone)
{
    const QString number = savedOrder(TDocumentKind::dkCustomerOrder, {line("S1", "个", 5, 9.5)});
    ASSERT_TRUE(orders.approve(documentKind(TDocumentKind::dkCustomerOrder), number, by).ok());
    EXPECT_EQ(db.count("客户售价"), 0);
    EXPECT_EQ(db.count("销售应收款表"), 0);
    EXPECT_EQ(db.count("库存3"), 0);
    EXPECT_DOUBLE_EQ(total("S1"), 100);
    EXPECT_DOUBLE_EQ(db.value("select 成本价 from 客户订单子 where 单号=?", {number}).toDouble(), 2);
}

TEST_F(CustomerOrder, AChangeKeepsWhatTheOtherWindowWroteAndIsRefusedWhenStale)
{
    const DocumentKindInfo &menu = documentKind(TDocumentKind::dkCustomerOrderMenu);
    const DocumentKindInfo &plain = documentKind(TDocumentKind::dkCustomerOrder);
    DocumentRecord paid = orderDraft(TDocumentKind::dkCustomerOrderMenu, {line("S1", "个", 5, 3)});
    paid.head.rounding = Money::fromCents(1500);
    Result<QString> number = orders.save(menu, paid, SaveMode::New, by);
    ASSERT_TRUE(number.ok());
    EXPECT_EQ(head(*number, "结算标志"), "已付清");

    // the GX window changes it without a delivery date or settlement box: both stay
    Result<DocumentRecord> loaded = orders.load(plain, *number);
    ASSERT_TRUE(loaded.ok());
    DocumentRecord changed = *loaded;
    changed.head.deliveryDate.clear();
    changed.lines.first().enteredQuantity = 6;
    ASSERT_TRUE(orders.save(plain, changed, SaveMode::Change, by).ok());
    EXPECT_EQ(head(*number, "交货日期"), "2026-03-20");
    EXPECT_EQ(head(*number, "结算标志"), "已付清");

    // approved meanwhile, or deleted meanwhile: the change is refused and the stored order stays
    ASSERT_TRUE(orders.approve(menu, *number, by).ok());
    changed.lines.first().enteredQuantity = 7;
    Result<QString> stale = orders.save(menu, changed, SaveMode::Change, by);
    ASSERT_FALSE(stale.ok());
    EXPECT_TRUE(stale.error().message.startsWith("此订单已经被审核或已经完成业务,不能保存修改!"));
    EXPECT_DOUBLE_EQ(db.value("select 件数量 from 客户订单子 where 单号=?", {*number}).toDouble(), 6);
    const QString other = savedOrder(TDocumentKind::dkCustomerOrderMenu);
    Result<DocumentRecord> shown = orders.load(menu, other);
    ASSERT_TRUE(shown.ok());
    ASSERT_TRUE(orders.remove(menu, other, by).ok());
    Result<QString> deleted = orders.save(menu, *shown, SaveMode::Change, by);
    ASSERT_FALSE(deleted.ok());
    EXPECT_EQ(deleted.error().kind, ErrorKind::NotFound);
    EXPECT_EQ(db.count("客户订单主", "单号=?", {other}), 0);
}

// The DD window's approval writes 完成标志 "未完成", also over an "已完成" that no approved sale stands behind;
// the GX window's approval leaves the mark alone.
TEST_F(CustomerOrder, MenuApprovalMarksAnUndeliveredOrderOpen)
{
    for (TDocumentKind k : {TDocumentKind::dkCustomerOrderMenu, TDocumentKind::dkCustomerOrder}) {
        const bool menu = k == TDocumentKind::dkCustomerOrderMenu;
        SCOPED_TRACE(menu ? "DD" : "GX");
        const QString number = savedOrder(k);
        db.exec("update 客户订单主 set 完成标志='已完成' where 单号=?", {number});
        ASSERT_TRUE(orders.approve(documentKind(k), number, by).ok());
        EXPECT_EQ(head(number, "完成标志"), menu ? "未完成" : "已完成");
        clock.advance(60);
    }
}

// Order lines store 售价 0 and keep the entered price in 件售价; a sale's and a return's lines keep the price per
// smallest unit, which the sales summary and the return report read.
TEST_F(CustomerOrder, OnlyOrderLinesStoreTheirPricePerSmallestUnitAsZero)
{
    db.exec("update 权限密码 set 销售退货开票='1' where 工号='001'");
    struct Case {
        TDocumentKind kind;
        double price;
    };
    for (const Case &c : {Case{TDocumentKind::dkCustomerOrder, 0}, Case{TDocumentKind::dkCustomerOrderMenu, 0},
                          Case{TDocumentKind::dkSale, 9.5}, Case{TDocumentKind::dkSalesReturn, 9.5}}) {
        const DocumentKindInfo &kind = documentKind(c.kind);
        SCOPED_TRACE(kind.prefix.toString().toStdString());
        DocumentRecord r = orderDraft(c.kind, {line("S1", "个", 5, 9.5)});
        Result<QString> number = orders.save(kind, r, SaveMode::New, by);
        ASSERT_TRUE(number.ok()) << number.error().message.toStdString();
        const QString lines = kind.lineTable.toString();
        EXPECT_DOUBLE_EQ(db.value("select 售价 from " + lines + " where 单号=?", {*number}).toDouble(), c.price);
        EXPECT_DOUBLE_EQ(db.value("select 件售价 from " + lines + " where 单号=?", {*number}).toDouble(), 9.5);
        clock.advance(60);
    }
}
