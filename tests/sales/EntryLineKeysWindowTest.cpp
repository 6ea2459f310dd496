// The line grid of the entry windows under the keyboard: where the keys go after the search panel's import, what a
// unit key the product has no unit for leaves in the line, the grid's hint and its column widths.
#include "tests/sales/EntryWindowsFixture.h"
#include "tests/support/UserInput.h"

#include "foundation/windows/documents/DocumentLineGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using G = DocumentLineGrid;
using K = TDocumentKind;

bool isPurchaseWindow(K kind)
{
    return kind == K::dkPurchaseReceipt || kind == K::dkPurchaseReturn || kind == K::dkPurchaseOrder ||
           kind == K::dkPurchaseOrderMenu;
}

// The shop of every entry window with S2 冰红茶 and S4 矿泉水 in 箱 of 12 and 个.
class EntryLineKeysWindowTest : public EntryWindowsFixture {
  protected:
    void SetUp() override
    {
        EntryWindowsFixture::SetUp();
        db.addProduct("S2", "冰红茶", 2.1, "1个", "个");
        db.addProduct("S4", "矿泉水", 1, "1箱*12个", "箱个", 12);
        db.exec("update 商品 set 单位='个',售价=进价*2,批价=进价*2");
        db.exec("update 商品 set 大包装='箱' where 编码='S4'");
    }

    // A press and release of the mouse on `row`, `column` of a table (Ctrl held for `modifiers`).
    static void clickCell(QTableWidget *table, int row, int column, Qt::KeyboardModifiers modifiers = {})
    {
        const QModelIndex at = table->model()->index(row, column);
        table->scrollTo(at);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, table->visualRect(at).center());
    }
    // 新增 by mouse, the head the kind needs (its party by name and Enter, the stocktake's location), then a click on
    // the first line's code cell.
    static void startDocument(TDocumentEntryForm &w)
    {
        clickButton(w, "TBO5B");
        ASSERT_TRUE(w.isEditing());
        if (w.kind().kind == K::dkStocktake) {
            auto *location = w.findChild<QComboBox *>(QStringLiteral("ComboBox3"));
            location->setFocus();
            QTest::keyClick(location, Qt::Key_End);
        }
        const QString table = w.kind().partyTable.toString();
        if (!table.isEmpty()) {
            w.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setFocus();
            typeIntoFocus(table == QStringLiteral("供应商") ? QStringLiteral("红星\n")
                          : table == QStringLiteral("客户") ? QStringLiteral("东方\n")
                                                            : QStringLiteral("赵\n"));
            ASSERT_FALSE(w.findChild<QLineEdit *>(QStringLiteral("Edit4"))->text().isEmpty()) << "no party taken";
        }
        clickCell(w.lineGrid(), 0, G::Code);
    }
};

// Two products picked in the search panel and taken with <<导入商品: the keys typed next go into the code cell of
// the line after them.
TEST_F(EntryLineKeysWindowTest, AfterTheSearchPanelsImportTheKeysGoToTheLineAfterTheImportedOnes)
{
    for (const EntryWindow &win : entryWindows()) {
        SCOPED_TRACE(win.name);
        std::unique_ptr<TDocumentEntryForm> w = win.make();
        startDocument(*w);
        auto *find = w->findChild<QWidget *>(QStringLiteral("BitBtn2"));
        if (!find || !find->isVisibleTo(w.get())) continue;
        clickButton(*w, "BitBtn2");
        auto *list = w->findChild<QTableWidget *>(QStringLiteral("DBGrid2"));
        auto *import = w->findChild<QWidget *>(QStringLiteral("LbSpeedButton2"));
        ASSERT_TRUE(list->isVisible());
        if (!import->isVisibleTo(w.get())) continue; // a window whose list picks one product
        ASSERT_GE(list->rowCount(), 2);
        clickCell(list, 0, 0);
        clickCell(list, 1, 0, Qt::ControlModifier);
        clickButton(*w, "LbSpeedButton2");

        G *grid = w->lineGrid();
        EXPECT_FALSE(grid->cell(1, G::Code).isEmpty());
        ASSERT_EQ(grid->currentRow(), 2);
        EXPECT_EQ(QApplication::focusWidget(), grid)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        typeIntoFocus(QStringLiteral("S4\n"));
        EXPECT_EQ(grid->cell(2, G::Code), QStringLiteral("S4"));
        EXPECT_EQ(grid->cell(2, G::Name), QStringLiteral("矿泉水"));
        clickButton(*w, "SBO2BC");
    }
}

