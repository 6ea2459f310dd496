/*
 * Drives the sales window and its lookup and collector windows through clicks, keys and invoked
 * signals against a test database, then checks the prompts raised and the rows stored.
 * SaleWindowTest builds a shop: one customer priced by 价格6, two products and one location holding
 * 20. It signs operator 001 into the shared login state, resets that state in TearDown, and fixes
 * the clock so new numbers are known. savedSale stores a sale through the engine, so tests can
 * approve it behind the window's back. SaleLinePricingWindowTest adds bar codes and the return
 * right, and points the open account set's folder at the test folder until TearDown.
 */
#include "sales/windows/CustomerReturnForm.h"
#include "sales/windows/SaleCollectorImportForm.h"
#include "sales/windows/SaleForm.h"
#include "sales/windows/SaleLookup.h"

#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include "inventory/logic/documents/DocumentEngine.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/logic/text/GbkCodec.h"
#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using G = DocumentLineGrid;

// A shop with one customer priced by 价格6, two products in 个 with 20 in stock, one location.
class SaleWindowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // loginState is shared by every window; the next two lines sign 001 in, and TearDown
        // resets it so one test's login never reaches the next.
        db.addOperator("001", "张经理", {"审核单据", "反审单据", "出货单开票"});
        loginState().UserOrd = "001";
        loginState().UserName = "张经理";
        db.exec("insert into 客户(编码,公司名,性质) values('K01','东方超市','价格6')");
        db.addProduct("S1", "可乐", 2.5, "1个", "个");
        db.addProduct("S2", "雪碧", 3.0, "1个", "个");
        // Every product gets 售价 4 and 价格六 3.5. K01's 性质 价格6 makes the window price its lines at
        // 3.50, which the tests tell apart from 4.
        db.exec("update 商品 set 单位='个',售价=4,价格六=3.5");
        db.addLocation("一号仓库");
        // Stock is set both in the location's own table and in 库存. Approval lowers the former (20
        // to 16 for a sale of 4), and reversal gives the latter back its 20.
        db.exec("update 一号仓库 set 数量=20");
        db.exec("update 库存 set 数量=20");
    }
    void TearDown() override { loginState() = LoginState(); }

    // A sale for 东方超市 of `quantity` S1 at 4, saved through the engine (what another window would store).
    Result<QString> savedSale(double quantity)
    {
        DocumentRecord r;
        r.head.number = engine.newNumber(documentKind(TDocumentKind::dkSale));
        r.head.partyCode = "K01";
        r.head.partyName = "东方超市";
        r.head.date = "2026-05-20";
        r.head.time = "09:30:00";
        DocumentLine l;
        l.productCode = "S1";
        l.enteredUnit = "个";
        l.enteredQuantity = quantity;
        // No 性质 pricing applies on this path: the line is stored at the price of 4 given here.
        l.enteredPrice = 4;
        l.location = "一号仓库";
        r.lines << l;
        return engine.save(documentKind(TDocumentKind::dkSale), r, SaveMode::New, signedInOperator());
    }

    TestDatabase db;
    // Fixed so a new sale's number is known in advance: it is X followed by this date and time to
    // the second.
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    // Records every message and question the windows raise and answers questions from its answers
    // list, so no dialog waits for a user.
    ScriptedPrompts prompts;
    // Declared after db, so db is built first and its data is ready when the engine is constructed
    // from it.
    inventory::DocumentEngine engine{db.data()};
};

// The found child is dereferenced as is, so the name given must be a line edit of the window.
QString text(QWidget &w, const char *name)
{
    return w.findChild<QLineEdit *>(QString::fromLatin1(name))->text();
}

