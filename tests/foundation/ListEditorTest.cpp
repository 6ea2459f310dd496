/*
 * Tests ListEditor, a window built from a ListEditorSpec, through RecordingEditor, which loads two
 * sample rows and records each hook instead of acting. forEachEditor runs each check once per
 * descriptor in kSpecs, one with boxes above the list and one with an entry panel beside it, each
 * on a fresh database. The checks cover the widgets built from the descriptor, buttons mapped to
 * hooks and rows filling boxes by column name. They also cover the difference between filling and
 * editing, and what Enter and a double-click do.
 */
#include "foundation/windows/lists/ListEditor.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/lists/DataGrid.h"
#include "tests/support/TestDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using A = ListAction;

// An editor that records which hooks ran and which boxes the user edited.
class RecordingEditor : public ListEditor {
  public:
    // The list is loaded in the constructor, so every check starts with two rows; the statement's
    // column order differs from aboveSpec's box order.
    RecordingEditor(Tdata &data, const ListEditorSpec &spec) : ListEditor(data, spec, new SqlListModel)
    {
        EXPECT_TRUE(m_list->load(m_data, QStringLiteral("select 编号,名称,类别 from 样品 order by 编号")));
    }
    // ran holds hook names in call order; edited holds the column of each box reported as edited.
    QStringList ran, edited;
    using ListEditor::boxText;
    using ListEditor::setBoxesState;

  protected:
    void newEntry() override { ran << QStringLiteral("new"); }
    void saveEntry() override { ran << QStringLiteral("save"); }
    void deleteEntry() override { ran << QStringLiteral("delete"); }
    void changeEntry() override { ran << QStringLiteral("change"); }
    void boxEdited(const QString &column) override { edited << column; }
};

struct Fixture {
    TestDatabase db;
    Fixture()
    {
        db.exec(QStringLiteral("create table 样品(编号 text, 名称 text, 类别 text)"));
        // The spaces around 苹果 test trimming, and 其它 is absent from the drop-down choices in
        // aboveSpec.
        db.exec(QStringLiteral("insert into 样品 values('01',' 苹果 ','水果'),('02','扳手','其它')"));
    }
};

// Boxes listed in another order than the statement's columns: a row fills each box from its own column.
ListEditorSpec aboveSpec()
{
    ListEditorSpec spec{QStringLiteral("frm_test"), QStringLiteral("测试"), QStringLiteral("DBGrid1"), {}, {}};
    // Buttons come from listButton or are spelled out as object name, caption, action and tool-tip
    // hint; Close and Custom run no recorded hook.
    spec.buttons = {listButton(A::Close, QStringLiteral("btnClose")),
                    listButton(A::New, QStringLiteral("btnNew")),
                    {QStringLiteral("btnSave"), QStringLiteral("保存"), A::Save, QStringLiteral("存入")},
                    {QStringLiteral("btnHelp"), QStringLiteral("?"), A::Custom}};
    // Each box gives object name, caption, column and drop-down choices; the sixth field, true,
    // makes the 编号 box read-only.
    spec.boxes = {{QStringLiteral("ComboBox1"),
                   QStringLiteral("类别："),
                   QStringLiteral("类别"),
                   {QStringLiteral("水果"), QStringLiteral("蔬菜")}},
                  {QStringLiteral("Edit2"), QStringLiteral("名称："), QStringLiteral("名称")},
                  {QStringLiteral("Edit1"), QStringLiteral("编号："), QStringLiteral("编号"), {}, {}, true}};
    // Enter in the 名称 box runs save.
    spec.boxes[1].enterSaves = true;
    spec.doubleClick = A::Change;
    spec.hiddenColumns = {QStringLiteral("类别")};
    spec.countFooter = QStringLiteral("名称");
    return spec;
}

// An entry panel beside the list with its own buttons and a hidden box; Enter walks the boxes.
ListEditorSpec besideSpec()
{
    // No object name or caption here; the first check expects the window to carry them empty.
    ListEditorSpec spec{{}, {}, QStringLiteral("grid0"), {listButton(A::New, QStringLiteral("btnAdd0"))}, {}};
    spec.boxes = {{QStringLiteral("editCode0"), QStringLiteral("编号："), QStringLiteral("编号")},
                  {QStringLiteral("editName0"), QStringLiteral("名称："), QStringLiteral("名称")},
                  {QStringLiteral("editKind0"), {}, QStringLiteral("类别")}};
    spec.panelName = QStringLiteral("panel0");
    spec.boxesPerRow = 1;
    spec.entryBeside = true;
    // Enter moves focus to the next box instead of running a hook.
    spec.enterMovesOn = true;
    spec.entryButtons = {listButton(A::Save, QStringLiteral("btnSave0")),
                         listButton(A::Delete, QStringLiteral("btnDelete0"))};
    return spec;
}

// Descriptor builders paired with names for the trace.
const struct {
    const char *name;
    ListEditorSpec (*spec)();
} kSpecs[] = {{"boxes above the list", aboveSpec}, {"panel beside the list", besideSpec}};

// Runs `check` on a fresh editor of each descriptor, over a list of two rows.
void forEachEditor(const std::function<void(RecordingEditor &, const ListEditorSpec &)> &check)
{
    for (const auto &c : kSpecs) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const ListEditorSpec spec = c.spec();
        // The editor is declared after the fixture, so it is destroyed before the database it
        // reads.
        RecordingEditor editor(f.db.data(), spec);
        check(editor, spec);
    }
}

} // namespace

