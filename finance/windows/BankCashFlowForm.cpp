/*
 * Shows a read-only bank cash flow query on one of two pages: the journal of one account, or of
 * all accounts, between two dates, or the balance of every account. Each page has its own
 * FinanceListModel and DataGrid pair on a stacked widget, with the journal at index 0 and the
 * balances at index 1. Every filter change, the refresh button and each radio click go to reload.
 * reload picks the page from the detail radio button and loads only that page's model through the
 * local load helper. Printing and export work on the journal only.
 */
#include "finance/windows/BankCashFlowForm.h"

#include "finance/logic/FinanceListModel.h"
#include "finance/logic/FinanceQueries.h"
#include "finance/windows/FinanceWidgets.h"

#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance {

namespace {
// Loads one statement into one model and grid, then sizes the columns and refreshes the footer
// sums so they match the new rows. A failed load is shown as an error, but the resizing and
// footers still run over whatever the model holds.
void load(Tdata &data, FinanceListModel *model, DataGrid *grid, const FinanceStatement &s)
{
    model->setReadsAll(true);
    if (Result<void> loaded = model->load(data, s.sql, s.values); !loaded) showError(loaded.error());
    grid->view()->horizontalHeader()->setMinimumSectionSize(80); // room for the footers' sums
    grid->view()->resizeColumnsToContents();
    grid->refreshFooters();
}
} // namespace

// Every widget is made in the initializer list, before any connection, so reload can use all
// members. Close and refresh stay local because nothing else touches them; print and export are
// members because reload enables and disables them.
BankCashFlowForm::BankCashFlowForm(Tdata &data, QWidget *parent)
    : QDialog(parent), m_data(data), m_journal(new FinanceListModel(this)), m_balances(new FinanceListModel(this)),
      m_journalGrid(new DataGrid), m_balanceGrid(new DataGrid), m_pages(new QStackedWidget),
      m_from(dateBox("DateTimePicker1")), m_to(dateBox("DateTimePicker2")), m_account(new QComboBox),
      m_detail(new QRadioButton(QStringLiteral("明细账"))), m_summary(new QRadioButton(QStringLiteral("余额账"))),
      m_print(foundation::toolButton("SpeedButton1", QStringLiteral("打印"), {}, kMoneyToolButton)),
      m_export(foundation::toolButton("SpeedButton5", QStringLiteral("导出"), {}, kMoneyToolButton))
{
    setObjectName(QStringLiteral("frm_bank_xjl"));
    setWindowTitle(QStringLiteral("银行现金流查询"));
    resize(1100, 640);
    m_journal->setMoneyColumns({QStringLiteral("借方发生"), QStringLiteral("贷方发生"), QStringLiteral("余额")});
    // 余额 is the one journal column flagged as able to go negative.
    m_journal->setNegativeColumn(QStringLiteral("余额"));
    m_balances->setMoneyColumns({QStringLiteral("帐户初始金额"), QStringLiteral("帐户余额")});
    m_journalGrid->setObjectName(QStringLiteral("DBGridEh1"));
    m_journalGrid->setModel(m_journal);
    m_journalGrid->setFooter(QStringLiteral("编码"), DataGrid::FooterKind::Text, QStringLiteral("合计："));
    m_journalGrid->setFooter(QStringLiteral("借方发生"), DataGrid::FooterKind::Sum);
    m_journalGrid->setFooter(QStringLiteral("贷方发生"), DataGrid::FooterKind::Sum);
    m_balanceGrid->setObjectName(QStringLiteral("DBGridEh2"));
    m_balanceGrid->setModel(m_balances);
    m_balanceGrid->setFooter(QStringLiteral("账户名称"), DataGrid::FooterKind::Text, QStringLiteral("合计："));
    m_balanceGrid->setFooter(QStringLiteral("帐户初始金额"), DataGrid::FooterKind::Sum);
    m_balanceGrid->setFooter(QStringLiteral("帐户余额"), DataGrid::FooterKind::Sum);
    // Page order matters: reload shows index 0 for 明细账 and index 1 for 余额账.
    m_pages->addWidget(m_journalGrid);
    m_pages->addWidget(m_balanceGrid);

    auto *bar = new QToolBar;
    QToolButton *close = foundation::toolButton("TBO6B", QStringLiteral("关闭"), {}, kMoneyToolButton);
    QToolButton *refresh = foundation::toolButton("TBO16C", QStringLiteral("刷新"), {}, kMoneyToolButton);
    for (QToolButton *b : {close, refresh, m_print, m_export})
        bar->addWidget(b);
    m_account->setObjectName(QStringLiteral("ComboBox1"));
    fillPickList(m_data, m_account, MoneyList::BankAccounts, true);
    m_account->setCurrentIndex(0); // the first account by name, or "全部" when there is none
    m_detail->setObjectName(QStringLiteral("RadioButton1"));
    m_summary->setObjectName(QStringLiteral("RadioButton2"));
    // 明细账 is the starting view, so the first reload fills the journal page.
    m_detail->setChecked(true);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("开始日期：")));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("至")));
    filters->addWidget(m_to);
    filters->addWidget(new QLabel(QStringLiteral("账户")));
    filters->addWidget(m_account, 1);
    auto *kind = new QGroupBox(QStringLiteral("查询类型"));
    auto *kindRow = new QHBoxLayout(kind);
    kindRow->addWidget(m_detail);
    kindRow->addWidget(m_summary);
    filters->addWidget(kind);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(filters);
    layout->addWidget(m_pages, 1);

    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(refresh, &QToolButton::clicked, this, &BankCashFlowForm::reload);
    // The account list is filled and set before these connections, so setup causes no reloads;
    // afterwards each date step or account change runs a new query.
    for (QDateEdit *d : {m_from, m_to})
        connect(d, &QDateEdit::dateChanged, this, &BankCashFlowForm::reload);
    connect(m_account, &QComboBox::currentTextChanged, this, &BankCashFlowForm::reload);
    // Connected to clicked, not toggled, so only a user click reloads, once per click, even on the
    // button already checked.
    for (QRadioButton *r : {m_detail, m_summary})
        connect(r, &QRadioButton::clicked, this, &BankCashFlowForm::reload);
    // Reloading first makes the printout follow the current filters; it prints m_journal, which is
    // why the button is enabled only on the journal page.
    connect(m_print, &QToolButton::clicked, this, [this] {
        reload();
        printList(this, m_data, *m_journal, QStringLiteral("bank_report2.frf"), QStringLiteral("银行现金流查询报表"));
    });
    connect(m_export, &QToolButton::clicked, this,
            [this] { exportList(m_data, m_journalGrid, QStringLiteral("银行现金流")); });
    connect(this, &QDialog::finished, this, [this] { CloseFormQueries(this); });
    reload();
}

bool BankCashFlowForm::detailShown() const
{
    return m_detail->isChecked();
}

void BankCashFlowForm::reload()
{
    m_pages->setCurrentIndex(detailShown() ? 0 : 1);
    m_print->setEnabled(detailShown());
    m_export->setEnabled(detailShown());
    // The balance statement takes no dates or account, so on the 余额账 page those filters change
    // nothing, though each change still reloads.
    if (!detailShown()) return load(m_data, m_balances, m_balanceGrid, balanceStatement());
    load(m_data, m_journal, m_journalGrid, journalStatement(m_from->date(), m_to->date(), m_account->currentText()));
}

} // namespace finance
