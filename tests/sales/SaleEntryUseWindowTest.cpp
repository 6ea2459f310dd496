// The sales entry windows as a shop owner uses them: mouse clicks on every toolbar button, the customer typed
// into 客户名称, the 备注 box, the 性质 and money boxes, a lost race for an approval, and the lookup's columns.
#include "tests/sales/CustomerWindowFixture.h"

#include "sales/windows/CustomerOrderForm.h"
#include "sales/windows/CustomerOrderMenuForm.h"
#include "sales/windows/CustomerReturnForm.h"
#include "sales/windows/LendingForm.h"
#include "sales/windows/SaleForm.h"
#include "sales/windows/SaleLookup.h"

#include "tests/support/EntryToolbarClicks.h"
#include "tests/support/Pictures.h"

#include "foundation/windows/lists/DataGrid.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Adds to the customer-window fixture two customers whose codes share the prefix SZ, one borrower,
// and the lending right for operator 001.
class SaleEntryUse : public CustomerWindowFixture {
  protected:
    void SetUp() override
    {
        CustomerWindowFixture::SetUp();
        // Gives operator 001 the 借还货管理 right ahead of the 借出归还 window's toolbar test.
        db.exec("update 权限密码 set 借还货管理='1' where 工号='001'");
        // SZ01 and SZ02 both match SZ, so typing SZ lists two rows; their different 性质 (价格6 and
        // 售价) show which one the window took.
        db.exec("insert into 客户(编码,公司名,性质,联系人,电话一) values('SZ01','市政府食堂','价格6','王师傅','8801'),"
                "('SZ02','市政中心','售价','李会计','8802')");
        // The borrower that the lending window's fill finds by typing 赵.
        db.exec("insert into 借货人表(编码,联系人,电话,住址) values('J01','赵大','138','城东')");
    }
    // The customer typed into 客户名称 and taken with Enter, then S1 typed into the line with its quantity.
    static void typeDocument(TDocumentEntryForm &w, const QString &customer = "K01", const QString &quantity = "2")
    {
        // Edit3 is the 客户名称 box; Enter there takes the customer and must move the focus to the
        // line grid before the code is typed.
        w.findChild<QLineEdit *>("Edit3")->setFocus();
        typeIntoFocus(customer + "\n");
        G *grid = w.lineGrid();
        ASSERT_TRUE(grid->hasFocus()) << "the focus stayed in the customer box";
        typeIntoFocus("S1\n");
        ASSERT_EQ(grid->cell(0, G::Code), "S1");
        // The quantity is typed into the Quantity cell of the same row, and Enter commits it.
        grid->setCurrentCell(0, G::Quantity);
        typeIntoFocus(quantity + "\n");
        // A location is filled in only when entering the product left none, so a location the
        // window chose itself is kept.
        if (grid->cell(0, G::Location).trimmed().isEmpty()) grid->setCell(0, G::Location, "一号仓库");
    }
    // A sale typed in after 新增 and saved, by mouse and keys.
    static bool newSavedSale(sales::SaleForm &window)
    {
        return newAndSave(window, [](TDocumentEntryForm &w) { typeDocument(w); });
    }
    static QString text(QWidget &w, const char *name) { return w.findChild<QLineEdit *>(name)->text(); }
};

// The same typed document is run through the shared click check on each window; each window lives
// in its own block and is destroyed before the next is built.
TEST_F(SaleEntryUse, EveryToolbarButtonOfEachSalesEntryWindowDoesItsWorkWhenClicked)
{
    EntryClickCase c;
    c.fill = [](TDocumentEntryForm &w) { typeDocument(w); };
    {
        SCOPED_TRACE("销售出货");
        sales::SaleForm sale(db.data(), engine);
        checkEveryToolbarClick(sale, db, prompts, c);
    }
    {
        SCOPED_TRACE("销售订单");
        sales::CustomerOrderForm order(db.data(), orders);
        checkEveryToolbarClick(order, db, prompts, c);
    }
    {
        SCOPED_TRACE("销售退货");
        sales::CustomerReturnForm ret(db.data(), engine);
        checkEveryToolbarClick(ret, db, prompts, c);
    }
    {
        SCOPED_TRACE("借出归还");
        sales::LendingForm loan(db.data(), engine);
        EntryClickCase l;
        // The lending window gets its own fill: it sets ComboBox2 to 归还 and types a borrower, then
        // focuses the grid and picks its Code cell directly instead of relying on Enter to move
        // there.
        l.fill = [](TDocumentEntryForm &w) {
            w.findChild<QComboBox *>("ComboBox2")->setCurrentText("归还");
            w.findChild<QLineEdit *>("Edit3")->setFocus();
            typeIntoFocus("赵\n");
            G *grid = w.lineGrid();
            grid->setFocus();
            grid->setCurrentCell(0, G::Code);
            typeIntoFocus("S1\n");
            grid->setCurrentCell(0, G::Quantity);
            typeIntoFocus("2\n");
        };
        checkEveryToolbarClick(loan, db, prompts, l);
    }
}

