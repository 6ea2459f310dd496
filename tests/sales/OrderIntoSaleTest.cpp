/*
 * Tests of `sales::saleFromApprovedOrder`, which turns an approved customer order into a sale
 * draft. The draft is saved through the sale fixture, and its approval and reversal change the
 * order's 审核标志 and 完成标志. `approvedOrder` saves and approves a two-line order. `importList` reads
 * the approved orders the order lookup lists. `rowsEverywhere` sums table counts so the tests can
 * show the import wrote nothing.
 */
#include "tests/sales/SaleFixture.h"

#include "inventory/logic/documents/OrderDocumentActions.h"
#include "sales/logic/OrderIntoSale.h"

#include <QSqlQuery>

// An approved customer order imported into a new sale: nothing written by the import; the sale's approval
// completes the order, its reversal reopens it.
class OrderIntoSale : public SaleFixture {
  protected:
    void SetUp() override
    {
        SaleFixture::SetUp();
        // This gives operator 001 the 出货订单开票 right before either test runs.
        db.exec("update 权限密码 set 出货订单开票='1' where 工号='001'");
    }
    // The second line carries discount 0.9 and remark 加急. 预发生款 is set by SQL after the save, and
    // the draft shows it as its rounding.
    QString approvedOrder()
    {
        DocumentRecord r = saleDraft({line("S3", "箱", 1, 96), line("S1", "个", 4, 3, "一号库", 0.9)});
        r.head.number = orders.newNumber(order);
        r.head.salesman = "王五";
        r.head.invoiceNumber = "FP9";
        r.lines[1].remark = "加急";
        Result<QString> number = orders.save(order, r, SaveMode::New, by);
        EXPECT_TRUE(number.ok());
        db.exec("update 客户订单主 set 预发生款=2 where 单号=?", {*number});
        EXPECT_TRUE(orders.approve(order, *number, by).ok());
        return *number;
    }
    // These are the numbers of approved orders in the year's date range that the order lookup
    // returns; a completed order drops out of the list.
    QStringList importList()
    {
        LookupFilter f;
        f.dateFrom = "2026-01-01";
        f.dateTo = "2026-12-31";
        f.approvedOnly = true;
        Result<SqlStatement> list = orders.lookupStatement(order, f);
        EXPECT_TRUE(list.ok());
        QStringList numbers;
        Result<QSqlQuery> q = db.data().run(list->sql, list->values);
        if (!q) return numbers;
        QSqlQuery rows = std::move(q).value();
        while (rows.next())
            numbers << rows.value(0).toString();
        return numbers;
    }
    // The last term counts approved, unfinished orders, so a status change alters the sum as well
    // as an inserted row.
    int rowsEverywhere()
    {
        return db.count("客户订单主") + db.count("客户订单子") + db.count("销售主") + db.count("销售子") +
               db.count("日志") + db.count("客户订单主", "审核标志=1 and 完成标志='未完成'");
    }

    // The order actions share `engine` with the sale fixture, and `order` is the customer-order
    // kind both tests save and approve.
    inventory::OrderDocumentActions orders{db.data(), engine};
    const DocumentKindInfo &order = documentKind(TDocumentKind::dkCustomerOrder);
};

TEST_F(OrderIntoSale, RoundTrip)
{
    const QString number = approvedOrder();
    EXPECT_EQ(importList(), QStringList{number});
    const int before = rowsEverywhere();
    Result<DocumentRecord> draft = sales::saleFromApprovedOrder(db.data(), number);
    ASSERT_TRUE(draft.ok()) << draft.error().message.toStdString();
    // An equal sum before and after shows the import inserted nothing and left the order's status
    // alone.
    EXPECT_EQ(rowsEverywhere(), before);
    EXPECT_EQ(draft->head.partyCode, "K01");
    EXPECT_EQ(draft->head.partyName, "东方超市");
    EXPECT_EQ(draft->head.salesman, "王五");
    EXPECT_EQ(draft->head.orderNumber, number);
    EXPECT_EQ(draft->head.invoiceNumber, "FP9");
    // 预发生款 of 2 arrives as 200 cents.
    EXPECT_EQ(draft->head.rounding, Money::fromCents(200));
    EXPECT_EQ(draft->head.summary, "销售出货"); // a sale, whatever the order's 摘要
    ASSERT_EQ(draft->lines.size(), 2);
    EXPECT_EQ(draft->lines[0].productCode, "S3");
    EXPECT_EQ(draft->lines[0].enteredUnit, "箱");
    EXPECT_DOUBLE_EQ(draft->lines[1].enteredQuantity, 4);
    EXPECT_DOUBLE_EQ(draft->lines[1].discount, 0.9);
    EXPECT_DOUBLE_EQ(draft->lines[1].enteredPrice, 3);
    EXPECT_EQ(draft->lines[1].productionDate, "加急"); // the sale's column 9, stored as its 备注

    DocumentRecord sale = *draft;
    sale.head.number = engine.newNumber(this->sale);
    sale.head.date = "2026-03-05";
    Result<sales::SaleSaveOutcome> saved = saveSale(sale);
    ASSERT_TRUE(saved.ok());
    // The saved sale's 发票号 holds the order number it came from.
    EXPECT_EQ(db.value("select 发票号 from 销售主 where 单号=?", {saved->number}).toString(), number);
    ASSERT_TRUE(engine.approve(this->sale, saved->number, by).ok());
    EXPECT_EQ(db.count("客户订单主", "单号=? and 审核标志=1 and 完成标志='已完成'", {number}), 1);
    EXPECT_TRUE(importList().isEmpty());
    // Once the order is completed, importing it again is refused, not reported missing.
    Result<DocumentRecord> again = sales::saleFromApprovedOrder(db.data(), number);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().kind, ErrorKind::Refused);

    // Reversing the sale takes the order back to unapproved and 未完成.
    ASSERT_TRUE(engine.reverse(this->sale, saved->number, by).ok());
    EXPECT_EQ(db.count("客户订单主", "单号=? and 审核标志=0 and 完成标志='未完成'", {number}), 1);
}

TEST_F(OrderIntoSale, AnUnapprovedOrMissingOrderIsRefused)
{
    const QString number = approvedOrder();
    // Reversing the order leaves it unapproved, which the import refuses.
    ASSERT_TRUE(orders.reverse(order, number, by).ok());
    Result<DocumentRecord> open = sales::saleFromApprovedOrder(db.data(), number);
    ASSERT_FALSE(open.ok());
    EXPECT_EQ(open.error().kind, ErrorKind::Refused);
    // GX000 matches no order, so the error kind is NotFound.
    Result<DocumentRecord> missing = sales::saleFromApprovedOrder(db.data(), "GX000");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
}
