/*
 * Drives the stocktake, transfer, other-out and other-in windows by clicks and typed keys against
 * a test database holding one product, B12, in two locations. The fixture logs in a global
 * operator and resets that login afterward. Its fixed clock, scripted prompts, engine and
 * stocktake actions are shared with each window the tests build. Scripted prompts record what was
 * said, and pre-set answers reply to questions. The free helpers chooseOutLocation,
 * typeTransferLine and scan fill lines the way a user does. They also serve as the fill steps of
 * the EntryClickCase records handed to checkEveryToolbarClick.
 */
#include "inventory/windows/OtherStockInForm.h"
#include "inventory/windows/OtherStockOutForm.h"
#include "inventory/windows/StockTransferForm.h"
#include "inventory/windows/StockTransferLookup.h"
#include "inventory/windows/StocktakeForm.h"
#include "inventory/windows/StocktakeLookup.h"

#include "tests/support/EntryToolbarClicks.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include "inventory/logic/StocktakeActions.h"
#include "inventory/logic/documents/DocumentEngine.h"

#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

namespace {

using G = DocumentLineGrid;

// Two locations, B12 in 个 with a box 箱 of 12 (进价 1.5, 售价 2), 30 in 一号库; an operator with every right.
class StockDocumentWindowTest : public ::testing::Test {
  protected:
    // The operator gets every right the windows check, and the login is set before any window is
    // built, since the windows read this shared state.
    void SetUp() override
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("王库管"),
                       {QStringLiteral("审核单据"), QStringLiteral("反审单据"), QStringLiteral("库存盘点调整"),
                        QStringLiteral("库存调拨"), QStringLiteral("借还货管理"), QStringLiteral("其它出库开票"),
                        QStringLiteral("其它入库开票")});
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("王库管");
        loginState().LoginLocation = QStringLiteral("一号库");
        // The 12 given here matches the box of 12 used by the unit and price checks below.
        db.addProduct(QStringLiteral("B12"), QStringLiteral("饮料"), 1.5, QStringLiteral("1箱*12个"),
                      QStringLiteral("箱个"), 12);
        db.exec("update 商品 set 单位='个',大包装='箱',售价=2,备注='6900000000120'");
        db.addLocation(QStringLiteral("一号库"));
        db.addLocation(QStringLiteral("二号库"));
        // 30 at 45 is 1.5 each, the 进价, in 一号库, in 库存 and in the one 库存3 row, so all three agree
        // before any document moves them.
        db.exec("update 一号库 set 数量=30,金额=45");
        db.exec("update 库存 set 数量=30,金额=45");
        db.exec("insert into 库存3(货位,编码,数量,金额,日期,标记) values('一号库','B12',30,45,'2026-05-01',0)");
    }
    // The login state is global, so it is cleared after each test.
    void TearDown() override { loginState() = LoginState(); }

    static void grab(QWidget &w, const char *name) { keepPicture(&w, QString::fromLatin1(name), {1280, 720}); }

    TestDatabase db;
    // Members start in declaration order, so db exists before engine, and engine before sheets,
    // which is built on it.
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    ScriptedPrompts prompts;
    inventory::DocumentEngine engine{db.data()};
    inventory::StocktakeActions sheets{db.data(), engine};
};

