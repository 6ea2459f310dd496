/*
 * Drives the product and category windows through their widgets, looking children up by object
 * name and clicking them as a user would, then checks the database, the scripted prompts and the
 * grids. Each test starts from the masterdata fixture's database plus one stock location, and a
 * ScriptedPrompts member records every message and question while answering questions from its
 * queue. Trees are clicked through clickItem and grid rows through clickRow, which maps a row of
 * the list's own model to where the grid's proxy shows it. Tests that change the program folder
 * save it first and set it back at the end, so later tests see the folder they started with.
 */
#include "masterdata/windows/CategoryEditorForm.h"
#include "masterdata/windows/CategoryPicker.h"
#include "masterdata/windows/CategoryTreeWidget.h"
#include "masterdata/windows/Pickers.h"
#include "masterdata/windows/ProductEditorForm.h"
#include "masterdata/windows/ProductListForm.h"

#include "MasterdataFixture.h"
#include "tests/support/Pictures.h"
#include "tests/support/PrintPreviews.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/UserInput.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/lists/DataGrid.h"
#include "printing/logic/ReportDocument.h"
#include "printing/windows/ReportPreview.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace masterdata;

namespace {

// A missing child is recorded as a test failure that names the object, and the null pointer is
// still handed back, so callers that go on to dereference it stop the test there.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void clickItem(QTreeWidget *tree, QTreeWidgetItem *item, Qt::MouseButton button = Qt::LeftButton)
{
    // Scrolling first keeps the item's rectangle inside the viewport; a rectangle outside it would
    // send the click to the wrong place or to nothing.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), button, {}, tree->visualItemRect(item).center());
}

void clickRow(DataGrid *grid, int row, Qt::KeyboardModifiers modifiers = {})
{
    // Rows are addressed in the order the list holds them, whatever order the grid shows.
    QTableView *view = grid->view();
    // The view's model is taken to be a proxy over the grid's source model; column 1 is used only
    // to find a cell whose centre can be clicked.
    const auto *proxy = qobject_cast<QAbstractProxyModel *>(view->model());
    const QModelIndex shown = proxy->mapFromSource(grid->sourceModel()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(shown).center());
}

} // namespace

class ProductWindows : public MasterdataFixture {
  protected:
    void SetUp() override
    {
        // The base setup must run first so the database exists before the location is added;
        // several tests later count rows in a table named after this location.
        MasterdataFixture::SetUp();
        db.addLocation(QStringLiteral("一号仓库"));
    }
    // Products filed by the category their code begins with; the list shown with its whole tree loaded.
    CategoryTreeWidget *showFiled(ProductListForm &list)
    {
        // Gives each product the first two characters of its code as its category, so B3S1 is
        // filed under B3. Call it after the products are added, since later rows are not touched.
        db.exec(QStringLiteral("update 商品 set 类别=substr(编码,1,2)"));
        list.show();
        auto *tree = child<CategoryTreeWidget>(list, "TreeView1");
        // Expanding the whole tree lets findCode and clickItem reach nested nodes such as B4 under
        // B3.
        tree->expandEverything();
        return tree;
    }
    // Scripted answers are taken from answers in order; shown, questions and questionsDefaultNo
    // keep what was asked so tests can check the wording.
    ScriptedPrompts prompts;
};

