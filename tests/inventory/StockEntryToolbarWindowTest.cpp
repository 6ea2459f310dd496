// Every toolbar button of the inventory's entry windows, clicked with the mouse as a user clicks it.
#include "inventory/windows/kcdb_frm.h"
#include "inventory/windows/kcdb_loc_frm.h"
#include "inventory/windows/kcpd_modi_frm.h"
#include "inventory/windows/other_input_frm.h"
#include "inventory/windows/other_out_sell_frm.h"

#include "tests/support/EntryToolbarClicks.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"

#include "inventory/logic/DocumentEngine.h"
#include "inventory/logic/StocktakeActions.h"

#include "foundation/windows/DataGrid.h"
#include "foundation/windows/OperatorSession.h"
#include "foundation/windows/documents/DocumentLineGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using G = DocumentLineGrid;

// B12 (bar code 6900000000120) with 30 in 一号库; two locations; an operator with every right the windows check.
class StockEntryToolbarWindow : public ::testing::Test {
  protected:
    // Registers operator 001 with all six rights the windows check and makes that operator the
    // logged-in one at 一号库. The same stock of 30 worth 45 is then written to the location table,
    // to the 库存 total and to 库存3, so all three start out equal.
    void SetUp() override
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("王库管"),
                       {QStringLiteral("审核单据"), QStringLiteral("反审单据"), QStringLiteral("库存盘点调整"),
                        QStringLiteral("库存调拨"), QStringLiteral("其它出库开票"), QStringLiteral("其它入库开票")});
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("王库管");
        loginState().LoginLocation = QStringLiteral("一号库");
        db.addProduct(QStringLiteral("B12"), QStringLiteral("饮料"), 1.5);
        // With no where clause this update sets every product row, and B12 is the only one. Its 备注
        // holds the bar code that scan() types later.
        db.exec("update 商品 set 单位='个',售价=2,备注='6900000000120'");
        db.addLocation(QStringLiteral("一号库"));
        db.addLocation(QStringLiteral("二号库"));
        db.exec("update 一号库 set 数量=30,金额=45");
        db.exec("update 库存 set 数量=30,金额=45");
        db.exec("insert into 库存3(货位,编码,数量,金额,日期,标记) values('一号库','B12',30,45,'2026-05-01',0)");
    }
    // The login state is shared by the whole process, so it is reset here; otherwise the next test
    // would start logged in as 001.
    void TearDown() override { loginState() = LoginState(); }

    // The bar code typed into the scan box, as a scanner types it.
    // The transfer has no scan box: B12 typed into the line, 2 of them, from 一号库 to 二号库.
    static void typeTransferLine(TDocumentEntryForm &w)
    {
        // Code and quantity are typed through the focused cell and ended with Enter, as a user
        // types them. Location and destination (Free9) are set straight into the cells. The
        // ASSERT, being inside a helper, returns only from this helper and not from the calling
        // test.
        G *grid = w.lineGrid();
        grid->setFocus();
        grid->setCurrentCell(0, G::Code);
        typeIntoFocus(QStringLiteral("B12\n"));
        ASSERT_EQ(grid->cell(0, G::Code), QStringLiteral("B12"));
        grid->setCurrentCell(0, G::Quantity);
        typeIntoFocus(QStringLiteral("2\n"));
        grid->setCell(0, G::Location, QStringLiteral("一号库"));
        grid->setCell(0, G::Free9, QStringLiteral("二号库"));
    }
    static void scan(TDocumentEntryForm &w)
    {
        // The scan box is found by its object name. The bar code followed by Enter goes to
        // whichever widget has focus, so the focus has to be set first.
        auto *box = w.findChild<QLineEdit *>(QStringLiteral("Txminput"));
        box->setFocus();
        typeIntoFocus(QStringLiteral("6900000000120\n"));
    }

    // Members are built in the order they are declared, so db already exists when engine is
    // constructed from db.data().
    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    ScriptedPrompts prompts;
    inventory::DocumentEngine engine{db.data()};
};

TEST_F(StockEntryToolbarWindow, EveryButtonOfTheStocktakeWorksByMouse)
{
    // The stocktake window works through StocktakeActions, which is built on the same engine the
    // other windows use.
    inventory::StocktakeActions sheets{db.data(), engine};
    Tfrm_kcpd_modi window(db.data(), sheets);
    EntryClickCase c;
    c.newPrompt = QStringLiteral("请先选择您要盘点的仓库!");
    c.reversalCloses = true;
    // Key_End picks the last item in the list. The list is in GBK order, which puts 一号库 after 二号库;
    // the order test below checks this.
    const auto chooseLocation = [](TDocumentEntryForm &w) {
        auto *location = w.findChild<QComboBox *>(QStringLiteral("ComboBox3"));
        location->setFocus();
        QTest::keyClick(location, Qt::Key_End); // the last of 二号库, 一号库
        ASSERT_EQ(location->currentText(), QStringLiteral("一号库"));
    };
    // Chooses the location, then types B12 and a count of 28 against the 30 in stock.
    c.fill = [chooseLocation](TDocumentEntryForm &w) {
        chooseLocation(w);
        w.lineGrid()->setFocus();
        typeIntoFocus(QStringLiteral("B12\n"));
        w.lineGrid()->setCurrentCell(0, G::Quantity);
        typeIntoFocus(QStringLiteral("28\n"));
    };
    // 盘点机导入, on a sheet being counted, opens the collector window beside it
    c.ownButtons[QStringLiteral("SButton1")] = [chooseLocation](TDocumentEntryForm &w, QWidget *button) {
        // This handler replaces the generic check for SButton1. It clicks TBO5B, chooses the
        // location, and expects the click on SButton1 to open at least one window, which
        // closeWhatOpens also closes. It then expects the sheet to be enabled again, and ends with
        // SBO2BC.
        userClick(w.findChild<QToolButton *>(QStringLiteral("TBO5B")));
        chooseLocation(w);
        EXPECT_FALSE(closeWhatOpens([&] { userClick(button); }).isEmpty()) << "盘点机导入 opened nothing";
        EXPECT_TRUE(w.isEnabled()) << "the sheet stayed disabled after the collector closed";
        userClick(w.findChild<QToolButton *>(QStringLiteral("SBO2BC")));
    };
    checkEveryToolbarClick(window, db, prompts, c);
}