TEST_F(StockDocumentWindowTest, ASheetCountedSavedAndApprovedReplacesTheStock)
{
    inventory::StocktakeForm window(db.data(), sheets);
    // Starting a sheet before choosing a location only prompts, and the grid stays out of editing.
    clickButton(window, "TBO5B");
    EXPECT_EQ(prompts.last(), QStringLiteral("请先选择您要盘点的仓库!"));
    EXPECT_FALSE(window.lineGrid()->editing());
    auto *location = window.findChild<QComboBox *>(QStringLiteral("ComboBox3"));
    chooseListItem(location, QStringLiteral("一号库"));
    // Once a location is chosen it is locked for the sheet, and the grid takes focus for the first
    // line.
    EXPECT_FALSE(location->isEnabled());
    G *grid = window.lineGrid();
    ASSERT_TRUE(grid->editing());
    ASSERT_TRUE(grid->hasFocus());
    typeIntoFocus(QStringLiteral("B12\n"));
    // Free9 shows the location's book stock and Price shows 进价 for the base unit 个.
    EXPECT_EQ(grid->cell(0, G::Free9), QStringLiteral("30个"));
    EXPECT_EQ(grid->cell(0, G::Price), QStringLiteral("1.50"));
    ASSERT_EQ(grid->currentColumn(), G::Unit);
    typeIntoFocus(QStringLiteral("1")); // 箱
    // Changing to 箱 rescales the price: 1.50 × 12 = 18.00.
    EXPECT_EQ(grid->cell(0, G::Price), QStringLiteral("18.00"));
    ASSERT_EQ(grid->currentColumn(), G::Quantity);
    typeIntoFocus(QStringLiteral("2\n"));
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    // 2 箱 counted is 24 个 against a book of 30, so the gain or loss reads -6个.
    EXPECT_EQ(grid->cell(0, inventory::StocktakeForm::kGainLossColumn), QStringLiteral("-6个"));
    grab(window, "StocktakeForm");

    // The pre-set answer true confirms the approval question.
    prompts.answers = {true};
    clickButton(window, "TBO17C");
    EXPECT_TRUE(prompts.saw(QStringLiteral("审核成功!库存已更新!"))) << prompts.last().toStdString();
    // The approval replaces the stock with the count (24, not 30 + 24) in both the location and
    // the total, and 库存3 still holds one B12 row.
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 一号库 where 编码='B12'").toDouble(), 24);
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 库存 where 编码='B12'").toDouble(), 24);
    EXPECT_EQ(db.count("库存3", "编码='B12'"), 1);
}

// A saved sheet keeps the book it was counted against, but selecting a line's 进价 cell shows the location's book
// as it stands now, while browsing and while changing the sheet.
TEST_F(StockDocumentWindowTest, SelectingThePriceCellOfASavedSheetShowsTheCurrentBook)
{
    inventory::StocktakeForm window(db.data(), sheets);
    clickButton(window, "TBO5B");
    chooseListItem(window.findChild<QComboBox *>(QStringLiteral("ComboBox3")), QStringLiteral("一号库"));
    // B12, Enter to keep the unit, then a count of 25.
    typeIntoFocus(QStringLiteral("B12\n\n25\n"));
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    G *grid = window.lineGrid();
    ASSERT_EQ(grid->cell(0, G::Free9), QStringLiteral("30个"));

    // The book is changed under the saved sheet: the Quantity cell keeps the saved 30个, while the
    // Price cell reads the location again as 12个 at 18.00.
    db.exec("update 一号库 set 数量=12,金额=18");
    clickCell(grid, 0, G::Quantity);
    EXPECT_EQ(grid->cell(0, G::Free9), QStringLiteral("30个")); // as saved
    clickCell(grid, 0, G::Price);
    EXPECT_EQ(grid->cell(0, G::Free9), QStringLiteral("12个"));
    EXPECT_EQ(grid->cell(0, G::Free10), QStringLiteral("18.00"));

    // The same happens while the sheet is being changed after TBO18C: the Price cell shows 7 at
    // 10.50.
    db.exec("update 一号库 set 数量=7,金额=10.5");
    clickButton(window, "TBO18C");
    ASSERT_TRUE(window.isEditing());
    clickCell(grid, 0, G::Price);
    EXPECT_EQ(grid->cell(0, G::Free9), QStringLiteral("7个"));
    EXPECT_EQ(grid->cell(0, G::Free10), QStringLiteral("10.50"));
}

// 盘点机导入 with no sheet in hand starts one as 新增 does: the location is asked for before any line.
TEST_F(StockDocumentWindowTest, TheCollectorButtonWithNoSheetStartsOneThatAsksForItsLocationFirst)
{
    inventory::StocktakeForm window(db.data(), sheets);
    userClick(window.findChild<QToolButton *>(QStringLiteral("SButton1")));
    ASSERT_TRUE(window.isEditing());
    EXPECT_EQ(prompts.last(), QStringLiteral("请先选择您要盘点的仓库!"));
    EXPECT_FALSE(window.lineGrid()->editing());
    // The grid stays disabled and only the location list is open, so nothing can be entered until
    // a location is chosen.
    EXPECT_FALSE(window.lineGrid()->isEnabled());
    EXPECT_TRUE(window.findChild<QComboBox *>(QStringLiteral("ComboBox3"))->isEnabled());
}