TEST_F(ProductWindows, EditorCreatesThenChangesAProduct)
{
    ProductEditorForm editor(db.data());
    editor.openNew();
    editor.show();
    auto *category = child<QComboBox>(editor, "ComboBox1");
    // The category is chosen by its item data, the code B3, not by its visible text.
    category->setCurrentIndex(category->findData(QStringLiteral("B3")));
    child<QAbstractButton>(editor, "BitBtn10")->click();
    auto *name = child<QLineEdit>(editor, "Edit3");
    // setText does not emit textEdited, so the signal is sent by hand to make the editor derive
    // the shorthand in Edit2 from the name.
    name->setText(QStringLiteral("可乐500ml")); // typed: QTest cannot type Chinese
    emit name->textEdited(name->text());
    EXPECT_EQ(child<QLineEdit>(editor, "Edit2")->text(), QStringLiteral("KL500ml"));
    child<QComboBox>(editor, "ComboBox2")->setCurrentText(QStringLiteral("件"));
    child<QComboBox>(editor, "ComboBox3")->setCurrentText(QStringLiteral("袋"));
    child<QLineEdit>(editor, "Edit14")->setText(QStringLiteral("12"));
    QTest::keyClicks(child<QLineEdit>(editor, "Edit7"), QStringLiteral("3.5"));
    child<QLineEdit>(editor, "PriceEdit1")->setText(QStringLiteral("3.2"));
    child<QAbstractButton>(editor, "SpeedButton5")->click();
    // The last prompt is printed on failure so a refusal message shows up in the test output.
    ASSERT_TRUE(prompts.saw(QStringLiteral("增加新商品成功！"))) << prompts.last().toStdString();
    // The two unit boxes and the count 12 are joined into 1件*12袋, and the price typed into Edit7
    // is stored as 售价 3.5.
    EXPECT_EQ(
        db.value(QStringLiteral("select 编码||'/'||条码||'/'||柜组||'/'||售价||'/'||价格一 from 商品")).toString(),
        QStringLiteral("B3S1/KL500ml/1件*12袋/3.5/3.2"));
    // A save also gives the new product a row in the location's table.
    EXPECT_EQ(db.count(QStringLiteral("一号仓库"), QStringLiteral("编码='B3S1'")), 1);
    // After a plain save the editor clears itself: the price box goes back to 0 and the name
    // empties.
    EXPECT_EQ(child<QLineEdit>(editor, "PriceEdit1")->text(), QStringLiteral("0"));
    EXPECT_TRUE(child<QLineEdit>(editor, "Edit3")->text().isEmpty());

    // With 保存后复制新增商品 ticked every box keeps its value and the next save makes another product.
    name->setText(QStringLiteral("雪碧"));
    emit name->textEdited(name->text());
    EXPECT_EQ(child<QLineEdit>(editor, "Edit2")->text(), QStringLiteral("XB")); // 雪 lies in the range of X
    // Ticking CheckBox1 keeps the boxes after a save, so the two clicks below store two rows named
    // 雪碧; the static NewProductCode then ends at B3S3, after B3S1, B3S2 and B3S3.
    child<QAbstractButton>(editor, "CheckBox1")->click();
    child<QAbstractButton>(editor, "SpeedButton5")->click();
    child<QAbstractButton>(editor, "SpeedButton5")->click();
    EXPECT_EQ(db.count(QStringLiteral("商品"), QStringLiteral("品名='雪碧'")), 2);
    EXPECT_EQ(ProductEditorForm::NewProductCode, QStringLiteral("B3S3"));

    ProductEditorForm change(db.data());
    ASSERT_TRUE(change.openChange(QStringLiteral("B3S1")));
    change.show();
    EXPECT_EQ(child<QLineEdit>(change, "PriceEdit1")->text(), QStringLiteral("3.2"));
    child<QLineEdit>(change, "Edit7")->setText(QStringLiteral("4"));
    // The first save of the change is answered No: nothing is written and every box keeps its
    // value.
    prompts.answers = {false};
    child<QAbstractButton>(change, "SpeedButton5")->click();
    EXPECT_EQ(child<QLineEdit>(change, "PriceEdit1")->text(), QStringLiteral("3.2")); // No keeps every box
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 售价 from 商品 where 编码='B3S1'")).toDouble(), 3.5);
    // The second save has no scripted No left and stores the new price 4; 小包装 is written from the
    // count 12.
    child<QAbstractButton>(change, "SpeedButton5")->click();
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 售价 from 商品 where 编码='B3S1'")).toDouble(), 4);
    EXPECT_EQ(
        db.value(QStringLiteral("select 柜组||'/'||cast(小包装 as integer) from 商品 where 编码='B3S1'")).toString(),
        QStringLiteral("1件*12袋/12"));
}

