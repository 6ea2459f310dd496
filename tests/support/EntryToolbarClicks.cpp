/*
 * Drives a document entry window through its toolbar with simulated clicks, checking stored rows
 * and flags after each step, and adds small helpers tests share for saving, lookups and paging.
 * ToolbarRun holds the window, the database and the scripted prompts. Every click first records
 * which toolbar buttons are visible, so checkEveryToolbarClick can end by failing any shown button
 * never clicked. Stored counts and approval flags come from the head table named by the window
 * kind's numberTable. The order of steps matters: paging needs two saved documents, and reversal
 * needs a prior approval.
 */
#include "tests/support/EntryToolbarClicks.h"

#include "tests/support/Pictures.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"

#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/documents/TDocumentEntryForm.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

using G = DocumentLineGrid;

// Holds one toolbar run's state. `shown` collects every toolbar button seen visible at any click,
// and `clicked` collects every button the run tried.
class ToolbarRun {
  public:
    // `head` is the kind's number table, the table whose rows stored() counts and whose 审核标志
    // flag() reads.
    ToolbarRun(TDocumentEntryForm &window, TestDatabase &db, ScriptedPrompts &prompts)
        : w(window), db(db), prompts(prompts), head(window.kind().numberTable.toString())
    {}

    QToolButton *tool(const QString &name)
    {
        // A missing button fails the test but returns null, so callers can skip it and go on.
        auto *b = w.findChild<QToolButton *>(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b;
    }
    // Every toolbar button the user sees now.
    void noteShown()
    {
        // Only buttons whose parent is named ToolBar and that would be visible with the window
        // shown are noted. Buttons under any other parent are never required to be clicked.
        for (QToolButton *b : w.findChildren<QToolButton *>())
            if (b->isVisibleTo(&w) && b->parentWidget() && b->parentWidget()->objectName() == QStringLiteral("ToolBar"))
                shown.insert(b->objectName());
    }
    bool click(const QString &name)
    {
        // The shown set is noted before the click, since a click can show or hide other buttons.
        noteShown();
        QToolButton *b = tool(name);
        if (!b) return false;
        EXPECT_TRUE(b->isVisibleTo(&w)) << name.toStdString() << " is not shown";
        EXPECT_TRUE(b->isEnabled()) << name.toStdString() << " is not enabled";
        clicked.insert(name);
        // The click happens even when the visible or enabled expectation failed, so one failure
        // does not hide the effects checked after it.
        userClick(b);
        return true;
    }
    int stored() { return db.count(head); }
    int flag(const QString &number)
    {
        // The head table name is quoted into the SQL, while the number is bound.
        return db.value(QStringLiteral("select 审核标志 from \"%1\" where 单号=?").arg(head), {number}).toInt();
    }
    // 新增, the case's document, 增行 and 删行 on it when `lineButtons` (and the window shows them), 保存; the
    // stored number ("" when nothing was stored).
    QString saveOne(const EntryClickCase &c, bool lineButtons)
    {
        const int before = stored();
        click(QStringLiteral("TBO5B"));
        // Where the case names a prompt, 新增 only asks for something. Otherwise it must already
        // have started a document.
        if (!c.newPrompt.isEmpty())
            EXPECT_EQ(prompts.last(), c.newPrompt);
        else
            EXPECT_TRUE(w.isEditing()) << "新增 did not start a document";
        c.fill(w);
        EXPECT_TRUE(w.isEditing());
        // 增行 (SBO1BC9) and 删行 (SBO1BC10) are tried only when asked and when 增行 is visible.
        if (lineButtons && w.findChild<QToolButton *>(QStringLiteral("SBO1BC9"))->isVisibleTo(&w)) {
            G *grid = w.lineGrid();
            const int lines = grid->lineCount();
            click(QStringLiteral("SBO1BC9"));
            EXPECT_EQ(grid->lineCount(), lines + 1) << "增行 added no line";
            // The new line is the last one. With 2 lines before, 增行 makes 3 and the added line is
            // row 2.
            const int added = grid->lineCount() - 1;
            // The added line is made current and given a code, so 删行 has a current, non-empty line
            // to act on. The check after 删行 only needs the code cell blank; the row itself may
            // stay.
            grid->setCurrentCell(added, G::Code);
            grid->setCell(added, G::Code, QStringLiteral("NOSUCH"));
            click(QStringLiteral("SBO1BC10"));
            EXPECT_EQ(grid->cell(added, G::Code).trimmed(), QString()) << "删行 left the line";
        }
        // Noted again, since editing can show buttons, such as 保存, that were hidden before.
        noteShown();
        click(QStringLiteral("SBO1BC"));
        EXPECT_FALSE(w.isEditing()) << "保存 left the window editing: " << prompts.last().toStdString();
        EXPECT_EQ(stored(), before + 1) << "保存 stored nothing: " << prompts.last().toStdString();
        // The window's number is returned only when exactly one row was stored.
        return stored() == before + 1 ? w.currentNumber() : QString();
    }

    TDocumentEntryForm &w;
    TestDatabase &db;
    ScriptedPrompts &prompts;
    const QString head;
    QSet<QString> shown;
    QSet<QString> clicked;
};

} // namespace

