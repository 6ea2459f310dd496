#include "tests/support/EntryToolbarClicks.h"

#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"

#include "foundation/windows/documents/DocumentLineGrid.h"
#include "foundation/windows/documents/TDocumentEntryForm.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

using G = DocumentLineGrid;

class ToolbarRun {
  public:
    ToolbarRun(TDocumentEntryForm &window, TestDatabase &db, ScriptedPrompts &prompts)
        : w(window), db(db), prompts(prompts), head(window.kind().numberTable.toString())
    {}

    QToolButton *tool(const QString &name)
    {
        auto *b = w.findChild<QToolButton *>(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b;
    }
    // Every toolbar button the user sees now.
    void noteShown()
    {
        for (QToolButton *b : w.findChildren<QToolButton *>())
            if (b->isVisibleTo(&w) && b->parentWidget() && b->parentWidget()->objectName() == QStringLiteral("ToolBar"))
                shown.insert(b->objectName());
    }
    bool click(const QString &name)
    {
        noteShown();
        QToolButton *b = tool(name);
        if (!b) return false;
        EXPECT_TRUE(b->isVisibleTo(&w)) << name.toStdString() << " is not shown";
        EXPECT_TRUE(b->isEnabled()) << name.toStdString() << " is not enabled";
        clicked.insert(name);
        userClick(b);
        return true;
    }
    int stored() { return db.count(head); }
    int flag(const QString &number)
    {
        return db.value(QStringLiteral("select 审核标志 from \"%1\" where 单号=?").arg(head), {number}).toInt();
    }
    QString saveOne(const EntryClickCase &c)
    {
        const int before = stored();
        click(QStringLiteral("TBO5B"));
        if (!c.newPrompt.isEmpty())
            EXPECT_EQ(prompts.last(), c.newPrompt);
        else
            EXPECT_TRUE(w.isEditing()) << "新增 did not start a document";
        c.fill(w);
        EXPECT_TRUE(w.isEditing());
        noteShown();
        click(QStringLiteral("SBO1BC"));
        EXPECT_FALSE(w.isEditing()) << "保存 left the window editing: " << prompts.last().toStdString();
        EXPECT_EQ(stored(), before + 1) << "保存 stored nothing: " << prompts.last().toStdString();
        return w.currentNumber();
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
    prompts.defaultAnswer = true;

    // 新增, 增行, 删行, 保存
    run.click(QStringLiteral("TBO5B"));
    if (!c.newPrompt.isEmpty())
        EXPECT_EQ(prompts.last(), c.newPrompt);
    else
        EXPECT_TRUE(window.isEditing()) << "新增 did not start a document";
    c.fill(window);
    ASSERT_TRUE(window.isEditing());
    G *grid = window.lineGrid();
    if (window.findChild<QToolButton *>(QStringLiteral("SBO1BC9"))->isVisibleTo(&window)) {
        const int lines = grid->lineCount();
        run.click(QStringLiteral("SBO1BC9"));
        EXPECT_EQ(grid->lineCount(), lines + 1) << "增行 added no line";
        const int added = grid->lineCount() - 1;
        grid->setCurrentCell(added, G::Code);
        grid->setCell(added, G::Code, QStringLiteral("NOSUCH"));
        run.click(QStringLiteral("SBO1BC10"));
        EXPECT_EQ(grid->cell(added, G::Code).trimmed(), QString()) << "删行 left the line";
    }
    const int before = run.stored();
    run.click(QStringLiteral("SBO1BC"));
    ASSERT_FALSE(window.isEditing()) << "保存 left the window editing: " << prompts.last().toStdString();
    ASSERT_EQ(run.stored(), before + 1) << "保存 stored nothing: " << prompts.last().toStdString();
    const QString first = window.currentNumber();

    // 修改, 放弃
    run.click(QStringLiteral("TBO18C"));
    EXPECT_TRUE(window.isEditing()) << "修改 did not start a change";
    run.click(QStringLiteral("SBO2BC"));
    EXPECT_FALSE(window.isEditing()) << "放弃 did not end the change";

    // a second document, then the paging buttons between the two
    const QString second = run.saveOne(c);
    ASSERT_NE(first, second);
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
    for (const char *menuButton : {"ToolButton2", "Label33"}) {
        QToolButton *b = window.findChild<QToolButton *>(QString::fromLatin1(menuButton));
        if (!b || !b->isVisibleTo(&window)) continue;
        EXPECT_EQ(closeWhatOpens([&] { run.click(QString::fromLatin1(menuButton)); }), QStringLiteral("QMenu"))
            << menuButton << " opened no menu";
    }

    // 审核 on the shown document, 反审 as the lookup hands an approved one over
    run.click(QStringLiteral("TBO4B"));
    run.click(QStringLiteral("TBO17C"));
    EXPECT_EQ(run.flag(second), 1) << "审核 approved nothing: " << prompts.last().toStdString();
    ASSERT_TRUE(window.openBill(second, TDocumentEntryForm::OpenMode::Reverse));
    run.click(QStringLiteral("TBO88C"));
    EXPECT_EQ(run.flag(second), 0) << "反审 reversed nothing: " << prompts.last().toStdString();
    if (c.reversalCloses) {
        EXPECT_FALSE(window.isVisible()) << "the reversal left the window open";
        window.show();
    }

    // the window's own buttons
    run.noteShown();
    for (const auto &[name, check] : c.ownButtons) {
        QToolButton *b = run.tool(name);
        if (!b) continue;
        run.clicked.insert(name);
        check(window, b);
    }

    // 删除 (where the window offers it), then 关闭
    run.click(QStringLiteral("TBO1B"));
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