TEST_F(ProductWindows, ListFiltersByCategorySearchesAndDeletes)
{
    db.addProduct(QStringLiteral("B3S1"), QStringLiteral("可乐"));
    db.addProduct(QStringLiteral("B1S2"), QStringLiteral("饼干"));
    // Setting 条码 to the code as well makes each product's barcode equal to its code.
    db.exec(QStringLiteral("update 商品 set 类别=substr(编码,1,2), 条码=编码"));
    ProductListForm list(db.data());
    list.show();
    EXPECT_EQ(list.grid()->rowCount(), 2);
    auto *tree = child<CategoryTreeWidget>(list, "TreeView1");
    tree->expandEverything();
    // Choosing B3 filters the grid to that category, and Label10 shows the number of rows listed.
    clickItem(tree, tree->findCode(QStringLiteral("B3")));
    EXPECT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(child<QLabel>(list, "Label10")->text(), QStringLiteral("1"));

    child<QLineEdit>(list, "Edit3")->setText(QStringLiteral("饼"));
    // The search finds 饼干 in B1 even though B3 is chosen in the tree, and empties the search box
    // afterwards.
    child<QAbstractButton>(list, "BitBtn1")->click();
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->value(0, QStringLiteral("编码")).toString(), QStringLiteral("B1S2"));
    EXPECT_TRUE(child<QLineEdit>(list, "Edit3")->text().isEmpty());

    clickRow(list.grid(), 0);
    child<QAbstractButton>(list, "SpeedButton4")->click();
    EXPECT_TRUE(prompts.saw(QStringLiteral("删除成功！")));
    // questionsDefaultNo shows that the delete confirmation was asked with No as its default
    // button.
    EXPECT_TRUE(prompts.questionsDefaultNo.contains(QStringLiteral("确实要删除当前选择的商品吗")));
    EXPECT_EQ(db.count(QStringLiteral("商品"), QStringLiteral("编码='B1S2'")), 0);
    EXPECT_EQ(db.count(QStringLiteral("一号仓库"), QStringLiteral("编码='B1S2'")), 0);
    EXPECT_EQ(list.grid()->rowCount(), 1);

    // 打印 with the root chosen prints every product through the list printout, after its log row.
    const QString programFolder = ProgramFolder();
    // The environment variable, when set, names the built program folder; otherwise it is looked
    // for next to the test binary.
    const QString built = qEnvironmentVariable("STORELEDGER_PROGRAM_DIR",
                                               QCoreApplication::applicationDirPath() + QStringLiteral("/../program"));
    setProgramFolder(built + QLatin1Char('/')); // the shipped templates
    clickItem(tree, tree->topLevelItem(0));
    // Counting prompts before the click lets the check below require exactly one new prompt, the
    // purchase price question, and no error message.
    const int shownBefore = static_cast<int>(prompts.shown.size());
    child<QAbstractButton>(list, "SpeedButton6")->click();
    EXPECT_EQ(prompts.questions.value(prompts.questions.size() - 1), QStringLiteral("你要打印商品的进价吗"));
    EXPECT_EQ(prompts.shown.size(), shownBefore + 1) << prompts.last().toStdString(); // the question, no error
    // Printing writes one row to the log table before the report is produced.
    EXPECT_EQ(db.count(QStringLiteral("日志"), QStringLiteral("操作内容='打印商品资料'")), 1);
    setProgramFolder(programFolder);

    // 导出 offers "商品信息" and writes the rows the grid shows.
    ScriptedFileDialogs files;
    // The scripted dialog answers with this path, and proposed records the file name the list
    // offered.
    files.answers = {db.folder() + QStringLiteral("商品.xls")};
    child<QAbstractButton>(list, "SpeedButton8")->click();
    EXPECT_EQ(files.proposed.value(0), QStringLiteral("商品信息"));
    EXPECT_TRUE(QFileInfo::exists(db.folder() + QStringLiteral("商品.xls"))) << prompts.last().toStdString();
}

TEST_F(ProductWindows, RecordCountFollowsTheRowsListedAfterEveryReload)
{
    for (int i = 1; i <= 40; ++i)
        db.addProduct(QStringLiteral("B1S%1").arg(i), QStringLiteral("商品%1").arg(i));
    db.exec(QStringLiteral("update 商品 set 类别='B1'"));
    ProductListForm list(db.data());
    list.show();
    const auto count = [&] { return child<QLabel>(list, "Label10")->text(); };
    // Forty products, all in B1, are listed at opening.
    EXPECT_EQ(count(), QStringLiteral("40"));              // at opening
    child<QAbstractButton>(list, "SpeedButton5")->click(); // 排序
    EXPECT_EQ(count(), QStringLiteral("40"));
    child<QLineEdit>(list, "Edit3")->setText(QStringLiteral("商品1"));
    child<QAbstractButton>(list, "BitBtn1")->click();
    EXPECT_EQ(count(), QString::number(list.grid()->rowCount()));
    // A search for 商品1 matches by substring: 商品1 and 商品10 to 商品19 give 11 rows, while 商品21 and the
    // rest do not contain it.
    EXPECT_EQ(count(), QStringLiteral("11")); // 商品1 and 商品10..19
    child<QAbstractButton>(list, "SpeedButton5")->click();
    clickRow(list.grid(), 0);
    prompts.answers = {true};
    child<QAbstractButton>(list, "SpeedButton4")->click(); // 删除, then the list reloads
    // After the delete the list reloads without the search, so the count is 40 minus 1, not 11
    // minus 1.
    EXPECT_EQ(count(), QStringLiteral("39"));
}

