#pragma once

#include "tests/support/UserInput.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QTableWidget;
class QWidget;
class ScriptedPrompts;
class TDocumentEntryForm;
class TestDatabase;

// What the toolbar run needs from one entry window.
struct EntryClickCase {
    // After 新增: the party and one line, ready to save (a stocktake chooses its location first).
    std::function<void(TDocumentEntryForm &)> fill;
    // What 新增 shows first, where the window asks for something before lines ("请先选择您要盘点的仓库!").
    QString newPrompt;
    // The window's own buttons beside the shared ones, each clicked and checked by its function.
    std::map<QString, std::function<void(TDocumentEntryForm &, QWidget *button)>> ownButtons;
    // A reversal closes the window (the stocktake sheet).
    bool reversalCloses = false;
};

// Clicks every button of the window's toolbar with userClick, in the order a day's work uses them, and checks
// that each click did its work: 新增 starts editing, 增行/删行 add and clear a line, 保存 stores the document,
// 修改/放弃 start and end a change, the paging buttons move between two stored documents, 审核 and 反审 switch the
// stored flag, 删除 removes it, 查询 and 打印 open their windows, 功能 its menu and 关闭 closes the window.
// A button on the toolbar that none of these nor `ownButtons` names fails the run.
void checkEveryToolbarClick(TDocumentEntryForm &window, TestDatabase &db, ScriptedPrompts &prompts,
                            const EntryClickCase &c);

// Shows the window, clicks 新增, runs `fill` and clicks 保存, all by mouse; true when the window stopped editing
// (the document was stored).
bool newAndSave(TDocumentEntryForm &window, const std::function<void(TDocumentEntryForm &)> &fill);

// The lookup shown at the size a user works with, after a click on its 执行查询 (BitBtn1) listed every document.
void showAllFound(QWidget &lookup);

// The titles of a lookup's list (DBGrid1 the heads, DBGrid2 the lines) that the user sees, in order.
QStringList shownColumnTitles(QWidget &window, const char *gridName);

// 新增 by mouse, then `typed` into the party box: the list under it shows `rows` parties (a picture of it is kept
// as `picture`); Enter goes into the list, Down and Enter take its second row, the list hides and the focus moves to
// the first line. Returns the list, for the caller's own checks of its columns.
QTableWidget *takeSecondListedParty(TDocumentEntryForm &window, const QString &typed, int rows, const QString &picture);

// 查询 (TBO7B) clicked; in the lookup it opens, a click on list row `row`, which must offer `toggle` ("审核" or
// "反审核"), then a click on that toggle, which hands the document over to the window.
void handOverFromLookup(TDocumentEntryForm &window, int row, const QString &toggle);

// 尾页, 首页, 下页 and 上页 clicked in turn: each shows `number` (a lookup's hand-over in force).
void expectPagingStaysOn(TDocumentEntryForm &window, const QString &number);

// The window's first unapproved document, `first`, brought up (handed over by the lookup's 审核 when `handedOver`,
// where every paging button stays on it, else by 首页), saved again through 修改 and 保存, which dates it after the
// others and ends a hand-over, then 首页 clicked.
void saveTheFirstAgainThenGoToTheFirst(TDocumentEntryForm &window, bool handedOver, const QString &first,
                                       const ScriptedPrompts &prompts);