// Panel10 hangs below the current row's location cell while editing: an empty cell takes its choice, a click or
// Enter writes the chosen location, typing into the cell does nothing.
TEST_F(SaleWindowTest, TheLocationListFillsTheLocationCellOfTheCurrentRow)
{
    db.addLocation("二号仓库");
    sales::SaleForm window(db.data(), engine);
    auto *list = window.findChild<QComboBox *>("Panel10");
    ASSERT_NE(list, nullptr);
    G *grid = window.lineGrid();
    clickButton(window, "TBO5B");
    grid->setCurrentCell(0, G::Quantity);
    // Stepping in from another column gives the grid a move into Location, which is what brings
    // Panel10 up below the cell.
    grid->setCurrentCell(0, G::Location);
    ASSERT_TRUE(list->isVisibleTo(&window));
    EXPECT_EQ(grid->cell(0, G::Location), list->currentText());
    QTest::keyClicks(grid, "abc");
    EXPECT_EQ(grid->cell(0, G::Location), list->currentText());

    list->setCurrentIndex(list->findText("二号仓库"));
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand to act like a
    // click on the item.
    emit list->activated(list->currentIndex());
    EXPECT_EQ(grid->cell(0, G::Location), "二号仓库");
    EXPECT_FALSE(list->isVisibleTo(&window));

    grid->setCurrentCell(0, G::Quantity);
    grid->setCurrentCell(0, G::Location);
    list->setCurrentIndex(list->findText("一号仓库"));
    // Enter on the list writes the location and moves on to Discount.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(grid->cell(0, G::Location), "一号仓库");
    EXPECT_EQ(grid->currentColumn(), int(G::Discount));
    EXPECT_FALSE(list->isVisibleTo(&window));
}

TEST_F(SaleWindowTest, NewSaleForACustomerIsPricedSavedAndApproved)
{
    sales::SaleForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    const QString number = window.currentNumber();
    EXPECT_EQ(number, "X20260520093000");
    auto *customer = window.findChild<QLineEdit *>("Edit3");
    customer->setText("东方");
    // returnPressed is invoked rather than typed. The partial name 东方 resolves to K01, the full
    // company name and its 性质.
    QMetaObject::invokeMethod(customer, "returnPressed");
    EXPECT_EQ(text(window, "Edit4"), "K01");
    EXPECT_EQ(text(window, "Edit3"), "东方超市");
    EXPECT_EQ(text(window, "Edit13"), "价格6");

    // The picker raised by the clicks below is answered by choosing its first row and confirming,
    // which puts S1 in row 0.
    whenOpen([](QDialog &picker) {
        clickGridRows(picker.findChild<DataGrid *>("DBGridEh1"), {0});
        picker.findChild<QAbstractButton *>("SpeedButton1")->click();
    });
    clickButton(window, "BitBtn2");
    clickButton(window, "LbSpeedButton3");
    G *grid = window.lineGrid();
    ASSERT_EQ(grid->cell(0, G::Code), "S1");
    EXPECT_EQ(grid->cell(0, G::Price), "3.50"); // the customer's 性质 价格6 names 价格六
    grid->setCell(0, G::Quantity, "30");

    // short stock with 允许零库存销售 unticked: refused, the short line's quantity set to 0
    window.findChild<QCheckBox *>("lkcxs")->setChecked(false);
    // 30 asked against 20 in stock: the save is refused, the window stays editing and nothing
    // reaches 销售主.
    clickButton(window, "SBO1BC");
    EXPECT_TRUE(window.isEditing());
    EXPECT_EQ(prompts.last(), "警告:[一号仓库]的S1商品库存已经不够你现在要出货的数量了,现在库存为：20个");
    EXPECT_EQ(grid->cell(0, G::Quantity), "0");
    EXPECT_EQ(db.count("销售主"), 0);

    // 4 at 3.50 gives the 金额合计 of 14 checked next, and 3.5 becomes K01's 最近售价 for S1.
    grid->setCell(0, G::Quantity, "4");
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    EXPECT_EQ(db.count("销售主", "单号=? and 客户编码='K01' and 金额合计=14 and 摘要='销售出货'", {number}), 1);
    EXPECT_DOUBLE_EQ(db.value("select 最近售价 from 客户售价 where 客户编码='K01' and 商品编码='S1'").toDouble(), 3.5);

    // The approval question is answered yes in advance. The approval makes a receivable of the
    // whole 14 and takes 4 off the location's 20.
    prompts.answers = {true};
    clickButton(window, "TBO17C");
    EXPECT_EQ(prompts.questions.last(), "单据审核后将不能修改数据,您确实要审核单据吗？？");
    EXPECT_TRUE(prompts.saw("应收款已生成!审核成功.")) << prompts.last().toStdString();
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 一号仓库 where 编码='S1'").toDouble(), 16);
    EXPECT_DOUBLE_EQ(db.value("select 欠款 from 销售应收款表 where 处理单据=?", {number}).toDouble(), 14);
    EXPECT_EQ(text(window, "Edit8"), "已审核");
    EXPECT_EQ(text(window, "Edit14"), "14.00");
    keepPicture(&window, "SaleForm", {1280, 720});
}

