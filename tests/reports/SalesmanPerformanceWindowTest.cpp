/*
 * Checks SalesmanPerformanceForm end to end: default dates from a fixed clock, a query with footer
 * totals, a failed refresh, window size, combo widths, and the refusal to export an empty list.
 * Session gives each test a database with operator 001 and writes that operator into loginState.
 * Messages shown by the form are read back through last() and shown.
 */
#include "reports/windows/SalesmanPerformanceForm.h"

#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace reports;

namespace {

struct Session {
    TestDatabase db;
    ScriptedPrompts prompts;
    Session()
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("张三"));
        // loginState() is shared, so every Session overwrites the same user fields.
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张三");
    }
};

} // namespace

TEST(SalesmanPerformanceWindow, QueryShowsTotalsAndReportsAFailure)
{
    Session s;
    FixedClock clock(QDateTime(QDate(2025, 3, 20), QTime(10, 0)));
    s.db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"));
    s.db.exec(QStringLiteral("insert into 客户(编码,公司名) values('C1','城东店')"));
    s.db.exec(QStringLiteral(
        "insert into 销售主(单号,客户编码,客户名称,日期,审核标志) values('X1','C1','城东店','2025-03-10',1),"
        "('X2','C1','城东店','2025-03-11',0)"));
    // X1's two P1 lines add up to 12 for 36 and form one row. X2's 50 for 150 is unapproved and
    // left out.
    s.db.exec(QStringLiteral(
        "insert into 销售子(单号,编码,品名,数量,金额) values('X1','P1','可乐',10,30),('X1','P1','可乐',2,6),"
        "('X2','P1','可乐',50,150)"));
    SalesmanPerformanceForm window(s.db.data());
    // Today is 2025-03-20, and the start date opens 30 days earlier, on 2025-02-18.
    EXPECT_EQ(window.findChild<QDateEdit *>(QStringLiteral("DateTimePicker1"))->date(), QDate(2025, 2, 18));
    EXPECT_EQ(window.grid()->rowCount(), 0);
    // The grid stays empty until BitBtn1 runs the query.
    clickButton(window, "BitBtn1");
    ASSERT_EQ(window.grid()->rowCount(), 1);
    EXPECT_EQ(window.grid()->footerText(QStringLiteral("品名")), QStringLiteral("合计："));
    EXPECT_EQ(window.grid()->footerText(QStringLiteral("销售数量[最小单位统计]")), QStringLiteral("12.00"));
    EXPECT_EQ(window.grid()->footerText(QStringLiteral("销售金额")), QStringLiteral("36.00"));

    // With 销售子 gone, the refresh fails, a message is shown, and the grid is emptied.
    s.db.exec(QStringLiteral("drop table 销售子"));
    clickButton(window, "btnRefresh");
    EXPECT_FALSE(s.prompts.shown.isEmpty());
    EXPECT_EQ(window.grid()->rowCount(), 0);
}

TEST(SalesmanPerformanceWindow, OpensShowingItsFiltersInOneRowAndAPageOfRows)
{
    Session s;
    SalesmanPerformanceForm performance(s.db.data());
    performance.show();
    // The window is at least 600 high and no narrower than its layout needs, within 1280 × 800.
    EXPECT_GE(performance.height(), 600);
    EXPECT_GE(performance.width(), performance.minimumSizeHint().width());
    EXPECT_LE(performance.width(), 1280);
    EXPECT_LE(performance.height(), 800);
    keepPicture(&performance, QStringLiteral("SalesmanPerformanceForm"));
}

TEST(SalesmanPerformanceWindow, DistrictAndStreetBoxesShowATenCharacterName)
{
    Session s;
    SalesmanPerformanceForm performance(s.db.data());
    performance.show();
    for (const char *name : {"ComboBox2", "ComboBox3"}) {
        auto *box = performance.findChild<QComboBox *>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        // The sample name is ten characters, measured in the box's own font.
        EXPECT_GE(box->lineEdit()->width(),
                  box->fontMetrics().horizontalAdvance(QStringLiteral("城东新区第一商业街道")))
            << name;
    }
}

TEST(SalesmanPerformanceWindow, ExportOfAnEmptyListIsRefused)
{
    Session s;
    ScriptedFileDialogs files;
    // Export permission is granted, so the refusal below comes from the empty list.
    s.db.exec(QStringLiteral("update 权限密码 set 导出数据到excel='1'"));
    SalesmanPerformanceForm report(s.db.data());
    clickButton(report, "btnExport");
    EXPECT_EQ(s.prompts.last(), QStringLiteral("当前无数据可导出!"));
}