// The menu's order window pages through the same orders as 销售订单: it gets a set of its own.
TEST_F(SaleEntryUse, EveryToolbarButtonOfTheMenuOrderWindowDoesItsWorkWhenClicked)
{
    EntryClickCase c;
    c.fill = [](TDocumentEntryForm &w) { typeDocument(w); };
    sales::CustomerOrderMenuForm order(db.data(), orders);
    checkEveryToolbarClick(order, db, prompts, c);
}

TEST_F(SaleEntryUse, TypingACustomerListsThemAndEnterTakesOneThenTheLinesHaveTheFocus)
{
    sales::SaleForm window(db.data(), engine);
    // SZ lists both customers and the helper is told to expect 2; the boxes checked below show
    // that the second, SZ02, was taken.
    QTableWidget *list = takeSecondListedParty(window, "SZ", 2, "sell_frm_customer_list");
    // Column 3 is titled 电话 and column 2 of the first row holds SZ01's 联系人, so the list shows
    // contact details beside the name.
    EXPECT_EQ(list->horizontalHeaderItem(3)->text(), "电话");
    EXPECT_EQ(list->item(0, 2)->text(), "王师傅");
    EXPECT_EQ(text(window, "Edit4"), "SZ02");
    EXPECT_EQ(text(window, "Edit3"), "市政中心");
    EXPECT_EQ(text(window, "Edit13"), "售价");
    // Taking the customer moved the focus to the lines, so S1 lands in the grid and the name box
    // is left alone.
    typeIntoFocus("S1\n");
    EXPECT_EQ(window.lineGrid()->cell(0, G::Code), "S1");
    EXPECT_EQ(text(window, "Edit3"), "市政中心");

    // exactly one: taken at once
    auto *name = window.findChild<QLineEdit *>("Edit3");
    name->setFocus();
    name->selectAll();
    // 食堂 matches only SZ01 by name, so it is taken without a list and the focus goes to the lines.
    typeIntoFocus("食堂\n");
    EXPECT_EQ(text(window, "Edit4"), "SZ01");
    EXPECT_TRUE(window.lineGrid()->hasFocus());

    // none: said, and the boxes emptied
    name->setFocus();
    name->selectAll();
    // A name matching nothing brings the prompt, empties the name, code and 性质 boxes, resets
    // Edit14 to 0.00 and leaves the focus in the name box for retyping.
    typeIntoFocus("无此人\n");
    EXPECT_EQ(prompts.last(), "没有此客户资料!");
    EXPECT_EQ(text(window, "Edit3"), "");
    EXPECT_EQ(text(window, "Edit4"), "");
    EXPECT_EQ(text(window, "Edit13"), "");
    EXPECT_EQ(text(window, "Edit14"), "0.00");
    EXPECT_TRUE(name->hasFocus());
}

TEST_F(SaleEntryUse, ThePickerOpensOnTheTypedTextAndThePickMovesToTheLines)
{
    sales::SaleForm window(db.data(), engine);
    window.show();
    userClick(window.findChild<QToolButton *>("TBO5B"));
    // The text goes into the box that has the focus after the click; the picker opened by BitBtn1
    // must start from that text and list both SZ customers.
    typeIntoFocus("SZ");
    QString searched;
    const QString opened = closeWhatOpens([&] { userClick(window.findChild<QPushButton *>("BitBtn1")); },
                                          [&](QWidget *picker) {
                                              searched = picker->findChild<QLineEdit *>("Edit1")->text();
                                              auto *grid = picker->findChild<DataGrid *>("DBGrid1");
                                              EXPECT_EQ(grid->rowCount(), 2);
                                          });
    // closeWhatOpens reports the class name of the window that opened.
    EXPECT_EQ(opened, "masterdata::CustomerPicker");
    EXPECT_EQ(searched, "SZ") << "the typed text was lost";
}

