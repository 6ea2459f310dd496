/*
 * Shows the cashier's held bills in a read-only grid where one row is selected at a time, with a
 * quit button and a delete button. loadBills fills the grid from heldBills for the cashier's name
 * and puts the current cell on the first row. choose takes the number in the first column of the
 * current row, keeps it in m_chosen and accepts the window. deleteClicked asks first, voids that
 * sale through voidTillSale and reads the list again. The event filter on the grid turns Enter and
 * Return into choose.
 */
#include "till/windows/HeldBillPicker.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "till/logic/TillSaleStore.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace till {

// m_data is held by reference, so the Tdata must outlive the window; the grid starts with no rows
// until loadBills fills it.
HeldBillPicker::HeldBillPicker(Tdata &data, OperatorContext cashier, QWidget *parent)
    : QDialog(parent), m_data(data), m_cashier(std::move(cashier))
{
    setObjectName(QStringLiteral("frm_get_dang"));
    setWindowTitle(QStringLiteral("取单"));
    auto *quit = new QToolButton;
    quit->setObjectName(QStringLiteral("TBO6B"));
    quit->setText(QStringLiteral("退出管理"));
    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("TBO19C"));
    remove->setText(QStringLiteral("删除当前单据"));
    m_grid = new QTableWidget(0, 4);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("单号"), QStringLiteral("金额合计"), QStringLiteral("时间"), QStringLiteral("操作员")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 170);
    m_grid->setTabKeyNavigation(false); // Tab goes on to the buttons
    // Grid key presses pass through eventFilter first, so Enter picks the row instead of the grid
    // handling it.
    m_grid->installEventFilter(this);
    auto *tools = new QHBoxLayout;
    tools->addWidget(quit);
    tools->addWidget(remove);
    tools->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_grid);
    resize(560, 360);
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);
    connect(remove, &QToolButton::clicked, this, &HeldBillPicker::deleteClicked);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &HeldBillPicker::choose);
    // Tab order runs grid, 退出管理, 删除当前单据.
    setTabOrder(m_grid, quit);
    setTabOrder(quit, remove);
}

bool HeldBillPicker::loadBills()
{
    Result<QList<till::HeldBill>> bills = till::heldBills(m_data, m_cashier.name);
    if (!bills) {
        showError(bills.error()); // the list shown stays
        return false;
    }
    // Setting the row count to the new size also drops rows left from an earlier read; after
    // deleting one of three bills, the grid shrinks to 2 rows.
    m_grid->setRowCount(int(bills->size()));
    for (int r = 0; r < bills->size(); ++r) {
        const till::HeldBill &b = bills->at(r);
        // The total shows two decimals (12.5 gives "12.50"), and the time column shows only the
        // time, not the date.
        const QStringList cells{b.number, QString::number(b.total, 'f', 2), b.time, b.operatorName};
        for (int c = 0; c < cells.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // An empty list leaves no current row, so choose and delete find no item and do nothing.
    if (!bills->isEmpty()) m_grid->setCurrentCell(0, 0);
    m_grid->setFocus(); // the list takes Enter from the start
    return true;
}

void HeldBillPicker::choose()
{
    // With no current row, currentRow is -1 and item returns null.
    const QTableWidgetItem *item = m_grid->item(m_grid->currentRow(), 0);
    // A blank number is not chosen, and the window stays open.
    if (!item || item->text().trimmed().isEmpty()) return;
    m_chosen = item->text().trimmed();
    accept();
}

void HeldBillPicker::deleteClicked()
{
    const QTableWidgetItem *item = m_grid->item(m_grid->currentRow(), 0);
    if (!item) return;
    // a held bill is a sale not yet paid: it goes only when the cashier says so
    if (!prompts().questionDefaultNo(QStringLiteral("提示"), QStringLiteral("确实要删除当前单据吗？"))) return;
    // A failed void is shown, but the list is read again either way.
    if (Result<void> done = till::voidTillSale(m_data, m_cashier, item->text()); !done) showError(done.error());
    (void)loadBills(); // one that cannot be read is said, and the list stays as it was
}

bool HeldBillPicker::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the grid are caught, and returning true keeps the grid from handling
    // Enter itself; everything else goes on to QDialog.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace till
