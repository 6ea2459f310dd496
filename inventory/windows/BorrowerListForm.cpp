/*
 * Builds the borrower editor. A spec names the four entry boxes with their captions and bound
 * columns, names the five buttons, and the ListEditor base builds the window from it. The window
 * opens with the boxes locked and the list loaded. 开始 unlocks the boxes and 完成 locks them again.
 * 保存 writes through SaveBorrower, then reloads the list and reopens entry. 删除 asks first, then
 * removes the selected borrower by its code and name. Every change reloads the list from 借货人表.
 */
#include "inventory/windows/BorrowerListForm.h"

#include "inventory/logic/Borrowers.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace inventory {

namespace {
ListEditorSpec borrowerSpec()
{
    using A = ListAction;
    ListEditorSpec spec{
        QStringLiteral("frm_jhrzlgl"), QStringLiteral("借货人资料管理"), QStringLiteral("DBGrid1"), {}, {}};
    // Each box is an object name, a caption and the column it is bound to; box() and boxText()
    // look boxes up by that column, and 借货人 matches the alias that refreshList gives 联系人.
    spec.boxes = {{QStringLiteral("Edit1"), QStringLiteral("编  码:"), QStringLiteral("编码")},
                  {QStringLiteral("Edit2"), QStringLiteral("借货人:"), QStringLiteral("借货人")},
                  {QStringLiteral("Edit4"), QStringLiteral("电  话:"), QStringLiteral("电话")},
                  {QStringLiteral("Edit3"), QStringLiteral("住  址:"), QStringLiteral("住址")}};
    spec.boxesPerRow = 1;
    spec.entryBeside = true;
    spec.enterMovesOn = true;
    // Each button is tied to a ListAction, through which the base calls the matching override
    // below.
    spec.entryButtons = {{QStringLiteral("BitBtn1"), QStringLiteral("开  始"), A::New},
                         {QStringLiteral("BitBtn2"), QStringLiteral("完  成"), A::Cancel},
                         {QStringLiteral("BitBtn3"), QStringLiteral("删  除"), A::Delete},
                         {QStringLiteral("BitBtn4"), QStringLiteral("保  存"), A::Save},
                         {QStringLiteral("BitBtn5"), QStringLiteral("关  闭"), A::Close}};
    return spec;
}
} // namespace

BorrowerListForm::BorrowerListForm(Tdata &data, QWidget *parent)
    : ListEditor(data, borrowerSpec(), new SqlListModel, parent)
{
    resize(760, 460);
    // Locking before the first load means the window opens read-only with 保存 disabled.
    cancelEntry();
    refreshList();
}

void BorrowerListForm::refreshList()
{
    // 联系人 is shown under the alias 借货人 so the list title matches the box column; rows sort by the
    // term gbkOrderTerm builds for 联系人, and ties on equal names fall back to 编码.
    const QString sql = QStringLiteral("select 编码,联系人 as 借货人,电话,住址 from 借货人表 order by %1,编码")
                            .arg(gbkOrderTerm(QStringLiteral("联系人")));
    // A failed load is reported, but the window stays open with whatever the model holds.
    if (Result<void> loaded = m_list->load(m_data, sql); !loaded) showError(loaded.error());
}

void BorrowerListForm::newEntry()
{
    setBoxesState(true);
    button(ListAction::Save)->setEnabled(true);
    // White marks the boxes that take input; cancelEntry paints them grey again.
    for (const QString &column :
         {QStringLiteral("编码"), QStringLiteral("借货人"), QStringLiteral("电话"), QStringLiteral("住址")})
        box(column)->setStyleSheet(QStringLiteral("background: white"));
    firstBox()->setFocus();
}

void BorrowerListForm::cancelEntry()
{
    setBoxesState(false);
    button(ListAction::Save)->setEnabled(false);
    for (const QString &column :
         {QStringLiteral("编码"), QStringLiteral("借货人"), QStringLiteral("电话"), QStringLiteral("住址")})
        box(column)->setStyleSheet(QStringLiteral("background: #DDDDDD"));
}

void BorrowerListForm::saveEntry()
{
    // On success the bool picks the message: true shows 保存成功！, false shows 修改成功！.
    const Result<bool> saved = SaveBorrower(m_data, signedInOperator(),
                                            {boxText(QStringLiteral("编码")), boxText(QStringLiteral("借货人")),
                                             boxText(QStringLiteral("电话")), boxText(QStringLiteral("住址"))});
    if (!saved) {
        // An Invalid error carries words meant for the user and is shown as a plain notice; any
        // other error goes through showError.
        if (saved.error().kind == ErrorKind::Invalid)
            return prompts().information(promptTitle(), saved.error().message);
        return showError(saved.error());
    }
    prompts().information(promptTitle(), *saved ? QStringLiteral("保存成功！") : QStringLiteral("修改成功！"));
    refreshList();
    // Entry stays open after a save, with focus on the first box for the next borrower.
    newEntry();
}

void BorrowerListForm::deleteEntry()
{
    // Both an empty list and a list with no current row are refused before the question is asked.
    if (grid()->rowCount() == 0 || currentRow() < 0) {
        prompts().information(promptTitle(), QStringLiteral("对不起当前无记录可删除!"));
        return;
    }
    if (!prompts().question(QStringLiteral("删除提示"), QStringLiteral("是否删除当前借货人？"))) return;
    // Any failed delete shows only 操作失败! and leaves the list as it was.
    if (!DeleteBorrower(m_data, signedInOperator(), currentValue(QStringLiteral("编码")),
                        currentValue(QStringLiteral("借货人")))) {
        prompts().information(promptTitle(), QStringLiteral("操作失败!"));
        return;
    }
    prompts().information(promptTitle(), QStringLiteral("删除成功!"));
    refreshList();
}

} // namespace inventory