void checkEveryToolbarClick(TDocumentEntryForm &window, TestDatabase &db, ScriptedPrompts &prompts,
                            const EntryClickCase &c)
{
    ToolbarRun run(window, db, prompts);
    window.resize(1200, 700);
    window.show();
    // Every confirmation is answered yes, so 保存, 审核, 反审 and 删除 go ahead without further scripting.
    prompts.defaultAnswer = true;

    // 新增, 增行, 删行, 保存
    const QString first = run.saveOne(c, true);
    // ASSERT ends the run here, since every later step needs a stored document.
    ASSERT_FALSE(first.isEmpty());

    // 修改, 放弃
    run.click(QStringLiteral("TBO18C"));
    EXPECT_TRUE(window.isEditing()) << "修改 did not start a change";
    run.click(QStringLiteral("SBO2BC"));
    EXPECT_FALSE(window.isEditing()) << "放弃 did not end the change";

    // a second document, then the paging buttons between the two
    const QString second = run.saveOne(c, false);
    // Paging can only be checked when the two documents differ.
    ASSERT_NE(first, second);
    // These expectations hold only when the two documents are the window's only ones. 首页, and 上页
    // from the last, give `first`; 尾页, and 下页 from the first, give `second`.
    run.click(QStringLiteral("TBO1B"));
    EXPECT_EQ(window.currentNumber(), first) << "首页";
    run.click(QStringLiteral("TBO4B"));
    EXPECT_EQ(window.currentNumber(), second) << "尾页";
    run.click(QStringLiteral("TBO2B"));
    EXPECT_EQ(window.currentNumber(), first) << "上页";
    run.click(QStringLiteral("TBO3B"));
    EXPECT_EQ(window.currentNumber(), second) << "下页";

    // 打印 and 查询 open their windows (or say why they cannot)
    const int said = int(prompts.shown.size());
    const QString print = closeWhatOpens([&] { run.click(QStringLiteral("TBO16C")); });
    EXPECT_TRUE(!print.isEmpty() || prompts.shown.size() > said) << "打印 opened nothing";
    EXPECT_FALSE(closeWhatOpens([&] { run.click(QStringLiteral("TBO7B")); }).isEmpty()) << "查询 opened nothing";
    // Only menu buttons that exist and are shown are clicked. Each must open a widget whose class
    // name is QMenu.
    for (const char *menuButton : {"ToolButton2", "ToolButton3", "ToolButton4", "Label33", "Label36"}) {
        QToolButton *b = window.findChild<QToolButton *>(QString::fromLatin1(menuButton));
        if (!b || !b->isVisibleTo(&window)) continue;
        EXPECT_EQ(closeWhatOpens([&] { run.click(QString::fromLatin1(menuButton)); }), QStringLiteral("QMenu"))
            << menuButton << " opened no menu";
    }

    // 审核 on the shown document, 反审 as the lookup hands an approved one over
    run.click(QStringLiteral("TBO4B"));
    // 尾页 first puts `second` in view, so 审核 (TBO17C) acts on it, and its flag must then read 1.
    run.click(QStringLiteral("TBO17C"));
    EXPECT_EQ(run.flag(second), 1) << "审核 approved nothing: " << prompts.last().toStdString();
    // The window is opened in Reverse mode, as a lookup hand-over would open it. 反审 (TBO88C) must
    // then set the flag back to 0.
    ASSERT_TRUE(window.openBill(second, TDocumentEntryForm::OpenMode::Reverse));
    run.click(QStringLiteral("TBO88C"));
    EXPECT_EQ(run.flag(second), 0) << "反审 reversed nothing: " << prompts.last().toStdString();
    // The window is shown again so the remaining clicks have a visible window to act on.
    if (c.reversalCloses) {
        EXPECT_FALSE(window.isVisible()) << "the reversal left the window open";
        window.show();
    }

    // the help button shows the tip strip under the head
    if (QToolButton *help = window.findChild<QToolButton *>(QStringLiteral("helpbutton"));
        help && !c.ownButtons.count(help->objectName())) {
        // The help button is tried here only when the case does not check it itself. The tip is
        // found as any visible label starting with 操作提示.
        run.clicked.insert(help->objectName());
        userClick(help);
        bool tipShown = false;
        for (const QLabel *label : window.findChildren<QLabel *>())
            tipShown = tipShown || (label->isVisible() && label->text().startsWith(QStringLiteral("操作提示")));
        EXPECT_TRUE(tipShown) << "功能操作键说明 showed nothing";
    }

    // the window's own buttons
    run.noteShown();
    // Each own button counts as clicked once its check runs. A missing one has already failed the
    // test through tool().
    for (const auto &[name, check] : c.ownButtons) {
        QToolButton *b = run.tool(name);
        if (!b) continue;
        run.clicked.insert(name);
        check(window, b);
    }

    // 删除 (where the window offers it), then 关闭
    run.click(QStringLiteral("TBO1B"));
    // 删除 (TBO19C) is tried only where visible. It removes the document 首页 shows, and the stored
    // count must drop by exactly one.
    if (window.findChild<QToolButton *>(QStringLiteral("TBO19C"))->isVisibleTo(&window)) {
        const int stored = run.stored();
        run.click(QStringLiteral("TBO19C"));
        EXPECT_EQ(run.stored(), stored - 1) << "删除 removed nothing: " << prompts.last().toStdString();
    }
    run.click(QStringLiteral("TBO6B"));
    EXPECT_FALSE(window.isVisible()) << "关闭 left the window open";

    for (const QString &name : std::as_const(run.shown))
        EXPECT_TRUE(run.clicked.contains(name)) << "the toolbar button " << name.toStdString() << " was not tried";
}