TEST_F(ProductWindows, RecordCountAtOpeningCountsTheRowsNotYetListed)
{
    for (int i = 1; i <= 300; ++i)
        db.addProduct(QStringLiteral("B1S%1").arg(i), QStringLiteral("商品%1").arg(i));
    ProductListForm list(db.data());
    list.show();
    // The view holds only the first block fetched, yet the label counts all 300 rows in the table.
    EXPECT_LT(list.grid()->view()->model()->rowCount(), 300); // the first block only
    EXPECT_EQ(child<QLabel>(list, "Label10")->text(), QStringLiteral("300"));
}

TEST_F(ProductWindows, NewProductWindowReloadsTheListOnlyWhenAProductWasAdded)
{
    db.addProduct(QStringLiteral("B3S1"), QStringLiteral("可乐"));
    ProductListForm list(db.data());
    list.show();
    auto *rows = qobject_cast<SqlListModel *>(list.grid()->sourceModel());
    ASSERT_NE(rows, nullptr);
    // The SQL statement of the list model tells whether the list was queried again: an unchanged
    // statement means no reload.
    const QString opened = rows->statement();
    const auto closeEditor = [&](bool addProduct) {
        whenOpen([&, addProduct](QDialog &) {
            // The product is added straight to the database while the dialog is open, as a save
            // would, so only the second round has something new to list.
            if (addProduct) db.addProduct(QStringLiteral("B3S2"), QStringLiteral("雪碧")); // as a save does
        });
        clickButton(list, "SpeedButton2"); // 新增
    };
    closeEditor(false);
    EXPECT_EQ(rows->statement(), opened); // nothing added: the list as it was, no new statement
    closeEditor(true);
    EXPECT_NE(rows->statement(), opened); // listed again, by name
    EXPECT_EQ(list.grid()->rowCount(), 2);
    EXPECT_EQ(child<QLabel>(list, "Label10")->text(), QStringLiteral("2"));
}

TEST_F(ProductWindows, PickerHandsBackTheRowsSelectedAtTheChoice)
{
    for (int i = 1; i <= 4; ++i)
        db.addProduct(QStringLiteral("B3S%1").arg(i), QStringLiteral("商品%1").arg(i));
    db.exec(QStringLiteral("update 商品 set 单位='瓶*24', 售价=2.5"));
    // Collects just the codes of the choices, in the order they were handed back.
    const auto codes = [](const QList<ProductChoice> &choices) {
        QStringList out;
        for (const ProductChoice &c : choices)
            out << c.code;
        return out;
    };
    {
        // Plain click, two Ctrl+clicks, a Ctrl+click that unselects one of them, then 关闭.
        ProductListForm picker(db.data());
        picker.setPicking(QStringLiteral("一号仓库"));
        picker.show();
        clickRow(picker.grid(), 0);
        clickRow(picker.grid(), 1, Qt::ControlModifier);
        clickRow(picker.grid(), 2, Qt::ControlModifier);
        clickRow(picker.grid(), 1, Qt::ControlModifier);
        // The choices are built when SpeedButton1 is clicked, from the rows selected then: rows 0
        // and 2, since the last Ctrl+click on row 1 unselected it.
        child<QAbstractButton>(picker, "SpeedButton1")->click();
        ASSERT_EQ(picker.choices().size(), 2);
        EXPECT_EQ(picker.choices().first().entry(),
                  QStringLiteral("$11#B3S1$22#瓶$33#1$55#一号仓库$66#$77#1$88#2.5$99#商品1$00#"));
        EXPECT_TRUE(picker.choices().last().entry().startsWith(QStringLiteral("$11#B3S3$22#")));
    }
    {
        // Unselecting the second of two rows keeps the first, still selected.
        ProductListForm picker(db.data());
        picker.setPicking(QStringLiteral("一号仓库"));
        picker.show();
        clickRow(picker.grid(), 0);
        clickRow(picker.grid(), 3, Qt::ControlModifier);
        clickRow(picker.grid(), 3, Qt::ControlModifier);
        child<QAbstractButton>(picker, "SpeedButton1")->click();
        EXPECT_EQ(codes(picker.choices()), QStringList{QStringLiteral("B3S1")});
    }
    {
        // A plain click on another row starts again.
        ProductListForm picker(db.data());
        picker.setPicking(QStringLiteral("一号仓库"));
        picker.show();
        clickRow(picker.grid(), 0);
        clickRow(picker.grid(), 2, Qt::ControlModifier);
        // A click without a modifier drops the earlier selection, leaving only row 1, B3S2.
        clickRow(picker.grid(), 1);
        child<QAbstractButton>(picker, "SpeedButton1")->click();
        EXPECT_EQ(codes(picker.choices()), QStringList{QStringLiteral("B3S2")});
    }

    ProductListForm again(db.data());
    again.setPicking(QStringLiteral("一号仓库"));
    again.show();
    // Closing without any click hands back an empty list of choices.
    child<QAbstractButton>(again, "SpeedButton1")->click();
    EXPECT_TRUE(again.choices().isEmpty());
}