TEST_F(SaleWindowTest, TheLookupHandsAnApprovedSaleOverForReversal)
{
    sales::SaleForm window(db.data(), engine);
    // A sale of 3 S1 is stored and approved through the engine, so the window holds nothing of it
    // until the lookup hands it over.
    const Result<QString> saved = savedSale(3);
    ASSERT_TRUE(saved.ok());
    ASSERT_TRUE(engine.approve(documentKind(TDocumentKind::dkSale), *saved, signedInOperator()).ok());
    // A till sale under 商场POS直接客户 is put beside it, so the test can show that the lookup leaves it
    // out.
    db.exec("insert into 销售主(单号,客户名称,审核标志,日期) values('POS1','商场POS直接客户',0,'2026-05-20')");

    sales::SaleLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::Full, &window);
    lookup.queryClicked();
    ASSERT_EQ(lookup.findChild<DataGrid *>("DBGrid1")->rowCount(), 1); // the till's sale is not listed
    auto *toggle = lookup.findChild<QAbstractButton *>("BitBtn4");
    EXPECT_EQ(toggle->text(), "反审核");
    // For an approved sale the toggle reads 反审核. Clicking it loads the sale into the window with
    // the reverse button shown, approve hidden and 修改 disabled.
    toggle->click();
    EXPECT_EQ(window.currentNumber(), *saved);
    EXPECT_FALSE(window.findChild<QToolButton *>("TBO88C")->isHidden());
    EXPECT_TRUE(window.findChild<QToolButton *>("TBO17C")->isHidden());
    EXPECT_FALSE(window.findChild<QToolButton *>("TBO18C")->isEnabled());

    prompts.answers = {true};
    // Reversal clears 审核标志, gives 库存 back its 20 and deletes the receivable the approval made.
    clickButton(window, "TBO88C");
    EXPECT_EQ(prompts.questions.last(), "真的要反审单据吗？(如果存在相应的应收款也会被同时删除)"); // not the payable's
    EXPECT_TRUE(prompts.saw("反审核成功!")) << prompts.last().toStdString();
    EXPECT_EQ(db.value("select 审核标志 from 销售主 where 单号=?", {*saved}).toInt(), 0);
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 库存 where 编码='S1'").toDouble(), 20);
    EXPECT_EQ(db.count("销售应收款表"), 0);
}

} // namespace