bool newAndSave(TDocumentEntryForm &window, const std::function<void(TDocumentEntryForm &)> &fill)
{
    window.show();
    userClick(window.findChild<QToolButton *>(QStringLiteral("TBO5B")));
    fill(window);
    userClick(window.findChild<QToolButton *>(QStringLiteral("SBO1BC")));
    // Neither the fill nor the save is checked here. The caller gets only whether editing ended.
    return !window.isEditing();
}

void showAllFound(QWidget &lookup)
{
    lookup.resize(1200, 700);
    lookup.show();
    clickButton(lookup, "BitBtn1");
}

QStringList shownColumnTitles(QWidget &window, const char *gridName)
{
    QStringList titles;
    auto *grid = window.findChild<DataGrid *>(QString::fromLatin1(gridName));
    if (!grid) return titles;
    QTableView *view = grid->view();
    // Hidden columns are skipped. Titles come in the model's logical column order, and a missing
    // grid gives an empty list.
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c)) titles << view->model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

QTableWidget *takeSecondListedParty(TDocumentEntryForm &window, const QString &typed, int rows, const QString &picture)
{
    window.resize(1100, 640);
    window.show();
    userClick(window.findChild<QToolButton *>(QStringLiteral("TBO5B")));
    auto *name = window.findChild<QLineEdit *>(QStringLiteral("Edit3"));
    // After 新增 the focus must already be in the party box (Edit3), so typing goes there.
    EXPECT_TRUE(name->hasFocus());
    typeIntoFocus(typed);
    // The party list is the DBGrid1 inside Panel2, not a lookup's grid of the same name.
    auto *list =
        window.findChild<QFrame *>(QStringLiteral("Panel2"))->findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
    EXPECT_TRUE(list->isVisibleTo(&window)) << "no list under the box while typing";
    EXPECT_EQ(list->rowCount(), rows);
    keepPicture(&window, picture);
    typeIntoFocus(QStringLiteral("\n"));
    // With more than one matching party, Enter moves into the list instead of taking a party.
    EXPECT_TRUE(list->hasFocus()) << "Enter with several parties did not go into the list";
    QTest::keyClick(list, Qt::Key_Down);
    typeIntoFocus(QStringLiteral("\n"));
    EXPECT_FALSE(list->isVisibleTo(&window));
    // the next scan belongs to the lines, not to the party's name
    EXPECT_TRUE(window.lineGrid()->hasFocus());
    EXPECT_EQ(window.lineGrid()->currentColumn(), int(G::Code));
    return list;
}

