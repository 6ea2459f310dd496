/*
 * Tests the import logic without windows. openOrdersStatement builds the open-order query,
 * receiptFromOrder turns an order into a receipt draft, and the engine's save and approve of that
 * draft complete the order. Three orders differ only in approval and finish state, and the
 * refusals are checked after GJ1 has been completed.
 */
#include "purchasing/logic/OrderImport.h"

#include "tests/support/DocumentFixture.h"

using OrderImport = DocumentFixture;
using namespace purchasing;

namespace {
void addOrder(TestDatabase &db, const QString &number, int approved, const QString &state)
{
    db.exec("insert into 采购订单主(单号,供应商,公司名,账户,审核标志,完成标志,交货日期,本次付款,发票号码) "
            "values(?,'G01','红星批发','现金',?,?,'2026-03-04',1.5,'FP9')",
            {number, approved, state});
    db.exec("insert into 采购订单子(序号,单号,编码,大单位,件数量,入库仓库,进率,件进价,品名) values "
            "(1,?,'S3','箱',2,'一号库',1,120,'铅笔'),(2,?,'S1','个',5,'二号库',0.9,3,'毛巾')",
            {number, number});
}
} // namespace

TEST_F(OrderImport, OpenOrderBecomesAReceiptDraftThatApprovalCompletes)
{
    addOrder(db, "GJ1", 0, "未完成");
    addOrder(db, "GJ2", 1, "未完成");
    addOrder(db, "GJ3", 0, "已完成");

    // The filter's date range covers March 2026 and its other fields are empty, so only GJ1, open
    // and unapproved, is listed.
    Result<SqlStatement> list = openOrdersStatement({"2026-03-01", "2026-03-31", "", "", "", "", false, ""});
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(*db.data().column(list->sql, list->values), QStringList{"GJ1"});

    Result<DocumentRecord> draftReceipt = receiptFromOrder(db.data(), "GJ1");
    ASSERT_TRUE(draftReceipt.ok()) << draftReceipt.error().message.toStdString();
    EXPECT_EQ(draftReceipt->head.orderNumber, "GJ1");
    EXPECT_EQ(draftReceipt->head.partyName, "红星批发");
    // The order's 本次付款 of 1.5 becomes a rounding of 150 cents.
    EXPECT_EQ(draftReceipt->head.rounding, Money::fromCents(150));
    ASSERT_EQ(draftReceipt->lines.size(), 2);
    // The second line's amount is 5 × 3 × 0.9 = 13.5, that is 1350 cents.
    EXPECT_EQ(draftReceipt->lines[1].amount, Money::fromCents(1350));

    DocumentRecord toSave = *draftReceipt;
    toSave.head.number = engine.newNumber(receipt);
    toSave.head.date = "2026-03-05";
    Result<QString> number = engine.save(receipt, toSave, SaveMode::New, by);
    ASSERT_TRUE(number.ok());
    Result<ApprovalOutcome> approved = engine.approve(receipt, *number, by);
    ASSERT_TRUE(approved.ok());
    EXPECT_EQ(db.count("采购订单主", "单号='GJ1' and 审核标志=1 and 完成标志='已完成'"), 1);
    // The amount owed is the lines' 240 + 13.5 = 253.5 less the 1.5 rounding, which gives 252.
    EXPECT_DOUBLE_EQ(db.value("select 还欠进货款 from 采购应付款表").toDouble(), 252);

    // Once completed, GJ1 is refused just like the approved GJ2 and the finished GJ3.
    for (const char *refused : {"GJ2", "GJ3", "GJ1"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(receiptFromOrder(db.data(), refused).error().kind, ErrorKind::Refused);
    }
    EXPECT_EQ(receiptFromOrder(db.data(), "GJ404").error().kind, ErrorKind::NotFound);
    EXPECT_FALSE(openOrdersStatement({"", "", "", "", "", "", false, "公司名 desc"}).ok());
}