// A sheet takes no line before its location: keys in the bar-code box ask for it and the row buttons wait; then a
// scan of an unknown bar code passes silently and a known one fills a line.
TEST_F(StockDocumentWindowTest, TheSheetTakesNoLineBeforeItsLocation)
{
    inventory::StocktakeForm window(db.data(), sheets);
    EXPECT_EQ(window.findChild<QToolButton *>(QStringLiteral("TBO88C"))->text(), QStringLiteral("反审"));
    clickButton(window, "TBO5B");
    // The row buttons stay disabled until a location is chosen.
    for (const char *name : {"BitBtn2", "BitBtn4", "BitBtn5"})
        EXPECT_FALSE(window.findChild<QAbstractButton *>(QString::fromLatin1(name))->isEnabled()) << name;
    auto *barcode = window.findChild<QLineEdit *>(QStringLiteral("Txminput"));
    auto *location = window.findChild<QComboBox *>(QStringLiteral("ComboBox3"));
    userClick(barcode);
    // A key in the bar-code box before a location prompts, clears the box and sends focus to the
    // location list.
    typeIntoFocus(QStringLiteral("6"));
    EXPECT_EQ(prompts.last(), QStringLiteral("请先选择仓库!"));
    EXPECT_TRUE(barcode->text().isEmpty());
    EXPECT_TRUE(location->hasFocus());
    EXPECT_FALSE(window.lineGrid()->editing());

    QTest::keyClick(location, Qt::Key_Down); // the first location, 一号库
    ASSERT_FALSE(location->isEnabled());
    for (const char *name : {"BitBtn2", "BitBtn4", "BitBtn5"})
        EXPECT_TRUE(window.findChild<QAbstractButton *>(QString::fromLatin1(name))->isEnabled()) << name;
    // The prompt count is kept so the unknown bar code can be shown to add no prompt at all.
    const int said = prompts.shown.size();
    userClick(barcode);
    typeIntoFocus(QStringLiteral("123456\n"));
    EXPECT_EQ(prompts.shown.size(), said); // nothing said
    EXPECT_TRUE(barcode->text().isEmpty());
    // This is the value SetUp stored in 备注, and scanning it fills a B12 line.
    typeIntoFocus(QStringLiteral("6900000000120\n"));
    EXPECT_EQ(window.lineGrid()->cell(0, G::Code), QStringLiteral("B12"));

    userClick(window.findChild<QAbstractButton *>(QStringLiteral("BitBtn2")));
    auto *pickAll = window.findChild<QAbstractButton *>(QStringLiteral("LbSpeedButton2"));
    EXPECT_FALSE(pickAll != nullptr && pickAll->isVisibleTo(&window)); // one product to the current line
}

// End goes to 盘点赢亏; Delete in the code cell clears a line to a count of 0, a book value of 0.00 and no gain
// or loss; the reversal asks the sheet's own question, naming no payable.
TEST_F(StockDocumentWindowTest, EndReachesTheGainOrLossAndAClearedLineDropsIt)
{
    inventory::StocktakeForm window(db.data(), sheets);
    clickButton(window, "TBO5B");
    QTest::keyClick(window.findChild<QComboBox *>(QStringLiteral("ComboBox3")), Qt::Key_Down); // 一号库
    G *grid = window.lineGrid();
    ASSERT_TRUE(grid->hasFocus());
    typeIntoFocus(QStringLiteral("B12\n"));
    ASSERT_EQ(grid->cell(0, G::Code), QStringLiteral("B12"));
    clickCell(grid, 0, G::Quantity);
    typeIntoFocus(QStringLiteral("25\n"));
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    const QString number = window.currentNumber();

    // TBO18C opens the saved sheet for change, and the line's gain or loss is shown.
    clickButton(window, "TBO18C");
    ASSERT_FALSE(grid->cell(0, inventory::StocktakeForm::kGainLossColumn).isEmpty());
    clickCell(grid, 0, G::Code);
    // End jumps to the gain-or-loss column; Home returns to the code cell, where Delete empties
    // the line.
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(grid->currentColumn(), inventory::StocktakeForm::kGainLossColumn);
    QTest::keyClick(grid, Qt::Key_Home);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->cell(0, G::Code), QString());
    EXPECT_EQ(grid->cell(0, G::Quantity), QStringLiteral("0"));
    EXPECT_EQ(grid->cell(0, G::Price), QStringLiteral("0.00"));
    EXPECT_EQ(grid->cell(0, G::Amount), QStringLiteral("0.00"));
    EXPECT_EQ(grid->cell(0, G::Free9), QString());
    EXPECT_EQ(grid->cell(0, G::Free10), QStringLiteral("0.00"));
    EXPECT_EQ(grid->cell(0, inventory::StocktakeForm::kGainLossColumn), QString());
    // SBO2BC gives up the change, so the saved sheet keeps its line for approval.
    clickButton(window, "SBO2BC");

    // the lookup (查询盘点单) hands the sheet over: 审核, then, once approved, 反审核
    handOverFromLookup(window, 0, QStringLiteral("审核"));
    ASSERT_EQ(window.currentNumber(), number);
    prompts.answers = {true};
    clickButton(window, "TBO17C");
    ASSERT_TRUE(prompts.saw(QStringLiteral("审核成功!库存已更新!"))) << prompts.last().toStdString();
    handOverFromLookup(window, 0, QStringLiteral("反审核"));
    ASSERT_EQ(window.currentNumber(), number);
    // Answering false to the reversal question leaves the sheet approved; the question text is the
    // sheet's own.
    prompts.answers = {false};
    clickButton(window, "TBO88C");
    EXPECT_EQ(prompts.questions.last(), QStringLiteral("真的要反审单据吗？"));
    EXPECT_EQ(db.count("盘点主", "单号=? and 审核标志=1", {number}), 1); // not reversed
}

