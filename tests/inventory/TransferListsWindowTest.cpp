#include "inventory/windows/StockTransferForm.h"
#include "inventory/windows/StocktakeCollectorImportForm.h"
#include "inventory/windows/StocktakeForm.h"

#include "foundation/windows/lists/DataGrid.h"
#include "tests/support/FixedClock.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include "inventory/logic/StocktakeActions.h"
#include "inventory/logic/documents/DocumentEngine.h"

#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using G = DocumentLineGrid;

// Three locations (二号库, 三号库, 一号库 in the shop's GBK order), B12 with 30 in 二号库; an operator with every
// right.
class TransferListsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("王库管"),
                       {QStringLiteral("审核单据"), QStringLiteral("库存盘点调整"), QStringLiteral("库存调拨")});
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("王库管");
        db.addProduct(QStringLiteral("B12"), QStringLiteral("饮料"), 1.5, QStringLiteral("1箱*12个"),
                      QStringLiteral("箱个"), 12);
        db.exec("update 商品 set 单位='个',大包装='箱',售价=2,备注='6900000000120'");
        for (const char *name : {"二号库", "一号库", "三号库"})
            db.addLocation(QString::fromUtf8(name));
        db.exec("update 二号库 set 数量=30,金额=45");
    }
    void TearDown() override { loginState() = LoginState(); }

    static LineLocationList *list(QWidget &w, const char *name)
    {
        return w.findChild<LineLocationList *>(QString::fromLatin1(name));
    }
    static bool shown(QWidget &w, const char *name) { return list(w, name)->isVisibleTo(&w); }
    // The column's right edge in the title row dragged `by` pixels to the right.
    // The keys go to the list: a click opens it, Esc closes it again.
    static void focusList(LineLocationList *l)
    {
        userClick(l);
        QWidget *open = QApplication::activePopupWidget();
        ASSERT_NE(open, nullptr) << "the list did not open";
        QTest::keyClick(open->focusWidget() ? open->focusWidget() : open, Qt::Key_Escape);
        ASSERT_TRUE(l->hasFocus());
    }
    static void widenColumn(G *grid, int column, int by)
    {
        QHeaderView *titles = grid->horizontalHeader();
        const QPoint edge(titles->sectionViewportPosition(column) + titles->sectionSize(column) - 1,
                          titles->height() / 2);
        const int before = titles->sectionSize(column);
        QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, edge);
        QTest::mouseMove(titles->viewport(), edge + QPoint(by, 0));
        QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, edge + QPoint(by, 0));
        ASSERT_EQ(titles->sectionSize(column), before + by);
    }
    // The top of a widget in the window's coordinates.
    static int topIn(QWidget &w, const QWidget *child) { return child->mapTo(&w, QPoint(0, 0)).y(); }
    static int bottomIn(QWidget &w, const QWidget *child) { return child->mapTo(&w, QPoint(0, child->height())).y(); }
    static void grab(QWidget &w, const char *name) { keepPicture(&w, QString::fromLatin1(name)); }

    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))};
    ScriptedPrompts prompts;
    inventory::DocumentEngine engine{db.data()};
};