void handOverFromLookup(TDocumentEntryForm &window, int row, const QString &toggle)
{
    // The handler is registered before 查询 is clicked, since the lookup appears during that click.
    // An ASSERT inside the lambda ends only the lambda, not the caller.
    whenOpen([row, toggle](QDialog &lookup) {
        auto *heads = lookup.findChild<DataGrid *>(QStringLiteral("DBGrid1"));
        ASSERT_NE(heads, nullptr);
        ASSERT_GT(heads->rowCount(), row);
        clickGridRows(heads, {row});
        ASSERT_EQ(lookup.findChild<QAbstractButton *>(QStringLiteral("BitBtn4"))->text(), toggle);
        clickButton(lookup, "BitBtn4");
    });
    clickButton(window, "TBO7B");
}

void expectPagingStaysOn(TDocumentEntryForm &window, const QString &number)
{
    // SCOPED_TRACE names the paging button in any failure, since all four expect the same number.
    for (const char *paging : {"TBO4B", "TBO1B", "TBO3B", "TBO2B"}) {
        SCOPED_TRACE(paging);
        clickButton(window, paging);
        EXPECT_EQ(window.currentNumber(), number);
    }
}

void saveTheFirstAgainThenGoToTheFirst(TDocumentEntryForm &window, bool handedOver, const QString &first,
                                       const ScriptedPrompts &prompts)
{
    // On a hand-over every paging button must stay on `first`. Without one, 首页 brings it up.
    if (handedOver) {
        handOverFromLookup(window, 0, QStringLiteral("审核"));
        ASSERT_EQ(window.currentNumber(), first);
        expectPagingStaysOn(window, first);
    } else {
        clickButton(window, "TBO1B");
    }
    ASSERT_EQ(window.currentNumber(), first);
    // 修改 then 保存 with no changes stores `first` again, and a failure reports the last prompt.
    clickButton(window, "TBO18C");
    clickButton(window, "SBO1BC");
    ASSERT_FALSE(window.isEditing()) << prompts.last().toStdString();
    clickButton(window, "TBO1B");
}
