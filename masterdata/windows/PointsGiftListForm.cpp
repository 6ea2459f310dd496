/*
 * Lists the points gifts in a ListEditor whose model is a PointsGiftListModel, reloading it
 * through loadAll after every add, change or delete. New and change open a PointsGiftDialog on the
 * stack. Change and delete act on the current row, identified by its hidden autoid column.
 */
#include "masterdata/windows/PointsGiftListForm.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "masterdata/logic/PointsGiftListModel.h"
#include "masterdata/logic/PointsGifts.h"
#include "masterdata/windows/PointsGiftDialog.h"

namespace masterdata {

namespace {
ListEditorSpec giftListSpec()
{
    using A = ListAction;
    // Each toolbar button gets a fixed object name; double-click runs Change, the autoid column is
    // hidden, and a count footer is labelled 兑现商品.
    ListEditorSpec spec{QStringLiteral("frm_jf_set"), QStringLiteral("积分设置"), QStringLiteral("DBGridEh1"), {}, {}};
    spec.buttons = {
        listButton(A::Close, QStringLiteral("ToolButton1")), listButton(A::New, QStringLiteral("ToolButton2")),
        listButton(A::Change, QStringLiteral("ToolButton3")), listButton(A::Delete, QStringLiteral("ToolButton4")),
        listButton(A::Refresh, QStringLiteral("ToolButton5"))};
    spec.doubleClick = A::Change;
    spec.hiddenColumns = {QStringLiteral("autoid")};
    spec.countFooter = QStringLiteral("兑现商品");
    return spec;
}
} // namespace

PointsGiftListForm::PointsGiftListForm(Tdata &data, QWidget *parent)
    : ListEditor(data, giftListSpec(), new PointsGiftListModel, parent)
{
    resize(600, 400);
    refreshList();
}

PointsGiftListModel *PointsGiftListForm::gifts() const
{
    // The cast holds because the constructor always passes a PointsGiftListModel as the list
    // model.
    return static_cast<PointsGiftListModel *>(m_list);
}

void PointsGiftListForm::newEntry()
{
    PointsGiftDialog editor(m_data, this);
    editor.GiftEditMode = QStringLiteral("1");
    editor.exec();
    // The list refreshes whether the dialog was accepted or cancelled.
    refreshList();
}

void PointsGiftListForm::changeEntry()
{
    const int row = currentRow();
    // Without a current row there is nothing to change.
    if (row < 0) return;
    PointsGiftDialog editor(m_data, this);
    // Name, points and memo are copied from the row into the dialog; the autoid tells
    // changePointsGift which gift to update.
    editor.setGift(m_list->valueAt(row, QStringLiteral("spname")).toString(),
                   m_list->valueAt(row, QStringLiteral("jf_cou")).toString(),
                   m_list->valueAt(row, QStringLiteral("C_memo")).toString());
    editor.GiftEditMode = QStringLiteral("0");
    editor.GiftEditOldName = m_list->valueAt(row, QStringLiteral("spname")).toString();
    editor.GiftEditAutoId = m_list->valueAt(row, QStringLiteral("autoid")).toString();
    editor.exec();
    refreshList();
}

void PointsGiftListForm::deleteEntry()
{
    const int row = currentRow();
    if (row < 0) return;
    // The gift is deleted by the current row's autoid.
    const Result<void> done =
        deletePointsGift(m_data, signedInOperator(), m_list->valueAt(row, QStringLiteral("autoid")).toLongLong());
    if (!done) showError(done.error());
    // The list reloads even after a failed delete, so it shows what the database now holds.
    refreshList();
}

void PointsGiftListForm::refreshList()
{
    // loadAll replaces the whole list; a failed load is reported through showError.
    if (const Result<void> loaded = gifts()->loadAll(m_data); !loaded) showError(loaded.error());
}

} // namespace masterdata
