/*
 * Shows the per-party totals of one settlement side, receivables or payables, chosen by the side
 * passed in. The side supplies the money column names and, through debtBalanceStatement, the
 * query. settlementSideWords supplies the captions and button texts. refresh reloads the single
 * model, export writes the grid, and the register button opens DebtRegisterForm for the same side.
 */
#include "finance/windows/DebtBalanceForm.h"

#include "finance/logic/DebtQueries.h"
#include "finance/windows/DebtRegisterForm.h"
#include "finance/windows/FinanceWidgets.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance {

DebtBalanceForm::DebtBalanceForm(Tdata &data, const SettlementSideInfo &side, QWidget *parent)
    : QDialog(parent), m_data(data), m_side(side), m_words(settlementSideWords(side.side)),
      m_model(new SqlListModel(this)), m_grid(new DataGrid)
{
    // The object name is the side's class name without its first character.
    setObjectName(m_words.balanceClass.toString().mid(1));
    setWindowTitle(m_words.balanceCaption.toString());
    resize(900, 560);
    m_model->setReadsAll(true); // a row a party: read whole, as its export reads it
    // The three money columns are named by the side, so the same form serves both sides.
    m_model->setMoneyColumns({side.balanceDue.toString(), side.balanceSettled.toString(), side.balanceOwed.toString()});
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setModel(m_model);
    auto *bar = new QToolBar;
    QToolButton *close = foundation::toolButton("TBO6B", QStringLiteral("关闭"), {}, kMoneyToolButton);
    QToolButton *refreshButton = foundation::toolButton("SBO2BC", QStringLiteral("刷新"), {}, kMoneyToolButton);
    QToolButton *exportButton = foundation::toolButton("ToolButton1", QStringLiteral("导出"), {}, kMoneyToolButton);
    QToolButton *registerButton = foundation::toolButton("ToolButton2", m_words.balanceRegisterButton.toString(),
                                                         m_words.balanceRegisterHint.toString(), kMoneyToolButton);
    for (QToolButton *b : {close, refreshButton, exportButton, registerButton})
        bar->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_grid, 1);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(refreshButton, &QToolButton::clicked, this, &DebtBalanceForm::refresh);
    connect(exportButton, &QToolButton::clicked, this,
            [this] { exportList(m_data, m_grid, m_words.balanceExport.toString()); });
    // the totals stay as they were until 刷新
    connect(registerButton, &QToolButton::clicked, this, [this] {
        // Runs modal and maximized over this form's data and side.
        DebtRegisterForm debts(m_data, m_side, false, this);
        debts.setWindowState(debts.windowState() | Qt::WindowMaximized);
        debts.exec();
    });
    connect(this, &QDialog::finished, this, [this] { CloseFormQueries(this); });
    // The first load runs in the constructor, so the grid opens filled.
    refresh();
}

void DebtBalanceForm::refresh()
{
    // The statement is rebuilt from the side on each refresh; a failed load is only reported.
    const FinanceStatement s = debtBalanceStatement(m_side);
    if (Result<void> loaded = m_model->load(m_data, s.sql, s.values); !loaded) showError(loaded.error());
}

} // namespace finance
