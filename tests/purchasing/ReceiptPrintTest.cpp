#include "purchasing/logic/ReceiptPrint.h"

#include "tests/support/DocumentFixture.h"

using ReceiptPrint = DocumentFixture;
using namespace purchasing;

TEST_F(ReceiptPrint, PrintRowsFollowTheLinesAndTheStatementTheFilter)
{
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
    EXPECT_FALSE(receiptStatementDataSet(db.data(), {"", "", "", "", "", "", false, "金额合计;"}).ok());

    EXPECT_EQ(productBarcodeByName(db.data(), "铅笔"), "6900000000035");
    EXPECT_EQ(customerNameOrTyped(db.data(), "无此客户"), "无此客户");
}
