/*
 * Runs the gift list as a list editor over PointsGiftListModel, with five toolbar buttons and
 * Change on a double click. New and Change open the gift editor dialog modally and reload the list
 * afterwards, whatever the editor returns. Delete removes the selected gift by its autoid for the
 * signed-in operator and then reloads. Load and delete failures are shown as error messages.
 */
#include "masterdata/windows/jf_set_frm.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "masterdata/logic/PointsGiftListModel.h"
#include "masterdata/logic/PointsGifts.h"
#include "masterdata/windows/jf_add_frm.h"

namespace masterdata {

namespace {
// Names the window, caption and grid, maps each action to its ToolButton name, hides autoid and
// puts a row count under 兑现商品.
ListEditorSpec giftListSpec()
{
    using A = ListAction;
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

Tfrm_jf_set::Tfrm_jf_set(Tdata &data, QWidget *parent)
    : ListEditor(data, giftListSpec(), new PointsGiftListModel, parent)
{
    resize(600, 400);
    refreshList();
}

PointsGiftListModel *Tfrm_jf_set::gifts() const
{
    return static_cast<PointsGiftListModel *>(m_list);
}

void Tfrm_jf_set::newEntry()
{
    Tfrm_jf_add editor(m_data, this);
    editor.GiftEditMode = QStringLiteral("1");
    editor.exec();
    refreshList();
}

void Tfrm_jf_set::changeEntry()
{
    const int row = currentRow();
    // With no row selected, Change does nothing.
    if (row < 0) return;
    // The editor is filled from the selected row and given its old name and autoid with mode "0",
    // while a new entry passes mode "1".
    Tfrm_jf_add editor(m_data, this);
    editor.setGift(m_list->valueAt(row, QStringLiteral("spname")).toString(),
                   m_list->valueAt(row, QStringLiteral("jf_cou")).toString(),
                   m_list->valueAt(row, QStringLiteral("C_memo")).toString());
    editor.GiftEditMode = QStringLiteral("0");
    editor.GiftEditOldName = m_list->valueAt(row, QStringLiteral("spname")).toString();
    editor.GiftEditAutoId = m_list->valueAt(row, QStringLiteral("autoid")).toString();
    editor.exec();
    refreshList();
}

void Tfrm_jf_set::deleteEntry()
{
    const int row = currentRow();
    // With no row selected, nothing is deleted.
    if (row < 0) return;
    const Result<void> done =
        deletePointsGift(m_data, signedInOperator(), m_list->valueAt(row, QStringLiteral("autoid")).toLongLong());
    if (!done) showError(done.error());
    // The list is reloaded even after a failed delete.
    refreshList();
}

void Tfrm_jf_set::refreshList()
{
    if (const Result<void> loaded = gifts()->loadAll(m_data); !loaded) showError(loaded.error());
}

} // namespace masterdata