// A unit key the product has no unit for (5 on a line of 箱) is refused with "此产品没有定义此单位！" and the cursor
// stays in the unit cell: the line's previous unit comes back with its price, but in the purchase windows, which
// keep the digit typed. The next key chooses the unit as usual.
TEST_F(EntryLineKeysWindowTest, AnUnknownUnitKeyBringsBackTheLinesPreviousUnitOutsideThePurchaseWindows)
{
    for (const EntryWindow &win : entryWindows()) {
        SCOPED_TRACE(win.name);
        std::unique_ptr<TDocumentEntryForm> w = win.make();
        G *grid = w->lineGrid();
        startDocument(*w);
        typeIntoFocus(QStringLiteral("S4\n"));
        ASSERT_EQ(grid->currentColumn(), int(G::Unit));
        typeIntoFocus(QStringLiteral("1"));
        ASSERT_EQ(grid->cell(0, G::Unit), QStringLiteral("箱"));
        const QString price = grid->cell(0, G::Price);

        clickCell(grid, 0, G::Unit);
        typeIntoFocus(QStringLiteral("5"));
        EXPECT_EQ(prompts.last(), QStringLiteral("此产品没有定义此单位！"));
        EXPECT_EQ(grid->cell(0, G::Unit), isPurchaseWindow(win.kind) ? QStringLiteral("5") : QStringLiteral("箱"));
        EXPECT_EQ(grid->cell(0, G::Price), price);
        EXPECT_EQ(grid->currentColumn(), int(G::Unit));

        typeIntoFocus(QStringLiteral("2"));
        EXPECT_EQ(grid->cell(0, G::Unit), QStringLiteral("个"));
        EXPECT_EQ(grid->currentColumn(), int(G::Quantity));
        clickButton(*w, "SBO2BC");
    }
}

// While a document is edited the grid shows its hint: the purchase windows' ends in "!", the others' does not,
// the purchase order's is its own and the menu order's grid has none.
// The sale window's columns keep their widths, also once the window is shown at its full size.
TEST_F(EntryLineKeysWindowTest, TheLineGridShowsItsHintAndKeepsItsColumnWidths)
{
    for (const EntryWindow &win : entryWindows()) {
        SCOPED_TRACE(win.name);
        std::unique_ptr<TDocumentEntryForm> w = win.make();
        startDocument(*w);
        const QString hint = win.kind == K::dkPurchaseOrder ? QStringLiteral("如需增加行,请持续按(Enter)回车键增加")
                             : win.kind == K::dkPurchaseOrderMenu ? QString()
                             : isPurchaseWindow(win.kind)
                                 ? QStringLiteral("如需增加行,请持续按(Enter)回车键，请按(Enter)回车键确认输入的数据!")
                                 : QStringLiteral("如需增加行,请持续按(Enter)回车键，请按(Enter)回车键确认输入的数据");
        EXPECT_EQ(w->lineGrid()->toolTip(), hint);
        clickButton(*w, "SBO2BC");
        EXPECT_EQ(w->lineGrid()->toolTip(), QString());
    }

    sales::SaleForm sale(db.data(), engine);
    sale.showMaximized();
    QApplication::processEvents();
    const int widths[G::kColumns] = {25, 119, 37, 45, 97, 82, 92, 105, 208, 77, 118};
    for (int c = 0; c < G::kColumns; ++c)
        EXPECT_EQ(sale.lineGrid()->columnWidth(c), widths[c]) << "column " << c;
}

} // namespace