TEST_F(ProductWindows, CategoryEditorAddsRenamesAndDeletes)
{
    CategoryEditorForm editor(db.data());
    editor.show();
    auto *tree = child<CategoryTreeWidget>(editor, "TreeView1");
    clickItem(tree, tree->findCode(QStringLiteral("B1")));
    child<QLineEdit>(editor, "Edit2")->setText(QStringLiteral("零食"));
    child<QAbstractButton>(editor, "BitBtn1")->click();
    ASSERT_TRUE(prompts.saw(QStringLiteral("增加成功!")));
    const QString code = db.value(QStringLiteral("select 编码 from 类别 where 类名='零食'")).toString();
    // The new category is a child of B1 and, as the first child there, gets level code 1.
    EXPECT_EQ(db.value(QStringLiteral("select 父项编码||'/'||层次码 from 类别 where 编码=?"), {code}).toString(),
              QStringLiteral("B1/1"));

    clickItem(tree, tree->findCode(code));
    // With the new node chosen, the first BitBtn3 click shows its name in Edit2 ready for editing.
    child<QAbstractButton>(editor, "BitBtn3")->click();
    EXPECT_EQ(child<QLineEdit>(editor, "Edit2")->text(), QStringLiteral("零食"));
    child<QLineEdit>(editor, "Edit2")->setText(QStringLiteral("商品类别"));
    // The tree's root name is refused as a category name, and nothing is renamed.
    child<QAbstractButton>(editor, "BitBtn3")->click();
    EXPECT_EQ(prompts.last(), QStringLiteral("类别名称不能为[商品类别]!"));
    child<QLineEdit>(editor, "Edit2")->setText(QStringLiteral("休闲零食"));
    child<QAbstractButton>(editor, "BitBtn3")->click();
    EXPECT_EQ(db.value(QStringLiteral("select 类名 from 类别 where 编码=?"), {code}).toString(),
              QStringLiteral("休闲零食"));

    clickItem(tree, tree->findCode(code));
    // Deleting works on the node chosen in the tree, so the renamed category is clicked again
    // first.
    child<QAbstractButton>(editor, "BitBtn2")->click();
    EXPECT_TRUE(prompts.saw(QStringLiteral("删除成功!")));
    EXPECT_EQ(db.count(QStringLiteral("类别"), QStringLiteral("编码=?"), {code}), 0);
}

TEST_F(ProductWindows, CategoryPickerRefusesTheRoot)
{
    CategoryPicker picker(db.data());
    picker.show();
    auto *tree = child<CategoryTreeWidget>(picker, "TreeView1");
    clickItem(tree, tree->topLevelItem(0));
    // Confirming with the root chosen shows a refusal and leaves the picker open.
    child<QAbstractButton>(picker, "BitBtn1")->click();
    EXPECT_EQ(prompts.last(), QStringLiteral("选中的项目-不能为[根目录]或不能为\"空\",请重新选择!"));
    EXPECT_TRUE(picker.isVisible());
    tree->expandEverything();
    clickItem(tree, tree->findCode(QStringLiteral("B3")));
    child<QAbstractButton>(picker, "BitBtn1")->click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    ASSERT_TRUE(picker.choice());
    EXPECT_EQ(picker.choice()->code, QStringLiteral("B3"));
    // The chosen category's text is its name followed by its code in brackets.
    EXPECT_EQ(picker.choice()->text(), QStringLiteral("饮料(B3)"));
}