TEST_F(StockDocumentWindowTest, TheLookupsToggleFollowsTheClickedSheet)
{
    DocumentRecord r;
    r.head.location = QStringLiteral("一号库");
    r.head.date = QStringLiteral("2026-05-20");
    DocumentLine l;
    l.productCode = QStringLiteral("B12");
    l.enteredQuantity = 3;
    r.lines << l;
    r.head.number = engine.newNumber(documentKind(TDocumentKind::dkStocktake));
    const QString open =
        sheets.save(documentKind(TDocumentKind::dkStocktake), r, SaveMode::New, signedInOperator()).valueOr(QString());
    // The clock is advanced before the second number is taken; the final EXPECT_NE checks the two
    // sheets got different numbers.
    clock.advance(1);
    r.head.number = engine.newNumber(documentKind(TDocumentKind::dkStocktake));
    const QString approved =
        sheets.save(documentKind(TDocumentKind::dkStocktake), r, SaveMode::New, signedInOperator()).valueOr(QString());
    // Only the second sheet is approved, so the lookup holds one open and one approved sheet.
    ASSERT_TRUE(sheets.approve(documentKind(TDocumentKind::dkStocktake), approved, signedInOperator()).ok());

    inventory::StocktakeForm window(db.data(), sheets);
    inventory::StocktakeLookup lookup(db.data(), sheets, TDocumentLookupForm::Mode::Full, &window);
    chooseListItem(lookup.findChild<QComboBox *>(QStringLiteral("ComboBox1")), QStringLiteral("单号"));
    clickButton(lookup, "BitBtn1");
    grab(lookup, "StocktakeLookup");
    auto *heads = lookup.findChild<DataGrid *>(QStringLiteral("DBGrid1"));
    // Row 1 is the approved sheet, as the next assert checks.
    ASSERT_EQ(heads->rowCount(), 2);
    auto *toggle = lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn4"));
    auto *edit = lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn5"));
    clickGridRows(heads, {1});
    ASSERT_EQ(lookup.currentNumber(), approved);
    // The toggle follows the clicked row: 反审核 with editing disabled for the approved sheet, 审核
    // with editing enabled for the open one.
    EXPECT_EQ(toggle->text(), QStringLiteral("反审核"));
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    clickGridRows(heads, {0});
    EXPECT_EQ(toggle->text(), QStringLiteral("审核"));
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    // back on the approved sheet, its reversal is handed over and reverses
    clickGridRows(heads, {1});
    // BitBtn4 on the approved row hands the sheet to the window, whose reversal then runs after
    // the confirmation.
    clickButton(lookup, "BitBtn4");
    EXPECT_EQ(window.currentNumber(), approved);
    EXPECT_TRUE(window.findChild<QToolButton *>(QStringLiteral("TBO88C"))->isEnabled());
    prompts.answers = {true};
    clickButton(window, "TBO88C");
    EXPECT_EQ(db.value("select 审核标志 from 盘点主 where 单号=?", {approved}).toInt(), 0);
    // The approval had set 一号库 to the count of 3, so a reversal back to 30 shows the stock was
    // restored.
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 一号库 where 编码='B12'").toDouble(), 30);
    EXPECT_NE(open, approved);
}

