/*
 * Checks the report data built from purchase documents: the print rows of one saved receipt, the
 * receipt statement for a date range, and the return statement in a chosen order. It also checks
 * two lookups used when printing: a product's bar code by its name, and a customer name that falls
 * back to the typed text.
 */
#include "purchasing/logic/ReceiptPrint.h"

#include "tests/support/DocumentFixture.h"

using ReceiptPrint = DocumentFixture;
using namespace purchasing;

TEST_F(ReceiptPrint, PrintRowsFollowTheLinesAndTheStatementTheFilter)
{
    // The second line's amount is 5 × 3 = 15, which is checked below.
    const QString number = saved({line("S3", "箱", 2, 120), line("S1", "个", 5, 3)});
    Result<ReportDataSet> rows = receiptPrintDataSet(db.data(), number);
    ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->value(0, rows->columnIndex("公司名")).toString(), "红星批发");
    EXPECT_DOUBLE_EQ(rows->value(1, rows->columnIndex("金额")).toDouble(), 15);

    Result<ReportDataSet> list =
        receiptStatementDataSet(db.data(), {"2026-03-01", "2026-03-31", "", "", "", "", false, ""});
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(list->rowCount(), 1);
    // A filter whose last field ends in ';' gives an error instead of rows.
    EXPECT_FALSE(receiptStatementDataSet(db.data(), {"", "", "", "", "", "", false, "金额合计;"}).ok());

    // the return lookup's statement: the same five columns from the returns, in the chosen order
    db.exec("insert into 退货主(单号,供应商,公司名,备注,数量合计,金额合计,审核标志,日期) values "
            "('CH2','G01','红星批发','',0,30,0,'2026-03-05'),('CH1','G01','红星批发','',0,45,1,'2026-03-06')");
    Result<ReportDataSet> returns =
        purchaseStatementDataSet(db.data(), documentKind(TDocumentKind::dkPurchaseReturn),
                                 {"2026-03-01", "2026-03-31", "", "", "", "", false, "金额合计"});
    ASSERT_TRUE(returns.ok()) << returns.error().message.toStdString();
    ASSERT_EQ(returns->rowCount(), 2);
    // The rows are ordered by 金额合计, so CH2 (30) comes before CH1 (45).
    EXPECT_EQ(returns->value(0, returns->columnIndex("单号")).toString(), "CH2");
    EXPECT_EQ(returns->value(1, returns->columnIndex("公司名")).toString(), "红星批发");
    EXPECT_DOUBLE_EQ(returns->value(1, returns->columnIndex("金额合计")).toDouble(), 45);

    EXPECT_EQ(productBarcodeByName(db.data(), "铅笔"), "6900000000035");
    // A name with no matching customer comes back exactly as typed.
    EXPECT_EQ(customerNameOrTyped(db.data(), "无此客户"), "无此客户");
}