TEST(ListEditor, BuildsButtonsAndBoxesFromTheDescriptor)
{
    forEachEditor([](RecordingEditor &editor, const ListEditorSpec &spec) {
        EXPECT_EQ(editor.objectName(), spec.objectName);
        EXPECT_EQ(editor.windowTitle(), spec.caption);
        EXPECT_EQ(editor.grid()->objectName(), spec.gridName);
        // Entry-panel buttons are built too, so both lists are checked.
        for (const ListEditorButton &b : spec.buttons + spec.entryButtons) {
            QAbstractButton *button = editor.button(b.objectName);
            ASSERT_NE(button, nullptr) << b.objectName.toStdString();
            EXPECT_EQ(button->text(), b.caption);
            EXPECT_EQ(button->toolTip(), b.hint);
        }
        for (const ListEditorBox &b : spec.boxes) {
            QWidget *box = editor.box(b.column);
            ASSERT_NE(box, nullptr) << b.column.toStdString();
            EXPECT_EQ(box->objectName(), b.objectName);
            // A box is hidden exactly when its caption is empty.
            EXPECT_EQ(box->isHidden(), b.caption.isEmpty());
            if (QLineEdit *edit = editor.edit(b.column)) {
                EXPECT_EQ(edit->isReadOnly(), b.readOnly);
            }
            if (QComboBox *choice = editor.choice(b.column)) {
                // A drop-down starts with nothing chosen, index -1, until a row fills it.
                EXPECT_EQ(choice->currentIndex(), -1);
            }
        }
        for (const QString &column : spec.hiddenColumns)
            EXPECT_TRUE(editor.grid()->view()->isColumnHidden(editor.grid()->columnOf(column)));
        if (!spec.countFooter.isEmpty()) {
            // The footer under the named column shows the row count, 2.
            EXPECT_EQ(editor.grid()->footerText(spec.countFooter), QStringLiteral("2"));
        }
        const QList<QLabel *> labels = editor.findChildren<QLabel *>();
        // Each captioned box gets exactly one label with its caption; an uncaptioned one gets
        // none.
        for (const ListEditorBox &b : spec.boxes)
            EXPECT_EQ(std::count_if(labels.begin(), labels.end(), [&](QLabel *l) { return l->text() == b.caption; }),
                      b.caption.isEmpty() ? 0 : 1);
    });
}

TEST(ListEditor, ButtonsRunTheirActionsAndARowFillsTheBoxesByColumnName)
{
    forEachEditor([](RecordingEditor &editor, const ListEditorSpec &spec) {
        QStringList expected;
        // Clicks every button in order; only New, Save and Delete map to recorded hooks. So
        // aboveSpec expects new, save, and besideSpec expects new, save, delete.
        for (const ListEditorButton &b : spec.buttons + spec.entryButtons) {
            editor.button(b.objectName)->click();
            if (b.action == A::New) expected << QStringLiteral("new");
            if (b.action == A::Save) expected << QStringLiteral("save");
            if (b.action == A::Delete) expected << QStringLiteral("delete");
        }
        EXPECT_EQ(editor.ran, expected);

        // Boxes are filled by column name, not position: 编号 gets 01 though its box is listed last
        // in aboveSpec.
        editor.grid()->selectRow(0);
        EXPECT_EQ(editor.boxText(QStringLiteral("编号")), QStringLiteral("01"));
        EXPECT_EQ(editor.boxText(QStringLiteral("名称")), QStringLiteral("苹果")); // trimmed
        EXPECT_EQ(editor.boxText(QStringLiteral("类别")), QStringLiteral("水果"));
        editor.grid()->selectRow(1);
        EXPECT_EQ(editor.boxText(QStringLiteral("名称")), QStringLiteral("扳手"));
        // a drop-down list without the row's value shows none; a plain box shows the value
        EXPECT_EQ(editor.boxText(QStringLiteral("类别")), editor.choice(QStringLiteral("类别")) ? "" : "其它");
        EXPECT_TRUE(editor.edited.isEmpty()) << "filling is not an edit";

        // Passing true empties the boxes, as the next check shows, without reporting an edit.
        editor.setBoxesState(true);
        EXPECT_TRUE(editor.boxText(QStringLiteral("名称")).isEmpty());
        EXPECT_TRUE(editor.edited.isEmpty()) << "emptying is not an edit";
        // A change after filling reports its column once.
        editor.edit(QStringLiteral("名称"))->setText(QStringLiteral("梨"));
        EXPECT_EQ(editor.edited, QStringList{QStringLiteral("名称")});
    });
}

TEST(ListEditor, EnterSavesOrMovesOnAndADoubleClickRunsItsAction)
{
    Fixture f;
    RecordingEditor above(f.db.data(), aboveSpec());
    above.show();
    QTest::keyClick(above.edit(QStringLiteral("名称")), Qt::Key_Return);
    EXPECT_EQ(above.ran, QStringList{QStringLiteral("save")});
    // The grid's signal is emitted directly in place of a mouse double-click on row 0; aboveSpec
    // maps it to Change.
    emit above.grid()->rowDoubleClicked(0);
    EXPECT_EQ(above.ran.last(), QStringLiteral("change"));

    RecordingEditor beside(f.db.data(), besideSpec());
    beside.show();
    // Makes the window active, so setFocus gives real keyboard focus and hasFocus below can be
    // true.
    QApplication::setActiveWindow(&beside);
    beside.edit(QStringLiteral("编号"))->setFocus();
    QTest::keyClick(beside.edit(QStringLiteral("编号")), Qt::Key_Return);
    // Enter in the first box runs no hook and moves focus on.
    EXPECT_TRUE(beside.ran.isEmpty());
    EXPECT_TRUE(beside.edit(QStringLiteral("名称"))->hasFocus());
    emit beside.grid()->rowDoubleClicked(0); // no double-click action
    EXPECT_TRUE(beside.ran.isEmpty());
}