TEST_F(StockEntryToolbarWindow, EveryButtonOfTheTransferWorksByMouse)
{
    // The transfer has no scan box, so its line is filled by typing into the grid.
    Tfrm_kcdb window(db.data(), engine);
    EntryClickCase c;
    c.fill = [](TDocumentEntryForm &w) { typeTransferLine(w); };
    checkEveryToolbarClick(window, db, prompts, c);
}

TEST_F(StockEntryToolbarWindow, EveryButtonOfTheOtherIssueAndReceiptWorksByMouse)
{
    // One case object serves both windows. Each run is wrapped in SCOPED_TRACE, so a failure names
    // the window it came from.
    EntryClickCase c;
    c.fill = [](TDocumentEntryForm &w) { scan(w); };
    // the help button shows the tip strip
    c.ownButtons[QStringLiteral("helpbutton")] = [](TDocumentEntryForm &w, QWidget *button) {
        userClick(button);
        EXPECT_TRUE(w.findChild<QWidget *>(QStringLiteral("Panel11"))->isVisible()) << "功能操作键说明 showed nothing";
    };
    {
        SCOPED_TRACE("其它出库");
        Tfrm_other_out_sell issue(db.data(), engine);
        checkEveryToolbarClick(issue, db, prompts, c);
    }
    {
        SCOPED_TRACE("其它入库");
        Tfrm_other_input receipt(db.data(), engine);
        checkEveryToolbarClick(receipt, db, prompts, c);
    }
}

TEST_F(StockEntryToolbarWindow, LocationListsAreInTheShopsGbkOrder)
{
    // Two more locations make four names, enough to tell GBK order apart from code-point order.
    db.addLocation(QStringLiteral("退货暂存仓"));
    db.addLocation(QStringLiteral("门店仓库"));
    // GBK order: 二 (B6FE), 门 (C3C5), 退 (CDCB), 一 (D2BB); code points would put 一 first
    const QStringList gbk{QStringLiteral("二号库"), QStringLiteral("门店仓库"), QStringLiteral("退货暂存仓"),
                          QStringLiteral("一号库")};
    // Empty item texts are skipped, so a blank entry in a combo box does not change the compared
    // list.
    const auto items = [](QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            if (!box->itemText(i).isEmpty()) out << box->itemText(i);
        return out;
    };
    inventory::StocktakeActions sheets{db.data(), engine};
    Tfrm_kcpd_modi stocktake(db.data(), sheets);
    EXPECT_EQ(items(stocktake.findChild<QComboBox *>(QStringLiteral("ComboBox3"))), gbk);
    Tfrm_kcdb transfer(db.data(), engine);
    // The transfer has two location lists, and both must follow the same order.
    for (const char *list : {"Panel10", "Panel11"})
        EXPECT_EQ(items(transfer.findChild<QComboBox *>(QString::fromLatin1(list))), gbk) << list;
}

TEST_F(StockEntryToolbarWindow, TheTransferLookupShowsOnlyThePartsColumns)
{
    Tfrm_kcdb window(db.data(), engine);
    window.show();
    // A transfer is saved with SBO1BC; if the window is still editing afterwards, the last prompt
    // is printed as the reason.
    userClick(window.findChild<QToolButton *>(QStringLiteral("TBO5B")));
    typeTransferLine(window);
    userClick(window.findChild<QToolButton *>(QStringLiteral("SBO1BC")));
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    // The lookup opens in Browse mode. BitBtn1Click fills it, and it is shown at a fixed size
    // before its columns are read.
    Tfrm_kcdb_loc lookup(db.data(), engine, TDocumentLookupForm::Mode::Browse, nullptr);
    lookup.BitBtn1Click();
    lookup.resize(1200, 700);
    lookup.show();
    // Collects the header titles of the columns that are not hidden, in model order.
    const auto shown = [&](const char *gridName) {
        QStringList titles;
        QTableView *view = lookup.findChild<DataGrid *>(QString::fromLatin1(gridName))->view();
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!view->isColumnHidden(c)) titles << view->model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    };
    EXPECT_EQ(shown("DBGrid1"),
              (QStringList{QStringLiteral("单号"), QStringLiteral("数量合计"), QStringLiteral("金额合计"),
                           QStringLiteral("审核标志"), QStringLiteral("日期"), QStringLiteral("时间"),
                           QStringLiteral("操作员")}));
    // For the line grid, only the absence of 进率 and 数量 is checked, not the full list of columns.
    const QStringList lines = shown("DBGrid2");
    EXPECT_FALSE(lines.contains(QStringLiteral("进率")));
    EXPECT_FALSE(lines.contains(QStringLiteral("数量")));
    // Saves an image of the lookup window under this name.
    keepPicture(&lookup, QStringLiteral("kcdb_loc_frm"));
}

} // namespace
