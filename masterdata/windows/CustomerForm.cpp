/*
 * The customer file window: PartyMasterForm set up with the customer table, its button set and the
 * customer print layout. It places a "?" button beside the 性质 box that explains what the price
 * kind means. Delete and sort are routed through CustomerDeleteSortDialog. Deletion is first
 * checked by partyDeleteRefusal, and the list is reloaded after the dialog closes.
 */
#include "masterdata/windows/CustomerForm.h"

#include "masterdata/logic/PartyPrint.h"
#include "masterdata/logic/PartyRecords.h"
#include "masterdata/logic/PartyTables.h"
#include "masterdata/windows/CustomerDeleteSortDialog.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace masterdata {

namespace {
QList<ListEditorButton> customerButtons()
{
    using A = ListAction;
    // These actions decide which toolbar buttons the customer window shows. partyButtons turns
    // them into buttons.
    QList<ListEditorButton> buttons =
        partyButtons({A::Close, A::New, A::Save, A::Sort, A::Delete, A::Print, A::Search, A::Import, A::Export});
    return buttons;
}
} // namespace

CustomerForm::CustomerForm(Tdata &data, QWidget *parent)
    : PartyMasterForm(data, customerTable(), customerButtons(), parent)
{
    setPrint(&customerPrint(), QStringLiteral("Tfrm_khpump"));
    // the "?" stands beside the 性质 list
    QWidget *kinds = box(QStringLiteral("性质"));
    // The box's cell is looked up in its parent's grid. The wrapper can then take exactly the same
    // row, column and span.
    auto *grid = qobject_cast<QGridLayout *>(kinds->parentWidget()->layout());
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(kinds), &row, &column, &rows, &columns);
    // A margin-less wrapper holds the box, which gets the stretch, and the "?" button side by
    // side.
    auto *cell = new QWidget(kinds->parentWidget());
    auto *beside = new QHBoxLayout(cell);
    beside->setContentsMargins(0, 0, 0, 0);
    // The box leaves the grid before it is added to the wrapper's layout.
    grid->removeWidget(kinds);
    beside->addWidget(kinds, 1);
    auto *explain = new QPushButton(QStringLiteral("?"), cell);
    explain->setObjectName(QStringLiteral("SpeedButton1"));
    explain->setAutoDefault(false);
    // The width is set to the button's own height hint, which makes it roughly square.
    explain->setFixedWidth(explain->sizeHint().height());
    beside->addWidget(explain);
    grid->addWidget(cell, row, column, rows, columns);
    connect(explain, &QPushButton::clicked, this, &CustomerForm::explainPriceKind);
}

void CustomerForm::deleteEntry()
{
    // Nothing happens without a current row.
    if (currentRow() < 0) return;
    const QString code = currentValue(QStringLiteral("编码"));
    const QString name = currentValue(QStringLiteral("公司名"));
    // Three outcomes: an error is shown, a non-empty text is a refusal reason shown as a warning,
    // and an empty text lets the dialog open.
    Result<QString> refusal = partyDeleteRefusal(m_data, m_table, code, name);
    if (!refusal) return showError(refusal.error());
    if (!refusal->isEmpty()) {
        prompts().warning(promptTitle(), *refusal);
        return;
    }
    CustomerDeleteSortDialog dialog(m_data, CustomerDeleteSortDialog::Panel::Delete, code, name, this);
    const bool deleted = dialog.exec() == QDialog::Accepted;
    // The list is reloaded whether or not the dialog deleted anything.
    reloadList();
    // After a deletion the boxes are refilled from the list, so they no longer show the removed
    // customer.
    if (deleted) browse(); // the deleted customer no longer stands in the boxes
}

void CustomerForm::sortList()
{
    CustomerDeleteSortDialog dialog(m_data, CustomerDeleteSortDialog::Panel::Sort, {}, {}, this);
    // Cancelling keeps the current order.
    if (dialog.exec() == QDialog::Accepted) loadList(dialog.chosenStatement());
}

void CustomerForm::explainPriceKind()
{
    const QString q = QStringLiteral("\"");
    prompts().information(
        promptTitle(),
        QStringLiteral("什么叫：授予客户商品销售价格，意思是，比如：您建立了一个商品A，A的售价为2.8元 批价为 2元 "
                       "进价为 3元,如果这里你将该客户的销售价格设为：") +
            q + QStringLiteral("售价") + q +
            QStringLiteral(" 那么在销售开单的时候，系统会自动弹出2.8元给该客户，如果设为") + q +
            QStringLiteral("批价") + q +
            QStringLiteral("，则系统会自动弹出2元给该客户,以次类推.设什么价，开销售单的时候，就是给予什么价格!"));
}

} // namespace masterdata