TEST_F(TransferListsWindowTest, TheTwoListsFollowTheRowFillTheirCellsAndRefuseEqualLocations)
{
    inventory::StockTransferForm window(db.data(), engine);
    window.resize(1280, 720);
    LineLocationList *out = list(window, "Panel10");
    LineLocationList *in = list(window, "Panel11");
    ASSERT_NE(out, nullptr);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(out->currentText(), QStringLiteral("二号库"));
    EXPECT_EQ(in->currentText(), QStringLiteral("三号库"));
    G *grid = window.lineGrid();
    clickCell(grid, 0, G::Location);
    EXPECT_FALSE(shown(window, "Panel10")); // not while browsing

    clickButton(window, "TBO5B");
    QAbstractButton *abandon = window.findChild<QToolButton *>(QStringLiteral("SBO2BC"));
    ASSERT_TRUE(grid->hasFocus());
    typeIntoFocus(QStringLiteral("B12\n\n5\n")); // code, unit, quantity: on to the out-location
    ASSERT_EQ(grid->currentColumn(), G::Location);
    EXPECT_TRUE(shown(window, "Panel10"));
    EXPECT_FALSE(shown(window, "Panel11"));
    EXPECT_EQ(grid->cell(0, G::Location), QStringLiteral("二号库")); // the empty out-location takes the list's
    const QRect cell = grid->visualRect(grid->model()->index(0, G::Location));
    EXPECT_EQ(out->x(), grid->viewport()->mapTo(&window, cell.topLeft()).x());
    // cell top + grid top + 17 for a row of 16 pixels: the list hangs one pixel below the row
    EXPECT_EQ(topIn(window, out), grid->viewport()->mapTo(&window, cell.bottomLeft()).y() + 2);

    widenColumn(grid, G::Quantity, 30); // the list moves with its column
    EXPECT_EQ(out->x(),
              grid->viewport()->mapTo(&window, grid->visualRect(grid->model()->index(0, G::Location)).topLeft()).x());

    QTest::keyClick(grid, Qt::Key_Right);
    ASSERT_EQ(grid->currentColumn(), G::Free9);
    EXPECT_FALSE(shown(window, "Panel10"));
    EXPECT_TRUE(shown(window, "Panel11"));
    EXPECT_EQ(grid->cell(0, G::Free9), QStringLiteral("三号库"));
    grab(window, "StockTransferForm_panel11");

    // the in-location list refuses the out-location: emptied, 放弃 off until a choice is taken
    chooseListItem(in, QStringLiteral("二号库"));
    EXPECT_EQ(prompts.last(), QStringLiteral("警告!调入仓库不能等于调出仓库!"));
    EXPECT_EQ(in->currentIndex(), -1);
    EXPECT_EQ(grid->cell(0, G::Free9), QStringLiteral("三号库"));
    EXPECT_FALSE(abandon->isEnabled());
    chooseListItem(in, QStringLiteral("一号库"));
    EXPECT_EQ(grid->cell(0, G::Free9), QStringLiteral("一号库"));
    EXPECT_TRUE(abandon->isEnabled());
    EXPECT_FALSE(shown(window, "Panel11"));

    // the out-location list writes its choice, and refuses the in-location the same way; leaving the emptied list
    // writes nothing
    QTest::keyClick(grid, Qt::Key_Left);
    ASSERT_TRUE(shown(window, "Panel10"));
    chooseListItem(out, QStringLiteral("三号库"));
    EXPECT_EQ(grid->cell(0, G::Location), QStringLiteral("三号库"));
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Right);
    chooseListItem(out, QStringLiteral("一号库"));
    EXPECT_EQ(prompts.last(), QStringLiteral("警告!调出仓库不能等于调入仓库!"));
    EXPECT_EQ(out->currentIndex(), -1);
    EXPECT_TRUE(out->hasFocus());
    clickCell(grid, 0, G::Quantity);
    EXPECT_EQ(grid->cell(0, G::Location), QStringLiteral("三号库"));
    EXPECT_FALSE(abandon->isEnabled());

    // on a second row the lists follow the row; an empty in-location equal to the out-location stays empty
    clickCell(grid, 0, G::Location);
    chooseListItem(out, QStringLiteral("二号库"));
    EXPECT_TRUE(abandon->isEnabled());
    clickButton(window, "SBO1BC9");
    clickCell(grid, 1, G::Location);
    EXPECT_EQ(grid->cell(1, G::Location), QStringLiteral("二号库"));
    const QRect second = grid->visualRect(grid->model()->index(1, G::Location));
    EXPECT_EQ(topIn(window, out), grid->viewport()->mapTo(&window, second.bottomLeft()).y() + 2);
    chooseListItem(out, QStringLiteral("一号库")); // the in-location list shows 一号库
    QTest::keyClick(grid, Qt::Key_Right);
    ASSERT_EQ(grid->currentColumn(), G::Free9);
    EXPECT_TRUE(grid->cell(1, G::Free9).isEmpty());
    // a filled in-location is shown by the list, not replaced
    chooseListItem(in, QStringLiteral("三号库"));
    clickCell(grid, 0, G::Free9);
    EXPECT_EQ(grid->cell(0, G::Free9), QStringLiteral("一号库"));
    EXPECT_EQ(in->currentText(), QStringLiteral("一号库"));

    // other columns hide both lists; so does leaving the editing
    clickCell(grid, 0, G::Price);
    EXPECT_FALSE(shown(window, "Panel10"));
    EXPECT_FALSE(shown(window, "Panel11"));
    clickCell(grid, 0, G::Location);
    clickButton(window, "SBO2BC");
    EXPECT_FALSE(shown(window, "Panel10"));
}

TEST_F(TransferListsWindowTest, KeysInTheListsWalkTheGridColumns)
{
    inventory::StockTransferForm window(db.data(), engine);
    clickButton(window, "TBO5B");
    G *grid = window.lineGrid();
    LineLocationList *out = list(window, "Panel10");
    LineLocationList *in = list(window, "Panel11");
    struct Case {
        const char *name;
        int from;
        int key;
        int to;
    };
    // the grid shows 调出仓库 (Location), 调入仓库 (Free9), then 调拨价 (Price)
    const Case cases[] = {
        {"Right from the out-location", G::Location, Qt::Key_Right, G::Free9},
        {"Left from the out-location", G::Location, Qt::Key_Left, G::Quantity},
        {"Right from the in-location", G::Free9, Qt::Key_Right, G::Price},
        {"Left from the in-location", G::Free9, Qt::Key_Left, G::Location},
        {"Enter in the out-location goes on", G::Location, Qt::Key_Return, G::Free9},
        {"Enter in the in-location stays", G::Free9, Qt::Key_Return, G::Free9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clickCell(grid, 0, G::Code);
        clickCell(grid, 0, c.from);
        LineLocationList *l = c.from == G::Location ? out : in;
        ASSERT_TRUE(l->isVisibleTo(&window));
        focusList(l);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.key));
        EXPECT_EQ(grid->currentColumn(), c.to);
    }
    EXPECT_EQ(grid->cell(0, G::Location), QStringLiteral("二号库"));
    EXPECT_EQ(grid->cell(0, G::Free9), QStringLiteral("三号库"));
    // the grid's own Left and Right pass over the hidden columns
    clickCell(grid, 0, G::Price);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->currentColumn(), G::Free9);
    clickCell(grid, 0, G::Code);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->currentColumn(), G::Code);
}