TEST_F(ProductWindows, CategoryTreesShowNodeImagesAndTakeAnyButtonWhereThePartSaysSo)
{
    // B4 is added as a leaf under B3, and B3 is marked as having children, so the tree has a root,
    // a node that expands and a leaf.
    db.exec(QStringLiteral(
        "insert into 类别(autoid,编码,类名,未级标志,父项编码,层次码) values(4,'B4','果汁','是','B3','2')"));
    db.exec(QStringLiteral("update 类别 set 未级标志='否' where 编码='B3'"));
    db.addProduct(QStringLiteral("B3S1"), QStringLiteral("可乐"));
    db.addProduct(QStringLiteral("B1S2"), QStringLiteral("饼干"));
    ProductListForm list(db.data());
    CategoryTreeWidget *tree = showFiled(list);
    // Icons are compared as 16-pixel images, since QIcon values cannot be compared directly.
    const auto imageOf = [tree](QTreeWidgetItem *item) { return item->icon(0).pixmap(16).toImage(); };
    const QImage root = imageOf(tree->topLevelItem(0));
    const QImage expands = imageOf(tree->findCode(QStringLiteral("B3")));
    const QImage leaf = imageOf(tree->findCode(QStringLiteral("B4")));
    EXPECT_FALSE(root.isNull());
    EXPECT_FALSE(expands.isNull());
    EXPECT_FALSE(leaf.isNull());
    EXPECT_NE(root, expands);
    EXPECT_NE(expands, leaf);
    // B1 is drawn with the same picture as B3, the node that expands.
    EXPECT_EQ(imageOf(tree->findCode(QStringLiteral("B1"))), expands);

    // the list and the picker take a right click on a node as a click
    clickItem(tree, tree->findCode(QStringLiteral("B3")), Qt::RightButton);
    ASSERT_EQ(list.grid()->rowCount(), 1);
    EXPECT_EQ(list.grid()->value(0, QStringLiteral("编码")).toString(), QStringLiteral("B3S1"));

    CategoryPicker picker(db.data());
    picker.show();
    auto *pickerTree = child<CategoryTreeWidget>(picker, "TreeView1");
    pickerTree->expandEverything();
    // The picker also takes a right-clicked node as its choice, here the leaf B4.
    clickItem(pickerTree, pickerTree->findCode(QStringLiteral("B4")), Qt::RightButton);
    child<QAbstractButton>(picker, "BitBtn1")->click();
    ASSERT_TRUE(picker.choice());
    EXPECT_EQ(picker.choice()->code, QStringLiteral("B4"));
}

TEST_F(ProductWindows, PickerEntersOnlyTheClickedRowsAndOpensMaximised)
{
    for (int i = 1; i <= 4; ++i)
        db.addProduct(QStringLiteral("B3S%1").arg(i), QStringLiteral("商品%1").arg(i));
    bool maximised = false;
    // The callback runs on the picker that pickProducts opens, reads its window state, clicks rows
    // and closes it with SpeedButton1.
    whenOpen<ProductListForm>([&maximised](ProductListForm &picker) {
        maximised = picker.windowState().testFlag(Qt::WindowMaximized);
        // a click, then a Shift+click: the range marks row 2 without a click, so only the two clicked rows count
        clickRow(picker.grid(), 0);
        clickRow(picker.grid(), 2, Qt::ShiftModifier);
        // Shift+click selects rows 0 to 2, three rows, but only the rows actually clicked, 0 and
        // 2, become choices: B3S1 and B3S3.
        EXPECT_EQ(picker.grid()->selectedRows().size(), 3);
        clickButton(picker, "SpeedButton1");
    });
    const QList<ProductChoice> picked = masterdata::pickProducts(db.data(), QStringLiteral("一号仓库"));
    EXPECT_TRUE(maximised);
    QStringList codes;
    for (const ProductChoice &c : picked)
        codes << c.code;
    EXPECT_EQ(codes, (QStringList{QStringLiteral("B3S1"), QStringLiteral("B3S3")}));
}