namespace {
TEST_F(SaleWindowTest, ChangeReReadsTheShownSaleAndRefusesOneApprovedMeanwhile)
{
    sales::SaleForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    auto *customer = window.findChild<QLineEdit *>("Edit3");
    customer->setText("K01");
    QMetaObject::invokeMethod(customer, "returnPressed");
    window.lineGrid()->setCell(0, G::Code, "S1");
    window.lineGrid()->setCell(0, G::Unit, "个");
    window.lineGrid()->setCell(0, G::Quantity, "2");
    window.lineGrid()->setCell(0, G::Location, "一号仓库");
    window.lineGrid()->setCell(0, G::Price, "4");
    window.lineGrid()->setCell(0, G::Discount, "1");
    // All six cells are set directly rather than typed, so the saved sale has one full line.
    clickButton(window, "SBO1BC");
    const QString number = window.currentNumber();
    ASSERT_EQ(db.count("销售主", "单号=?", {number}), 1) << prompts.last().toStdString();

    // another program approves it while it is shown
    ASSERT_TRUE(engine.approve(documentKind(TDocumentKind::dkSale), number, signedInOperator()).ok());
    // 修改 re-reads the sale, finds it approved meanwhile and refuses, and the window keeps the same
    // number, now marked 已审核.
    clickButton(window, "TBO18C");
    EXPECT_TRUE(prompts.saw("审核单据，不能修改！"));
    EXPECT_FALSE(window.isEditing());
    EXPECT_EQ(window.currentNumber(), number);
    EXPECT_EQ(text(window, "Edit8"), "已审核");
}

// Entering a row's location column tests its stock while 允许零库存销售 is unticked: a short row is zeroed.
TEST_F(SaleWindowTest, EnteringTheLocationColumnTestsTheRowsStock)
{
    sales::SaleForm window(db.data(), engine);
    window.show();
    clickButton(window, "TBO5B");
    G *grid = window.lineGrid();
    grid->setCell(0, G::Code, "S1");
    grid->setCell(0, G::Unit, "个");
    grid->setCell(0, G::Quantity, "30"); // 20 in stock
    grid->setCell(0, G::Location, "一号仓库");
    // Starting from Code and clicking the Location cell makes the grid enter the column by the
    // mouse, the way a user would.
    const auto enterLocation = [&] {
        grid->setCurrentCell(0, G::Code);
        const QRect cell = grid->visualRect(grid->model()->index(0, G::Location));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(grid->currentColumn(), int(G::Location));
    };
    enterLocation(); // zero stock allowed: no test
    EXPECT_EQ(grid->cell(0, G::Quantity), "30");
    auto *allowZero = window.findChild<QCheckBox *>("lkcxs");
    // The click lands near the box's left edge at mid-height, so it goes through the check box's
    // own click handling and unticks it.
    QTest::mouseClick(allowZero, Qt::LeftButton, {}, QPoint(4, allowZero->height() / 2));
    ASSERT_FALSE(allowZero->isChecked());
    // Now 30 against 20 raises the warning and sets the row's quantity to 0.
    enterLocation();
    EXPECT_TRUE(prompts.last().contains("库存已经不够")) << prompts.last().toStdString();
    EXPECT_EQ(grid->cell(0, G::Quantity), "0");
}

TEST_F(SaleWindowTest, TheLookupsChangeRefusesASaleApprovedMeanwhileAtOnce)
{
    const Result<QString> saved = savedSale(1);
    ASSERT_TRUE(saved.ok());
    sales::SaleForm window(db.data(), engine);
    sales::SaleLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::Full, &window);
    lookup.show();
    lookup.queryClicked(); // lists it unapproved
    // another program approves it while the list shows it
    ASSERT_TRUE(engine.approve(documentKind(TDocumentKind::dkSale), *saved, signedInOperator()).ok());
    // The lookup re-reads the sale it listed as unapproved, refuses at once and never puts the
    // window into editing.
    QTest::mouseClick(lookup.findChild<QAbstractButton *>("BitBtn5"), Qt::LeftButton);
    EXPECT_EQ(prompts.last(), "审核单据，不能修改！");
    EXPECT_FALSE(window.isEditing());
    EXPECT_TRUE(lookup.isVisible()); // the lookup stays open on its list
}
} // namespace

