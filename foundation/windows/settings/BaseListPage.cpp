/*
 * A base-settings page built on ListEditor from a spec made per list kind. It has a grid,
 * 增加/修改/删除, and a hidden entry panel with 保存/取消. 增加 and 修改 fill the panel and set the mode. 保存
 * sends the boxes to addBaseRow or changeBaseRow by that mode, and a success closes the panel and
 * reloads. 删除 asks first and reloads too.
 */
#include "foundation/windows/settings/BaseListPage.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/GbkCodec.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {
const QString kAmount = QStringLiteral("期初额");

ListEditorSpec pageSpec(BaseListKind kind)
{
    using A = ListAction;
    const BaseListInfo &info = baseList(kind);
    // Suffixes each widget name with the kind's number, so pages of different kinds never share
    // names; for example, kind 2 turns btnAdd into btnAdd2.
    const auto named = [n = QString::number(int(kind))](const char *name) { return QString::fromLatin1(name) + n; };
    ListEditorSpec spec{{}, {}, named("grid"), {}, {}};
    spec.buttons = {{named("btnAdd"), QStringLiteral("增加"), A::New},
                    {named("btnChange"), QStringLiteral("修改"), A::Change},
                    {named("btnDelete"), QStringLiteral("删除"), A::Delete}};
    // the subjects keep their amount in a hidden box
    const QString amountCaption = kind == BaseListKind::BankAccounts ? QStringLiteral("期初额：") : QString();
    // The amount box is listed for every kind, so edit(kAmount) always finds it, even where its
    // caption is empty.
    spec.boxes = {
        {named("editCode"), QStringLiteral("编号："), info.codeColumn, {}, {}, true}, // from the next-code rule
        {named("editName"), info.nameTitle + QStringLiteral("："), info.nameTitle},
        {named("editAmount"), amountCaption, kAmount}};
    spec.panelName = named("panel");
    spec.boxesPerRow = 1;
    spec.entryBeside = true;
    spec.entryButtons = {{named("btnSave"), QStringLiteral("保存"), A::Save},
                         {named("btnCancel"), QStringLiteral("取消"), A::Cancel}};
    spec.doubleClick = A::Change;
    return spec;
}
} // namespace

BaseListPage::BaseListPage(Tdata &data, BaseListKind kind, QWidget *parent)
    : ListEditor(data, pageSpec(kind), new SqlListModel, parent), m_kind(kind)
{
    setWindowFlags(Qt::Widget); // a page of the base-settings window
    if (!baseList(kind).amountColumn.isEmpty()) m_list->setMoneyColumns({kAmount});
    QLineEdit *name = edit(baseList(kind).nameTitle);
    // textEdited fires only on typing, so the setText here does not re-enter; typing a second
    // Chinese character (four bytes) keeps just the first.
    if (kind == BaseListKind::Units)
        connect(name, &QLineEdit::textEdited, this, [name](const QString &text) {
            if (gbk::byteLength(text) > 2) name->setText(gbk::leftBytes(text, 2)); // one double-byte character
        });
    entryPanel()->hide();
    reload();
}

void BaseListPage::reload()
{
    if (Result<void> loaded = m_list->load(m_data, baseListStatement(m_kind)); !loaded)
        return showError(loaded.error());
    m_list->fetchAll();
    // The first row is selected after each load so that 修改 and 删除 have a row; an empty list
    // selects nothing.
    if (grid()->rowCount() > 0) grid()->selectRow(0);
}

void BaseListPage::reject()
{
    // The page closes the dialog it sits in rather than itself; outside a QDialog, nothing
    // happens.
    if (auto *dialog = qobject_cast<QDialog *>(parentWidget() ? parentWidget()->window() : nullptr)) dialog->reject();
}

void BaseListPage::newEntry()
{
    // If the next code cannot be had, the error is shown and the mode and panel stay as they were.
    Result<QString> code = nextBaseCode(m_data, m_kind);
    if (!code) return showError(code.error());
    m_mode = Mode::Adding;
    edit(baseList(m_kind).codeColumn)->setText(*code);
    edit(baseList(m_kind).nameTitle)->clear();
    edit(kAmount)->setText(QStringLiteral("0"));
    // A bank-account change may have left the amount read-only, so an add unlocks it again.
    edit(kAmount)->setReadOnly(false);
    entryPanel()->show();
    box(baseList(m_kind).nameTitle)->setFocus();
}

void BaseListPage::changeEntry()
{
    if (grid()->rowCount() == 0) return prompts().information(promptTitle(), QStringLiteral("当前没有记录可修改!"));
    const BaseListInfo &info = baseList(m_kind);
    const int row = currentRow() < 0 ? 0 : currentRow();
    fillBoxes(row);
    // Format 'g' with 15 digits turns the stored number back into text without the six-digit
    // default rounding; for example, 1234567.89 stays 1234567.89.
    if (m_kind == BaseListKind::AccountSubjects) // kept by a change
        edit(kAmount)->setText(QString::number(m_list->valueAt(row, kAmount).toDouble(), 'g', 15));
    if (m_kind == BaseListKind::BankAccounts) {
        edit(kAmount)->setReadOnly(true); // a change renames the account only
        // Change and Delete stay off until closeEntry, which 保存 and 取消 pass through.
        button(ListAction::Change)->setEnabled(false);
        button(ListAction::Delete)->setEnabled(false);
    }
    m_mode = Mode::Changing;
    entryPanel()->show();
    box(info.nameTitle)->setFocus();
}

void BaseListPage::saveEntry()
{
    const BaseListInfo &info = baseList(m_kind);
    // A blank or all-space name makes 保存 do nothing, without a message, and leaves the panel open.
    if (boxText(info.nameTitle).trimmed().isEmpty()) return;
    const BaseListRow row{boxText(info.codeColumn), boxText(info.nameTitle), boxText(kAmount)};
    const Result<void> done = m_mode == Mode::Changing ? changeBaseRow(m_data, signedInOperator(), m_kind, row)
                              : m_mode == Mode::Adding ? addBaseRow(m_data, signedInOperator(), m_kind, row)
                                                       : Result<void>();
    // On an error the panel and mode stay, so the operator can correct the boxes and save again.
    if (!done) return showError(done.error());
    closeEntry();
    reload();
}

void BaseListPage::cancelEntry()
{
    closeEntry();
}

void BaseListPage::closeEntry()
{
    m_mode = Mode::None;
    entryPanel()->hide();
    button(ListAction::Change)->setEnabled(true);
    button(ListAction::Delete)->setEnabled(true);
}

void BaseListPage::deleteEntry()
{
    // An open entry is dropped before deleting, even when the delete is then turned down.
    closeEntry();
    if (grid()->rowCount() == 0) return prompts().information(promptTitle(), QStringLiteral("当前没有记录可删除!"));
    const BaseListInfo &info = baseList(m_kind);
    if (!prompts().questionDefaultNo(QStringLiteral("删除提示"), info.deleteQuestion)) return;
    const int row = currentRow() < 0 ? 0 : currentRow();
    // Code and name come from the grid row, trimmed, not from the boxes, which may hold another
    // row or nothing.
    const Result<void> done =
        deleteBaseRow(m_data, signedInOperator(), m_kind, m_list->valueAt(row, info.codeColumn).toString().trimmed(),
                      m_list->valueAt(row, info.nameTitle).toString().trimmed());
    if (!done) return showError(done.error());
    reload();
}
