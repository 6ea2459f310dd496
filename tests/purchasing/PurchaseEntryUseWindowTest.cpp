// The purchasing entry windows as a shop owner uses them: mouse clicks on every toolbar button, the supplier
// typed into 供商名称 with its list, and the lookups' columns.
#include "purchasing/windows/PurchaseOrderForm.h"
#include "purchasing/windows/PurchaseOrderMenuForm.h"
#include "purchasing/windows/PurchaseReceiptForm.h"
#include "purchasing/windows/PurchaseReceiptLookup.h"
#include "purchasing/windows/PurchaseReturnForm.h"
#include "purchasing/windows/PurchaseReturnLookup.h"

#include "tests/support/EntryToolbarClicks.h"
#include "tests/support/FixedClock.h"
#include "tests/support/LostCommit.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"
#include "tests/support/UserInput.h"

#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/OrderDocumentActions.h"

#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QFrame>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using G = DocumentLineGrid;

// Suppliers 丰收粮油 and 丰源商贸, S1 in 个 (进价 2.5) with 50 in 一号仓库; the operator holds the purchase rights.
class PurchaseEntryUse : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addOperator("001", "张经理", {"审核单据", "反审单据", "采购进货开票", "采购退货开票", "进货订单开票"});
        loginState().UserOrd = "001";
        loginState().UserName = "张经理";
        loginState().LoginLocation = "一号仓库";
        db.exec("insert into 供应商(编码,公司名) values('GYS1','丰收粮油'),('GYS2','丰源商贸'),('LH','蓝海水产')");
        db.addProduct("S1", "可乐", 2.5, "1个", "个");
        db.exec("update 商品 set 单位='个'");
        db.addLocation("一号仓库");
        db.exec("update 一号仓库 set 数量=50");
        db.exec("update 库存 set 数量=50");
    }
    void TearDown() override { loginState() = LoginState(); }

    // The supplier typed and taken with Enter, then S1 typed into the line with its quantity and price.
    static void typeDocument(TDocumentEntryForm &w)
    {
        w.findChild<QLineEdit *>("Edit3")->setFocus();
        typeIntoFocus("蓝海\n");
        G *grid = w.lineGrid();
        ASSERT_TRUE(grid->hasFocus()) << "the focus stayed in the supplier box";
        typeIntoFocus("S1\n");
        ASSERT_EQ(grid->cell(0, G::Code), "S1");
        grid->setCurrentCell(0, G::Quantity);
        typeIntoFocus("4\n");
        if (grid->cell(0, G::Location).trimmed().isEmpty()) grid->setCell(0, G::Location, "一号仓库");
    }

    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    ScriptedPrompts prompts;
    inventory::DocumentEngine engine{db.data()};
    inventory::OrderDocumentActions orders{db.data(), engine};
};

TEST_F(PurchaseEntryUse, EveryToolbarButtonOfEachPurchasingEntryWindowDoesItsWorkWhenClicked)
{
    EntryClickCase c;
    c.fill = typeDocument;
    {
        SCOPED_TRACE("进货入库");
        purchasing::PurchaseReceiptForm receipt(db.data(), engine);
        checkEveryToolbarClick(receipt, db, prompts, c);
    }
    {
        SCOPED_TRACE("采购退货");
        purchasing::PurchaseReturnForm ret(db.data(), engine);
        checkEveryToolbarClick(ret, db, prompts, c);
    }
    {
        SCOPED_TRACE("采购订单");
        purchasing::PurchaseOrderForm order(db.data(), orders);
        checkEveryToolbarClick(order, db, prompts, c);
    }
}

// The menu's order window pages through the same orders as 采购订单: it gets a set of its own.
TEST_F(PurchaseEntryUse, EveryToolbarButtonOfTheMenuOrderWindowDoesItsWorkWhenClicked)
{
    EntryClickCase c;
    c.fill = typeDocument;
    purchasing::PurchaseOrderMenuForm order(db.data(), orders);
    checkEveryToolbarClick(order, db, prompts, c);
}

TEST_F(PurchaseEntryUse, TypingASupplierListsThemAndEnterInTheListTakesOne)
{
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    QTableWidget *list = takeSecondListedParty(window, "丰", 2, "input_modi_supplier_list");
    EXPECT_EQ(list->item(1, 1)->text(), "丰源商贸");
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit4")->text(), "GYS2");
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit3")->text(), "丰源商贸");
}

TEST_F(PurchaseEntryUse, TheLookupsShowThePartsColumnsAndTitles)
{
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    ASSERT_TRUE(newAndSave(window, typeDocument)) << prompts.last().toStdString();

    purchasing::PurchaseReceiptLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::Browse, nullptr);
    showAllFound(lookup);
    EXPECT_EQ(shownColumnTitles(lookup, "DBGrid1"),
              (QStringList{"单号", "订单号", "货位", "供应商", "公司名", "数量合计", "金额合计", "审核标志", "日期",
                           "时间", "操作员"}));
    const QStringList lines = shownColumnTitles(lookup, "DBGrid2");
    EXPECT_TRUE(lines.contains("折扣"));
    EXPECT_FALSE(lines.contains("进价"));
    auto *lineGrid = lookup.findChild<DataGrid *>("DBGrid2");
    EXPECT_EQ(lineGrid->displayText(lineGrid->rowAtPosition(0), lineGrid->columnOf("件进价")), "2.50");
    keepPicture(&lookup, "PurchaseReceiptLookup");
}

} // namespace

// The server's answer to 保存 is lost after it stored the receipt: the window says the connection was lost and stays
// editing; the quantity changed and 保存 clicked again, it shows the one stored receipt, under its number, with the
// quantity on screen.
TEST_F(PurchaseEntryUse, SavingAgainAfterTheAnswerWasLostShowsTheOneStoredReceipt)
{
    SERVER_ONLY();
    purchasing::PurchaseReceiptForm window(db.data(), engine);
    {
        LostCommit lost;
        EXPECT_FALSE(newAndSave(window, typeDocument));
    }
    EXPECT_TRUE(prompts.last().contains("连接已断开")) << prompts.last().toStdString();
    const QString number = window.currentNumber();
    G *grid = window.lineGrid();
    clickCell(grid, 0, G::Quantity);
    typeIntoFocus("6\n");
    userClick(window.findChild<QToolButton *>("SBO1BC"));
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(window.currentNumber(), number);
    EXPECT_EQ(db.count("进货主"), 1);
    EXPECT_EQ(db.count("进货主", "单号=?", {number}), 1);
    EXPECT_EQ(db.value("select 数量 from 进货子 where 单号=?", {number}).toDouble(), 6);
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit7")->text(), "15.00");
}