TEST_F(SaleWindowTest, CollectorFileBecomesSaleLinesAndRefusedRowsStayWithTheirNote)
{
    // S1's 备注 holds the bar code the file uses. The file has one good row, one unknown code, and
    // one row whose quantity 三 is not a number.
    db.exec("update 商品 set 备注='6900000000011' where 编码='S1'");
    QFile file(db.folder() + "sell.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written in GBK with CRLF line ends.
    file.write(gbk::encode("6900000000011,3\r\n1234567890123,5\r\n6900000000011,三\r\n"));
    file.close();

    sales::SaleForm window(db.data(), engine);
    QAction *n8 = window.findChild<QAction *>("N8");
    ASSERT_NE(n8, nullptr);
    n8->trigger(); // starts a sale, then asks for the customer
    EXPECT_TRUE(window.isEditing());
    EXPECT_EQ(prompts.last(), "请先正确输入客户名称!");

    auto *customer = window.findChild<QLineEdit *>("Edit3");
    customer->setText("东方");
    QMetaObject::invokeMethod(customer, "returnPressed");
    // With the customer resolved, the same action now opens the collector instead of the prompt.
    n8->trigger(); // the collector opens beside the sale
    auto *collector = window.findChild<sales::SaleCollectorImportForm *>();
    ASSERT_NE(collector, nullptr);
    EXPECT_EQ(collector->windowTitle(), "盘点机数据导入");
    collector->setFile(file.fileName());
    clickButton(*collector, "RzButton2");
    // All three rows are read, but only the importable one reaches the grid.
    EXPECT_EQ(collector->findChild<QLabel *>("Label11")->text(), "共计：3 条记录");
    clickButton(*collector, "RzButton3");
    EXPECT_FALSE(collector->isVisible()); // closes after the import

    G *grid = window.lineGrid();
    EXPECT_EQ(grid->cell(0, G::Code), "S1");
    EXPECT_EQ(grid->cell(0, G::Quantity), "3");
    EXPECT_EQ(grid->lineCount(), 2); // a spare row after the import
    EXPECT_EQ(grid->cell(1, G::Code), "");
    // The prompt names the imported code and the refused one with its reason.
    EXPECT_EQ(prompts.last(), "6900000000011 导入成功!\n1234567890123: 没有找到该商品条码,不能导入");
    // Two rows stay in sell_pdj_tab: the refused code with its note, and one row of S1's code with
    // a non-empty drsm. input_pdj_tab stays empty.
    EXPECT_EQ(db.count("sell_pdj_tab"), 2);
    EXPECT_EQ(db.count("sell_pdj_tab", "txm='1234567890123' and drsm='没有找到该商品条码,不能导入'"), 1);
    EXPECT_EQ(db.count("sell_pdj_tab", "txm='6900000000011' and drsm<>''"), 1);
    EXPECT_EQ(db.count("input_pdj_tab"), 0);
}

namespace {

// The shop above with bar codes on both products, the right to enter returns and the set's settings file in the
// test's folder.
class SaleLinePricingWindowTest : public SaleWindowTest {
  protected:
    void SetUp() override
    {
        SaleWindowTest::SetUp();
        // The return right lets 整单退货 run, and the bar codes let scanS2 add S2 by scanning.
        db.exec("update 权限密码 set 销售退货开票='1' where 工号='001'");
        db.exec("update 商品 set 备注='6900000000011' where 编码='S1'");
        db.exec("update 商品 set 备注='6900000000028' where 编码='S2'");
        // The set's folder is swapped for the test folder so settings written there reach the
        // window; TearDown puts the saved folder back.
        m_folder = openAccountSet().AccountSetFolder;
        openAccountSet().AccountSetFolder = db.folder();
    }
    void TearDown() override
    {
        openAccountSet().AccountSetFolder = m_folder;
        SaleWindowTest::TearDown();
    }

    // A saved sale of 2 S1 to K01 at 3.50; approved when asked.
    QString savedSale(bool approved)
    {
        const DocumentKindInfo &sale = documentKind(TDocumentKind::dkSale);
        DocumentRecord r;
        r.head.number = engine.newNumber(sale);
        r.head.partyCode = "K01";
        r.head.partyName = "东方超市";
        r.head.date = "2026-05-20";
        r.head.time = "09:30:00";
        DocumentLine l;
        l.productCode = "S1";
        l.enteredUnit = "个";
        l.enteredQuantity = 2;
        l.enteredPrice = 3.5;
        l.location = "一号仓库";
        r.lines << l;
        const Result<QString> number = engine.save(sale, r, SaveMode::New, signedInOperator());
        EXPECT_TRUE(number.ok()) << (number ? QString() : number.error().message).toStdString();
        if (approved) {
            EXPECT_TRUE(engine.approve(sale, *number, signedInOperator()).ok());
        }
        // After a failed save a failure is recorded and the empty string comes back.
        return number.valueOr(QString());
    }
    // Scans S2's bar code into the window; the row it landed on, -1 for none.
    static int scanS2(TDocumentEntryForm &window)
    {
        auto *scan = window.findChild<QLineEdit *>("Txminput");
        scan->setText("6900000000028");
        QTest::keyClick(scan, Qt::Key_Return);
        // The scan may land on any row, so the row is found by looking for S2's code.
        for (int r = 0; r < window.lineGrid()->lineCount(); ++r)
            if (window.lineGrid()->cell(r, G::Code) == "S2") return r;
        return -1;
    }
    static void chooseCustomer(TDocumentEntryForm &window)
    {
        auto *customer = window.findChild<QLineEdit *>("Edit3");
        customer->setText("东方");
        // A real Enter key is sent here, unlike the invoked returnPressed of the tests above.
        QTest::keyClick(customer, Qt::Key_Return);
    }

    QString m_folder;
};

TEST_F(SaleLinePricingWindowTest, CollectorLinesAreSoldAtTheCustomersPriceNotAtCost)
{
    QFile file(db.folder() + "sell.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gbk::encode("6900000000011,3\r\n"));
    file.close();
    sales::SaleForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    chooseCustomer(window);
    window.findChild<QAction *>("N8")->trigger();
    auto *collector = window.findChild<sales::SaleCollectorImportForm *>();
    ASSERT_NE(collector, nullptr);
    collector->setFile(file.fileName());
    clickButton(*collector, "RzButton2");
    clickButton(*collector, "RzButton3");

    G *grid = window.lineGrid();
    ASSERT_EQ(grid->cell(0, G::Code), "S1");
    // The collector's line takes K01's 价格六 of 3.50, not the 2.50 given to addProduct; 3 at 3.50 is
    // 10.50.
    EXPECT_EQ(grid->cell(0, G::Price), "3.50"); // 价格六, not the 进价 2.50
    EXPECT_EQ(grid->cell(0, G::Amount), "10.50");
    grid->setCell(0, G::Location, "一号仓库");
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    EXPECT_DOUBLE_EQ(db.value("select 最近售价 from 客户售价 where 客户编码='K01' and 商品编码='S1'").toDouble(), 3.5);
}

// 修改 after the lookup's hand-over, 复制销售单 and 整单退货 each open a document for changing: its next new line
// is priced for its customer, as after the window's own 修改.
TEST_F(SaleLinePricingWindowTest, EveryWayIntoEditingPricesNewLinesForTheCustomer)
{
    {
        SCOPED_TRACE("the lookup's 修改");
        const QString number = savedSale(false);
        sales::SaleForm window(db.data(), engine);
        sales::SaleLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::Full, &window, &window);
        lookup.queryClicked();
        clickButton(lookup, "BitBtn5"); // hands the sale over in browsing
        clickButton(window, "TBO18C");
        ASSERT_TRUE(window.isEditing());
        EXPECT_EQ(window.currentNumber(), number);
        // S2 is not on the saved sale, so the scan adds a line, priced 3.50 from K01's 价格六 rather
        // than 售价 4.
        const int row = scanS2(window);
        ASSERT_GE(row, 0);
        EXPECT_EQ(window.lineGrid()->cell(row, G::Price), "3.50");
    }
    {
        SCOPED_TRACE("复制销售单");
        // An approved sale is made so 复制销售单's lookup has one to offer, and the lookup's RzButton3
        // takes it.
        savedSale(true);
        sales::SaleForm window(db.data(), engine);
        whenOpen([](QDialog &lookup) { clickButton(lookup, "RzButton3"); });
        window.findChild<QAction *>("N13")->trigger();
        ASSERT_TRUE(window.isEditing());
        const int row = scanS2(window);
        ASSERT_GE(row, 0);
        EXPECT_EQ(window.lineGrid()->cell(row, G::Price), "3.50");
    }
    {
        SCOPED_TRACE("整单退货");
        // The approved sale of the block above is still in the database, so 整单退货 has a sale to
        // return.
        sales::CustomerReturnForm window(db.data(), engine);
        whenOpen([](QDialog &lookup) { clickButton(lookup, "RzButton1"); });
        window.findChild<QAction *>("N7")->trigger();
        ASSERT_TRUE(window.isEditing()) << prompts.last().toStdString();
        const int row = scanS2(window);
        ASSERT_GE(row, 0);
        EXPECT_EQ(window.lineGrid()->cell(row, G::Price), "3.50");
    }
}

TEST_F(SaleLinePricingWindowTest, NewLinesTakeTheDefaultDiscountSetting)
{
    TAccountSettings settings(db.folder());
    // 0.9 becomes each new line's discount: S2 at 3.50 times 0.9 gives the 3.15 checked below.
    ASSERT_TRUE(settings.write(TAccountSettings::SaleDefaultDiscount, "0.9").ok()); // 9折
    sales::SaleForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    chooseCustomer(window);
    const int row = scanS2(window);
    ASSERT_GE(row, 0);
    EXPECT_EQ(window.lineGrid()->cell(row, G::Discount), "0.90");
    EXPECT_EQ(window.lineGrid()->cell(row, G::Amount), "3.15");
}

} // namespace