TEST_F(SaleEntryUse, TheSaleKeepsItsRemarkItsCustomersKindAndShowsMoneyWithDecimals)
{
    // A receivable of 2610 stored under K01's company name, which Edit14 must show with two
    // decimals once K01 is taken.
    db.exec("insert into 销售应收款表(应收款编码,客户名称,应收款,欠款,付清状态) "
            "values('YS1','东方超市',2610,2610,'未付清')");
    sales::SaleForm window(db.data(), engine);
    const bool saved = newAndSave(window, [](TDocumentEntryForm &w) {
        typeDocument(w, "K01", "3");
        EXPECT_EQ(text(w, "Edit14"), "2610.00");
        // 3 × 3.5
        EXPECT_EQ(text(w, "Edit7"), "10.50");
        // ComboBox5 is the 备注 box, and it must be visible within the window before text is typed
        // into it.
        auto *remark = w.findChild<QComboBox *>("ComboBox5");
        ASSERT_TRUE(remark->isVisibleTo(&w)) << "no 备注 box beside its label";
        remark->setFocus();
        typeIntoFocus("周五送货");
    });
    ASSERT_TRUE(saved) << prompts.last().toStdString();
    EXPECT_EQ(head("销售主", window.currentNumber(), "备注"), "周五送货");
    // saved and shown again: the customer's 性质 stays in its box
    EXPECT_EQ(text(window, "Edit13"), "价格6");
    // A further toolbar click must leave 性质 and the 10.50 amount as they were.
    userClick(window.findChild<QToolButton *>("TBO1B"));
    EXPECT_EQ(text(window, "Edit13"), "价格6");
    EXPECT_EQ(text(window, "Edit7"), "10.50");
    keepPicture(&window, "sell_frm_saved");
}

TEST_F(SaleEntryUse, AnApprovalLostToAnotherProgramShowsTheStoredState)
{
    sales::SaleForm window(db.data(), engine);
    ASSERT_TRUE(newSavedSale(window)) << prompts.last().toStdString();
    const QString number = window.currentNumber();
    ASSERT_FALSE(number.isEmpty());
    // another program approves it first
    ASSERT_TRUE(engine.approve(documentKind(TDocumentKind::dkSale), number, signedInOperator()).ok());
    EXPECT_EQ(text(window, "Edit8"), "未审核");
    prompts.answers = {true};
    // The queued true answers the window's question; the engine then refuses a second approval,
    // and the window must show the stored 已审核 and disable TBO18C.
    userClick(window.findChild<QToolButton *>("TBO17C"));
    EXPECT_EQ(prompts.last(), "该单据已经审核,不能重复审核!");
    EXPECT_EQ(text(window, "Edit8"), "已审核") << "the window still shows the state it lost";
    EXPECT_FALSE(window.findChild<QToolButton *>("TBO18C")->isEnabled());
}

TEST_F(SaleEntryUse, TheLookupShowsThePartsColumnsTitlesAndPrices)
{
    sales::SaleForm window(db.data(), engine);
    ASSERT_TRUE(newSavedSale(window)) << prompts.last().toStdString();

    // Browse mode with no parent; showAllFound fills both grids.
    sales::SaleLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::Browse, nullptr);
    showAllFound(lookup);
    // DBGrid1 holds the heads and DBGrid2 the lines, and each grid's shown titles are checked for
    // columns present and absent.
    const QStringList heads = shownColumnTitles(lookup, "DBGrid1");
    EXPECT_FALSE(heads.contains("数量合计"));
    EXPECT_FALSE(heads.contains("发票号"));
    EXPECT_TRUE(heads.contains("订单号"));
    EXPECT_TRUE(heads.contains("销售类型"));
    const QStringList lines = shownColumnTitles(lookup, "DBGrid2");
    EXPECT_TRUE(lines.contains("折扣"));
    EXPECT_FALSE(lines.contains("进率"));
    EXPECT_FALSE(lines.contains("售价"));
    auto *lineGrid = lookup.findChild<DataGrid *>("DBGrid2");
    // The first line's 件售价 is shown with two decimals, so 3.5 reads as 3.50.
    EXPECT_EQ(lineGrid->displayText(lineGrid->rowAtPosition(0), lineGrid->columnOf("件售价")), "3.50");
    keepPicture(&lookup, "SaleLookup");
}

} // namespace
