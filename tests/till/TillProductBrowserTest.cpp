/*
 * Tests the till's read-only product browser, `ProductListForm` in till mode, against a
 * `TestDatabase`, with `ScriptedPrompts` recording any messages. One test checks what the
 * operator's right shows, and how a category click and a name search change the count in
 * `Label10`. The other checks that clicks and the supplier button neither open a window nor change
 * the database.
 */
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "masterdata/windows/ProductListForm.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {
// Searches every level of the tree for an item whose text contains `text` and returns the first
// match. It returns nullptr when nothing matches, so callers assert before using the result.
QTreeWidgetItem *findNode(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchContains | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Compares each horizontal header title of the grid's model exactly with `title` and returns that
// column index, or -1 when no header matches.
int shownColumn(masterdata::ProductListForm &list, const QString &title)
{
    QAbstractItemModel *model = list.grid()->view()->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == title) return c;
    return -1;
}
} // namespace

TEST(TillProductBrowserWindow, ReadOnlyWithThePurchasePriceByRightAndCategoriesByCodePrefix)
{
    ScriptedPrompts prompts;
    TestDatabase db;
    db.exec(QStringLiteral("insert into 类别(编码,类名,父项编码,未级标志) values('5','饮料','0','是')"));
    db.addProduct(QStringLiteral("B5S1"), QStringLiteral("可乐")); // code begins with B + 5
    db.addProduct(QStringLiteral("5X"), QStringLiteral("雪碧"));   // B + code begins with B5
    db.addProduct(QStringLiteral("C9"), QStringLiteral("矿泉水")); // of category 5, but its code does not say so
    db.exec(QStringLiteral("update 商品 set 类别='5' where 编码='C9'"));

    // Each pass builds a fresh form, so nothing carries over between the two passes; the 进价 column
    // must be hidden exactly when the right is missing.
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "with the right" : "without the right");
        masterdata::ProductListForm list(db.data());
        list.setTillMode(right);
        list.show();
        EXPECT_FALSE(list.findChild<QAbstractButton *>(QStringLiteral("SpeedButton2"))->isVisible());
        EXPECT_FALSE(list.findChild<QAbstractButton *>(QStringLiteral("SpeedButton1"))->isVisible());
        const int purchase = shownColumn(list, QStringLiteral("进价"));
        ASSERT_GE(purchase, 0);
        EXPECT_EQ(list.grid()->view()->isColumnHidden(purchase), !right);

        auto *tree = list.findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
        QTreeWidgetItem *node = findNode(tree, QStringLiteral("饮料"));
        ASSERT_NE(node, nullptr);
        // The item is scrolled into view first, so the rect used for the click lies inside the
        // viewport.
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        // Only two of the three products are counted under 饮料.
        EXPECT_EQ(list.findChild<QLabel *>(QStringLiteral("Label10"))->text(), QStringLiteral("2"));

        auto *name = list.findChild<QLineEdit *>(QStringLiteral("Edit3"));
        name->setText(QStringLiteral("可"));
        list.findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))->click();
        // The name text 可 narrows the count from 2 to 1.
        EXPECT_EQ(list.findChild<QLabel *>(QStringLiteral("Label10"))->text(), QStringLiteral("1"));
        EXPECT_EQ(name->text(), QStringLiteral("可")); // the till's browser keeps the search texts
        list.reject();
    }
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// Nothing in the till's browser writes: a double click on a product opens no editor, 查找供应商 no picker, even
// for an operator who holds the product right.
TEST(TillProductBrowserWindow, ADoubleClickAndTheSupplierButtonOpenNothingAndWriteNothing)
{
    ScriptedPrompts prompts;
    TestDatabase db;
    db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"));
    const OperatorContext owner = db.actor({QStringLiteral("增加管理商品")});
    loginState().UserOrd = owner.number;
    loginState().UserName = owner.name;
    // The 售价 is read before any clicks so it can be compared afterwards.
    const QVariant price = db.value(QStringLiteral("select 售价 from 商品 where 编码='P1'"));
    for (const bool picking : {false, true}) {
        SCOPED_TRACE(picking ? "opened by 查看商品" : "opened by >>");
        masterdata::ProductListForm list(db.data());
        list.setTillMode(true);
        if (picking) list.setPicking(QStringLiteral("门店"));
        list.show();
        QTableView *view = list.grid()->view();
        ASSERT_GT(view->model()->rowCount(), 0);
        // Column 1 of the first row is a data cell, so a double click there lands on a product.
        const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
        const QString opened = closeWhatOpens([&] {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        });
        // An empty result from `closeWhatOpens` means the clicks opened no window.
        EXPECT_EQ(opened, QString());
        EXPECT_TRUE(list.isVisible()); // the browser stays open
        EXPECT_EQ(closeWhatOpens([&] { clickButton(list, "btnPickSupplier"); }), QString());
        EXPECT_TRUE(list.isVisible());
        list.reject();
    }
    EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join(QLatin1Char('|')).toStdString();
    // No 日志 rows means neither pass wrote a log entry.
    EXPECT_EQ(db.count(QStringLiteral("日志")), 0);
    EXPECT_EQ(db.value(QStringLiteral("select 售价 from 商品 where 编码='P1'")), price);
    loginState() = LoginState{};
}