// The out-location chosen in its list, then Right on to the in-location.
void chooseOutLocation(TDocumentEntryForm &w, const QString &out)
{
    G *grid = w.lineGrid();
    // The caller must already be on the Location cell; after the choice, Right moves on to Free9,
    // where the in-location goes.
    ASSERT_EQ(grid->currentColumn(), G::Location);
    chooseListItem(w.findChild<QComboBox *>(QStringLiteral("Panel10")), out);
    ASSERT_EQ(grid->cell(grid->currentRow(), G::Location), out);
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Right);
    ASSERT_EQ(grid->currentColumn(), G::Free9);
}

TEST_F(StockDocumentWindowTest, ATransferSavedAndApprovedMovesTheStock)
{
    inventory::StockTransferForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    G *grid = window.lineGrid();
    ASSERT_TRUE(grid->hasFocus());
    // 40 is more than the 30 on hand, so entering the in-location refuses the quantity.
    typeIntoFocus(QStringLiteral("B12\n\n40\n")); // code, unit, quantity: on to the out-location
    chooseOutLocation(window, QStringLiteral("一号库"));
    // entering the in-location tests the stock: 40 of 30 is refused
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("现在库存为：30个"))) << prompts.last().toStdString();
    // The refused quantity is reset to 0.
    EXPECT_EQ(grid->cell(0, G::Quantity), QStringLiteral("0"));
    auto *in = window.findChild<QComboBox *>(QStringLiteral("Panel11"));
    // Choosing the out-location as the in-location is refused, and Free9 stays empty.
    chooseListItem(in, QStringLiteral("一号库"));
    EXPECT_EQ(prompts.last(), QStringLiteral("警告!调入仓库不能等于调出仓库!"));
    EXPECT_TRUE(grid->cell(0, G::Free9).isEmpty());
    chooseListItem(in, QStringLiteral("二号库"));
    EXPECT_EQ(grid->cell(0, G::Free9), QStringLiteral("二号库"));
    clickCell(grid, 0, G::Quantity);
    // A quantity of 10 fits the stock, so the line can be saved and approved.
    typeIntoFocus(QStringLiteral("10\n"));
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    grab(window, "StockTransferForm");
    prompts.answers = {true};
    clickButton(window, "TBO17C");
    // 10 moves from 一号库 to 二号库, leaving 20 and 10; the total stays 30, and 库存3 gains a -10 row and
    // a 10 row.
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 一号库 where 编码='B12'").toDouble(), 20);
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 二号库 where 编码='B12'").toDouble(), 10);
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 库存 where 编码='B12'").toDouble(), 30);
    EXPECT_EQ(db.count("库存3", "数量 in (-10,10)"), 2);
}

// The transfer has no scan box: B12 typed into the line, 2 of them, from 一号库 to 二号库.
void typeTransferLine(TDocumentEntryForm &w)
{
    G *grid = w.lineGrid();
    clickCell(grid, 0, G::Code);
    typeIntoFocus(QStringLiteral("B12\n"));
    ASSERT_EQ(grid->cell(0, G::Code), QStringLiteral("B12"));
    // Enter keeps the unit, then 2 is typed as the quantity.
    typeIntoFocus(QStringLiteral("\n2\n"));
    chooseOutLocation(w, QStringLiteral("一号库"));
    chooseListItem(w.findChild<QComboBox *>(QStringLiteral("Panel11")), QStringLiteral("二号库"));
    ASSERT_EQ(grid->cell(0, G::Free9), QStringLiteral("二号库"));
}

// The bar code typed into the scan box, as a scanner types it.
void scan(TDocumentEntryForm &w)
{
    userClick(w.findChild<QLineEdit *>(QStringLiteral("Txminput")));
    // The trailing newline ends the scan, as a scanner's Enter would.
    typeIntoFocus(QStringLiteral("6900000000120\n"));
}