TEST_F(TransferListsWindowTest, TheProductSearchOpensBelowTheInLocationListWhenItShows)
{
    inventory::StockTransferForm window(db.data(), engine);
    window.resize(1280, 720);
    clickButton(window, "TBO5B");
    G *grid = window.lineGrid();
    auto *panel = window.findChild<QWidget *>(QStringLiteral("Panel4"));
    clickCell(grid, 0, G::Free9);
    clickButton(window, "BitBtn2");
    ASSERT_TRUE(panel->isVisibleTo(&window));
    EXPECT_EQ(topIn(window, panel), bottomIn(window, list(window, "Panel11")) + 18);
    // the transfer takes one product at a time
    EXPECT_EQ(panel->findChild<QAbstractItemView *>(QStringLiteral("DBGrid2"))->selectionMode(),
              QAbstractItemView::SingleSelection);
    grab(window, "StockTransferForm_panel4");
    clickCell(grid, 0, G::Code); // the panel hides when it loses the focus
    ASSERT_FALSE(panel->isVisibleTo(&window));
    clickButton(window, "BitBtn2");
    EXPECT_EQ(topIn(window, panel), bottomIn(window, window.findChild<QGroupBox *>(QStringLiteral("Panel1"))) + 18);
}

TEST_F(TransferListsWindowTest, TheStocktakeCollectorOpensWithoutWaitingAndGivesTheSheetBackAfterTheBatch)
{
    QFile file(db.folder() + "pdj.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("6900000000120,4\r\n6900000000999,2\r\n");
    file.close();

    inventory::StocktakeActions sheets{db.data(), engine};
    inventory::StocktakeForm window(db.data(), sheets);
    clickButton(window, "TBO5B");
    chooseListItem(window.findChild<QComboBox *>(QStringLiteral("ComboBox3")), QStringLiteral("二号库"));

    clickButton(window, "SButton1");
    // the collector goes once its work is done, maybe already while the click ends
    QPointer<inventory::StocktakeCollectorImportForm> collector =
        window.findChild<inventory::StocktakeCollectorImportForm *>(QStringLiteral("frm_pdj"));
    ASSERT_NE(collector, nullptr);
    EXPECT_TRUE(collector->isVisible());
    EXPECT_FALSE(collector->isModal());
    EXPECT_FALSE(window.isEnabled());
    EXPECT_TRUE(collector->isEnabled());
    // what to do with a product already on the sheet: rb1 to rb3, the first chosen
    const char *const modes[][2] = {{"rb1", "完全按本次导入数量"}, {"rb2", "忽略本次数量"}, {"rb3", "和本次数量之和"}};
    for (const auto &mode : modes) {
        const auto *choice = collector->findChild<QRadioButton *>(QString::fromLatin1(mode[0]));
        ASSERT_NE(choice, nullptr) << mode[0];
        EXPECT_EQ(choice->text(), QString::fromUtf8(mode[1]));
        EXPECT_EQ(choice->isChecked(), &mode == &modes[0]) << mode[0];
    }

    ScriptedFileDialogs files;
    files.answers = {file.fileName()};
    clickButton(*collector, "RzButton1"); // 选择文件...
    clickButton(*collector, "RzButton2");
    const DataGrid *rows = collector->findChild<DataGrid *>(QStringLiteral("ad1"));
    EXPECT_EQ(rows->columnTitles().mid(0, 2), (QStringList{QStringLiteral("条形码"), QStringLiteral("盘点数量")}));
    EXPECT_EQ(rows->footerText(QStringLiteral("盘点数量")), QStringLiteral("6.00"));
    clickButton(*collector, "RzButton3");
    EXPECT_TRUE(collector.isNull() || !collector->isVisible());
    EXPECT_TRUE(window.isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChild<inventory::StocktakeCollectorImportForm *>(), nullptr);
    EXPECT_EQ(window.lineGrid()->cell(0, G::Code), QStringLiteral("B12"));
    EXPECT_EQ(window.lineGrid()->cell(0, G::Quantity), QStringLiteral("4"));
    EXPECT_EQ(db.count("pdj_tab"), 1); // the unknown bar code stays for the next time

    // the next batch needs the window again; closing it without a batch also gives the sheet back
    clickButton(window, "SButton1");
    collector = window.findChild<inventory::StocktakeCollectorImportForm *>(QStringLiteral("frm_pdj"));
    ASSERT_NE(collector, nullptr);
    EXPECT_FALSE(window.isEnabled());
    clickButton(*collector, "RzButton4");
    EXPECT_TRUE(window.isEnabled());
}

} // namespace
