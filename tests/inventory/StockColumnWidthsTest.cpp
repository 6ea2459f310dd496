// The stock lists' columns as they are laid out on screen: the windows are shown, so the grid fits its columns
// (a grid that is never shown skips the fitting, and a column of width 0 still counts as shown there).
#include "inventory/windows/StockAdjustmentForm.h"
#include "inventory/windows/StockQueryForm.h"

#include "inventory/logic/StockTables.h"

#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// 苹果 (bar code 6901234567892) 5 in 东库.
class StockColumnWidths : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"), {QStringLiteral("库存调整")});
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张经理");
        db.addProduct(QStringLiteral("A"), QStringLiteral("苹果"), 12);
        db.exec(QStringLiteral("update 商品 set 备注='6901234567892',条码='6901234567892'"));
        db.addLocation(QStringLiteral("东库"));
        db.exec(QStringLiteral("update 东库 set 数量=5,金额=50 where 编码='A'"));
        ASSERT_TRUE(RebuildStockTotals(db.data(), {QStringLiteral("A")}).ok());
    }
    void TearDown() override { loginState() = LoginState(); }

    // The width of the shown column of that title, as laid out (-1: no such column shown).
    static int shownWidth(const DataGrid *grid, const QString &title)
    {
        for (int column : grid->shownColumns())
            if (grid->columnTitles().at(column) == title) return grid->view()->horizontalHeader()->sectionSize(column);
        return -1;
    }

    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    TestDatabase db;
    ScriptedPrompts prompts;
};

} // namespace

// The location query hides a column titled 条形码 and shows the bar code under that title; the adjustment list,
// opened after it, shows its own 条形码: both show the whole bar code.
TEST_F(StockColumnWidths, AColumnTheProgramHidesNarrowsNoColumnOfItsTitle)
{
    inventory::LocationStockQueryForm location(db.data(), QStringLiteral("东库"));
    location.show();
    ASSERT_EQ(location.grid()->rowCount(), 1);
    const int barcodeWidth =
        QFontMetrics(location.grid()->view()->font()).horizontalAdvance(QStringLiteral("6901234567892"));
    EXPECT_GE(shownWidth(location.grid(), QStringLiteral("条形码")), barcodeWidth);
    location.close();

    inventory::StockAdjustmentForm adjustment(db.data(), QStringLiteral("东库"));
    adjustment.show();
    ASSERT_EQ(adjustment.grid()->rowCount(), 1);
    EXPECT_GE(shownWidth(adjustment.grid(), QStringLiteral("条形码")), barcodeWidth);
}