TEST_F(StockDocumentWindowTest, EveryToolbarButtonOfTheStocktakeDoesItsWorkWhenClicked)
{
    inventory::StocktakeForm window(db.data(), sheets);
    EntryClickCase c;
    c.newPrompt = QStringLiteral("请先选择您要盘点的仓库!");
    // With this case set, the window is expected to close after a reversal.
    c.reversalCloses = true;
    const auto chooseLocation = [](TDocumentEntryForm &w) {
        chooseListItem(w.findChild<QComboBox *>(QStringLiteral("ComboBox3")), QStringLiteral("一号库"));
    };
    c.fill = [chooseLocation](TDocumentEntryForm &w) {
        chooseLocation(w);
        ASSERT_TRUE(w.lineGrid()->hasFocus());
        typeIntoFocus(QStringLiteral("B12\n\n28\n")); // code, unit, count
    };
    // 盘点机导入, on a sheet being counted, opens the collector window beside it
    c.ownButtons[QStringLiteral("SButton1")] = [chooseLocation](TDocumentEntryForm &w, QWidget *button) {
        // SButton1 is tried on a sheet being counted: a new sheet with its location chosen, then
        // discarded with SBO2BC afterward.
        userClick(w.findChild<QToolButton *>(QStringLiteral("TBO5B")));
        chooseLocation(w);
        // closeWhatOpens runs the click and returns the windows it had to close, so an empty
        // result means nothing opened.
        EXPECT_FALSE(closeWhatOpens([&] { userClick(button); }).isEmpty()) << "盘点机导入 opened nothing";
        EXPECT_TRUE(w.isEnabled()) << "the sheet stayed disabled after the collector closed";
        userClick(w.findChild<QToolButton *>(QStringLiteral("SBO2BC")));
    };
    checkEveryToolbarClick(window, db, prompts, c);
}

TEST_F(StockDocumentWindowTest, EveryToolbarButtonOfTheTransferDoesItsWorkWhenClicked)
{
    inventory::StockTransferForm window(db.data(), engine);
    EntryClickCase c;
    c.fill = typeTransferLine;
    checkEveryToolbarClick(window, db, prompts, c);
}

TEST_F(StockDocumentWindowTest, EveryToolbarButtonOfTheOtherIssueAndReceiptDoesItsWorkWhenClicked)
{
    EntryClickCase c;
    // The same case, filled by scanning the bar code, is run on both windows, each in its own
    // scope so one closes before the next opens.
    c.fill = scan;
    {
        SCOPED_TRACE("其它出库");
        inventory::OtherStockOutForm issue(db.data(), engine);
        checkEveryToolbarClick(issue, db, prompts, c);
    }
    {
        SCOPED_TRACE("其它入库");
        inventory::OtherStockInForm receipt(db.data(), engine);
        checkEveryToolbarClick(receipt, db, prompts, c);
    }
}