TEST_F(ProductWindows, BatchDeleteRunsTheSearchAgain)
{
    db.addProduct(QStringLiteral("B3S1"), QStringLiteral("可乐"));
    db.addProduct(QStringLiteral("B3S2"), QStringLiteral("雪碧"));
    db.addProduct(QStringLiteral("B1S3"), QStringLiteral("饼干"));
    ProductListForm list(db.data());
    CategoryTreeWidget *tree = showFiled(list);
    clickItem(tree, tree->findCode(QStringLiteral("B3")));
    ASSERT_EQ(list.grid()->rowCount(), 2);
    clickRow(list.grid(), 0);
    QTableView *view = list.grid()->view();
    const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
    // A synthetic mouse click does not raise a context menu event, so one is sent to the viewport
    // by hand at the same point.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menuAt(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &menuAt);
    auto *menu = list.findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    ASSERT_TRUE(menu && menu->isVisible());
    // One Down key step reaches the first item shown outside the picking role, and Return runs it.
    QTest::keyClick(menu, Qt::Key_Down); // 批量删除选中行, the first item outside the picking role
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(prompts.questionsDefaultNo.contains(QStringLiteral("请确认是否要删除当前选择的商品?")));
    // One of the three products is deleted, leaving two.
    EXPECT_EQ(db.count(QStringLiteral("商品")), 2);
    // the search runs with its empty boxes: every product with a stock row, not only the clicked category's
    EXPECT_EQ(list.grid()->rowCount(), 2);
    // Label10 follows the reloaded search and shows the two rows left.
    EXPECT_EQ(child<QLabel>(list, "Label10")->text(), QStringLiteral("2"));
}

TEST_F(ProductWindows, ListShowsThePartsColumnsInOrderWithTheirFormats)
{
    db.addProduct(QStringLiteral("B3S1"), QStringLiteral("可乐"));
    db.exec(
        QStringLiteral("update 商品 set 售价=1234.5,进价=2,上限=12,下限=3.25,小包装=24,价格一=0.5 where 编码='B3S1'"));
    ProductListForm list(db.data());
    list.show();
    DataGrid *grid = list.grid();
    QStringList titles;
    // Titles come from the source model's header, taken only for the columns the grid shows, in
    // the order it shows them.
    for (int c : grid->shownColumns())
        titles << grid->sourceModel()->headerData(c, Qt::Horizontal).toString();
    const QStringList expected =
        QStringLiteral("编码 速记码 品名+规格 单位 进价 批价 售价 上限 下限 供应商 公司名 淘汰否 "
                       "价格一 价格二 价格三 价格四 价格五 价格六 价格七 价格八 价格九 价格十 "
                       "柜组 条形码 大包装 换算数 小包装 保质期 生产日期 积分")
            .split(QLatin1Char(' '));
    EXPECT_EQ(titles, expected);
    const auto shown = [grid](const char *column) {
        return grid->displayText(0, grid->columnOf(QString::fromUtf8(column)));
    };
    // Money columns get the ¥ sign, thousands separators and two decimals: 1234.5 shows as
    // ￥1,234.50.
    EXPECT_EQ(shown("售价"), QStringLiteral("￥1,234.50"));
    EXPECT_EQ(shown("进价"), QStringLiteral("￥2.00"));
    EXPECT_EQ(shown("价格一"), QStringLiteral("￥0.50"));
    // 上限 and 下限 show one decimal, so 3.25 rounds to 3.3, while 小包装 shows two, so 24 becomes 24.00.
    EXPECT_EQ(shown("上限"), QStringLiteral("12.0"));
    EXPECT_EQ(shown("下限"), QStringLiteral("3.3"));
    EXPECT_EQ(shown("小包装"), QStringLiteral("24.00"));
}