// Each toolbar button's hint says what it does to this kind of document.
TEST_F(StockDocumentWindowTest, ToolbarHintsNameWhatEachButtonDoesToTheKind)
{
    using Hints = std::map<QString, QString>;
    const Hints shared{
        {"TBO6B", "关闭窗体"},         {"SBO1BC", "保存当前编辑的单据"}, {"SBO2BC", "放弃新增或修改"},
        {"TBO19C", "删除当前单据"},    {"SBO1BC9", "表格增加一行"},      {"SBO1BC10", "删除表格当前行数据"},
        {"TBO16C", "打印当前单据"},    {"TBO7B", "查询历史单据"},        {"TBO1B", "移动到首张单据"},
        {"TBO2B", "移动到上一张单据"}, {"TBO3B", "移动到下一张单据"},    {"TBO4B", "移动到尾张单据"}};
    // Each window's own hints are laid over the shared ones, replacing any shared hint of the same
    // button name.
    const auto with = [&shared](const Hints &own) {
        Hints all = shared;
        for (const auto &[name, hint] : own)
            all[name] = hint;
        return all;
    };
    const Hints issue = with({{"TBO5B", "新增一张报损单据"},
                              {"TBO18C", "编辑修改当前单据"},
                              {"TBO17C", "审核单据后库存将减少"},
                              {"TBO88C", "反审单据后库存将增加"}});
    const Hints receipt = with({{"TBO5B", "新增单据"},
                                {"TBO18C", "编辑修改当前的单据"},
                                {"TBO17C", "审核单据后库存会增加"},
                                {"TBO88C", "反审单据后库存会减少"}});
    // the transfer's own hints beside those it shares with the pattern
    const Hints transfer{{"TBO6B", "关闭窗体"},
                         {"TBO5B", "新增调拨单"},
                         {"SBO2BC", "放弃新增或修改"},
                         {"SBO1BC9", "表格增加一行"},
                         {"TBO17C", "审核单据后不会增加或减少库存"}};
    const auto check = [](QWidget &window, const Hints &hints) {
        for (const auto &[name, hint] : hints) {
            const auto *b = window.findChild<QToolButton *>(name);
            // ASSERT_NE inside the lambda ends only that lambda call, so the other windows are
            // still checked.
            ASSERT_NE(b, nullptr) << name.toStdString();
            EXPECT_EQ(b->toolTip(), hint) << name.toStdString();
        }
    };
    {
        SCOPED_TRACE("其它出库");
        inventory::OtherStockOutForm window(db.data(), engine);
        check(window, issue);
    }
    {
        SCOPED_TRACE("其它入库");
        inventory::OtherStockInForm window(db.data(), engine);
        check(window, receipt);
    }
    {
        SCOPED_TRACE("库存调拨");
        inventory::StockTransferForm window(db.data(), engine);
        check(window, transfer);
    }
}

TEST_F(StockDocumentWindowTest, LocationListsAreInTheShopsGbkOrder)
{
    db.addLocation(QStringLiteral("退货暂存仓"));
    db.addLocation(QStringLiteral("门店仓库"));
    // GBK order: 二 (B6FE), 门 (C3C5), 退 (CDCB), 一 (D2BB); code points would put 一 first
    const QStringList gbk{QStringLiteral("二号库"), QStringLiteral("门店仓库"), QStringLiteral("退货暂存仓"),
                          QStringLiteral("一号库")};
    // Empty items are skipped, so only the location names are compared.
    const auto items = [](QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            if (!box->itemText(i).isEmpty()) out << box->itemText(i);
        return out;
    };
    inventory::StocktakeForm stocktake(db.data(), sheets);
    EXPECT_EQ(items(stocktake.findChild<QComboBox *>(QStringLiteral("ComboBox3"))), gbk);
    inventory::StockTransferForm transfer(db.data(), engine);
    // Both the out and in lists of the transfer use the same order.
    for (const char *list : {"Panel10", "Panel11"})
        EXPECT_EQ(items(transfer.findChild<QComboBox *>(QString::fromLatin1(list))), gbk) << list;
}

TEST_F(StockDocumentWindowTest, TheTransferLookupShowsOnlyThePartsColumns)
{
    inventory::StockTransferForm window(db.data(), engine);
    // A transfer is saved first, so the lookup has a head and a line to show.
    ASSERT_TRUE(newAndSave(window, typeTransferLine)) << prompts.last().toStdString();
    inventory::StockTransferLookup lookup(db.data(), engine, TDocumentLookupForm::Mode::Browse, nullptr);
    // The lookup is in Browse mode with no window to hand a document to, and all found documents
    // are shown before their columns are read.
    showAllFound(lookup);
    EXPECT_EQ(shownColumnTitles(lookup, "DBGrid1"),
              (QStringList{QStringLiteral("单号"), QStringLiteral("数量合计"), QStringLiteral("金额合计"),
                           QStringLiteral("审核标志"), QStringLiteral("日期"), QStringLiteral("时间"),
                           QStringLiteral("操作员")}));
    // 成本价 after the two locations
    EXPECT_EQ(shownColumnTitles(lookup, "DBGrid2"),
              (QStringList{QStringLiteral("序号"), QStringLiteral("单号"), QStringLiteral("品名"),
                           QStringLiteral("编码"), QStringLiteral("单位"), QStringLiteral("金额"),
                           QStringLiteral("大单位"), QStringLiteral("件数量"), QStringLiteral("件售价"),
                           QStringLiteral("出货仓库"), QStringLiteral("入库仓库"), QStringLiteral("成本价")}));
    keepPicture(&lookup, QStringLiteral("StockTransferLookup"));
}

} // namespace