TEST_F(ProductWindows, PrintUsesTheProductTemplatesWithAndWithoutThePurchasePrice)
{
    // the templates as shipped in the repository (the build copies them into the program folder)
    const QString savedFolder = ProgramFolder();
    // The folder is found relative to this source file so the repository's templates are read
    // without a build step.
    setProgramFolder(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../apps/program/"));
    db.addProduct(QStringLiteral("B3S1"), QStringLiteral("可乐"));
    db.exec(QStringLiteral("update 商品 set 类别='B3',备注='6901',单位='瓶*1',批价=1200,售价=2.5,进价=1.75,"
                           "公司名='新源食品' where 编码='B3S1'"));
    // The same print runs twice; the scripted answer to the purchase price question decides which
    // template the trace names.
    for (const bool withPurchase : {true, false}) {
        SCOPED_TRACE(withPurchase ? "proceduct.frf" : "proceduct1.frf");
        ProductListForm list(db.data());
        list.show();
        auto *tree = child<CategoryTreeWidget>(list, "TreeView1");
        clickItem(tree, tree->topLevelItem(0));
        prompts.answers = {withPurchase};
        clickButton(list, "SpeedButton6");
        // The preview is looked up as a child of the list; if none appears, the last prompt
        // explains why.
        auto *preview = list.findChild<ReportPreview *>();
        ASSERT_NE(preview, nullptr) << prompts.last().toStdString();
        EXPECT_EQ(shownPreviewButtons(*preview), expectedPreviewButtons(PreviewPageSetup::NotOffered));
        // texts(0) gives the strings laid out on the first page, which are searched for headings
        // and the product's values.
        const QStringList texts = preview->document().texts(0);
        EXPECT_TRUE(texts.contains(QStringLiteral("商品资料")));
        for (const char *text : {"条形码", "品名", "单位", "批价", "售价", "供应商", "6901", "可乐", "瓶*1",
                                 "￥1,200.00", "￥2.50", "新源食品"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
        // The purchase price heading and its value ￥1.75 appear only when the question was
        // answered Yes.
        EXPECT_EQ(texts.contains(QStringLiteral("进价")), withPurchase);
        EXPECT_EQ(texts.contains(QStringLiteral("￥1.75")), withPurchase);
        // A picture of each preview is kept under the template's name.
        keepPicture(preview, withPurchase ? QStringLiteral("proceduct") : QStringLiteral("proceduct1"));
    }
    setProgramFolder(savedFolder);
}

// 打印 needs a category chosen in the tree (a search alone is not enough), and says there is nothing to print
// before it asks about the purchase price.
TEST_F(ProductWindows, PrintRefusesInWordsBeforeItAsksForTheTemplate)
{
    db.addProduct(QStringLiteral("B3S1"), QStringLiteral("可乐"));
    struct Case {
        const char *name;
        std::function<void(ProductListForm &, CategoryTreeWidget *)> filter;
        const char *message;
    };
    // Each case filters the list its own way and names the one message the print must show.
    const Case cases[] = {
        {"a search with no category chosen",
         [](ProductListForm &list, CategoryTreeWidget *) { clickButton(list, "BitBtn1"); }, "请先过滤商品资料!"},
        {"a category without products",
         [](ProductListForm &, CategoryTreeWidget *tree) { clickItem(tree, tree->findCode(QStringLiteral("B1"))); },
         "当前没有资料可打印!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Prompts are cleared per case so last() and questions reflect only this case.
        prompts.shown.clear();
        prompts.questions.clear();
        ProductListForm list(db.data());
        CategoryTreeWidget *tree = showFiled(list);
        c.filter(list, tree);
        clickButton(list, "SpeedButton6");
        EXPECT_EQ(prompts.last(), QString::fromUtf8(c.message));
        // No question may be asked, so the purchase price question never comes before the refusal.
        EXPECT_TRUE(prompts.questions.isEmpty()) << prompts.questions.join(QLatin1Char('|')).toStdString();
        // No preview window is created when printing is refused.
        EXPECT_EQ(list.findChild<ReportPreview *>(), nullptr);
    }
}

TEST_F(ProductWindows, DeletingAProductThatHoldsStockIsRefusedInWords)
{
    db.addProduct(QStringLiteral("B3S1"), QStringLiteral("可乐"));
    // Giving the stock row a quantity of 5 makes the product hold stock.
    db.exec(QStringLiteral("update 库存 set 数量=5 where 编码='B3S1'")); // an approved receipt of 5
    ProductListForm list(db.data());
    list.show();
    clickRow(list.grid(), 0);
    clickButton(list, "SpeedButton4");
    // The refusal names the product and leaves both the product row and its stock row in place.
    EXPECT_EQ(prompts.last(), QStringLiteral("商品[可乐]还有库存(数量不为零)，不能删除!"));
    EXPECT_EQ(db.count(QStringLiteral("商品")), 1);
    EXPECT_EQ(db.count(QStringLiteral("库存")), 1);
    // The grid still lists the product after the refused delete.
    EXPECT_EQ(list.grid()->rowCount(), 1);
}
