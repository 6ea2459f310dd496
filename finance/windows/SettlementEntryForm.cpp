/*
 * Entry window for settling one party's open debts on one side, receipt or payment. LoadDebts
 * fills both the grid model and m_rows. openPanel matches the current grid row to an m_rows entry
 * and fills the panel, and allocate checks and applies the settlement, then reloads. m_document,
 * m_code and m_restOwed carry the chosen row from openPanel to allocate. When the side is paid by
 * card, a member-card group adds card lookup and card payment gated by the 审核单据 right. The window
 * accepts once no open rows remain.
 */
#include "finance/windows/SettlementEntryForm.h"

#include "finance/logic/DebtListModel.h"
#include "finance/logic/Settlement.h"
#include "finance/windows/DocumentLinesForm.h"
#include "finance/windows/FinanceWidgets.h"

#include "masterdata/logic/MemberCardCharge.h"
#include "masterdata/windows/Pickers.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/logic/text/Money.h"
#include "foundation/windows/dialogs/EnterMovesOn.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance {

namespace {
QLabel *valueLabel(const char *name)
{
    auto *l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(90);
    l->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
    return l;
}

QLineEdit *lineBox(const char *name, const QString &text = {}, bool readOnly = false)
{
    auto *b = new QLineEdit(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setReadOnly(readOnly);
    return b;
}
} // namespace

SettlementEntryForm::SettlementEntryForm(Tdata &data, const SettlementSideInfo &side, QWidget *parent)
    : QDialog(parent), m_data(data), m_side(side), m_words(settlementSideWords(side.side)),
      m_list(new DebtListModel(DebtListModel::Colours::Entry, this)), m_grid(new DataGrid),
      m_party(lineBox("Edit4", {}, true)), m_handler(lineBox("Edit3", QStringLiteral("系统操作员"))),
      m_remark(lineBox("Edit8")), m_invoice(lineBox("Edit9", QStringLiteral("0001"))), m_amount(lineBox("Edit2")),
      m_date(dateBox("dt2")), m_method(new QComboBox), m_account(new QComboBox), m_panel(new QGroupBox),
      m_due(valueLabel("Label9")), m_waived(valueLabel("Label12")), m_settled(valueLabel("Label14")),
      m_occurred(valueLabel("Label16")), m_rest(valueLabel("Label17")), m_credit(valueLabel("Label20"))
{
    // mid(1) drops the class name's first character, so "Tfrm_abc" becomes the object name
    // "frm_abc".
    setObjectName(m_words.entryClass.toString().mid(1));
    setWindowTitle(m_words.entryCaption.toString());
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    // Column names come from the side, so one form serves both receipts and payments; "去零头" is the
    // only fixed money column.
    m_list->setColumns(side.owedColumn.toString(), side.settledColumn.toString());
    m_list->setMoneyColumns({side.dueColumn.toString(), QStringLiteral("去零头"), side.settledColumn.toString(),
                             side.owedColumn.toString()});
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_list);
    m_grid->setToolTip(m_words.entryGridHint.toString());
    m_method->setObjectName(QStringLiteral("edit10"));
    m_account->setObjectName(QStringLiteral("edit1"));
    fillPickList(m_data, m_account, MoneyList::BankAccounts, false);
    fillPickList(m_data, m_method, MoneyList::AccountSubjects, false);
    m_account->setCurrentIndex(m_words.firstListItem);
    m_method->setCurrentIndex(m_words.firstListItem);
    // digits and one decimal point: no minus can be typed, a negative amount only comes from the rest owed, whose
    // minus stays while its digits are edited (the settlement then checks the amount against the rest owed)
    m_unsignedAmount = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), this);
    m_signedAmount = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*\\.?\\d*")), this);
    // The unsigned validator is the default; openPanel switches to the signed one for a row whose
    // proposed amount is negative.
    m_amount->setValidator(m_unsignedAmount);

    QToolButton *settle = foundation::toolButton("SBO1BC", m_words.settleAction.toString(),
                                                 m_words.entrySettleHint.toString(), kMoneyToolButton);
    QToolButton *close =
        foundation::toolButton("TBO6B", QStringLiteral("退出"), m_words.entryCloseHint.toString(), kMoneyToolButton);
    QToolButton *pick =
        foundation::toolButton("BitBtn1", QStringLiteral("..."), m_words.entryPickHint.toString(), kMoneyToolButton);
    auto *bar = new QHBoxLayout;
    bar->addWidget(settle);
    bar->addWidget(close);
    bar->addStretch();

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(m_words.partyLabel.toString()), 0, 0);
    auto *partyRow = new QHBoxLayout;
    partyRow->addWidget(m_party, 1);
    partyRow->addWidget(pick);
    head->addLayout(partyRow, 0, 1);
    head->addWidget(new QLabel(m_words.dateLabel.toString()), 0, 2);
    head->addWidget(m_date, 0, 3);
    head->addWidget(new QLabel(m_words.methodLabel.toString()), 1, 0);
    head->addWidget(m_method, 1, 1);
    head->addWidget(new QLabel(m_words.accountLabel.toString()), 1, 2);
    head->addWidget(m_account, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("经手人：")), 2, 0);
    head->addWidget(m_handler, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("发票号：")), 2, 2);
    head->addWidget(m_invoice, 2, 3);
    head->addWidget(new QLabel(QStringLiteral("备注：")), 3, 0);
    head->addWidget(m_remark, 3, 1, 1, 3);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);

    // the settlement panel
    m_panel->setObjectName(QStringLiteral("Panel1"));
    static_cast<QGroupBox *>(m_panel)->setTitle(m_words.panelTitle.toString());
    auto *panel = new QGridLayout(m_panel);
    const QList<QPair<QString, QLabel *>> figures = {
        {m_words.panelDue.toString(), m_due},         {QStringLiteral("去零头:"), m_waived},
        {m_words.panelSettled.toString(), m_settled}, {QStringLiteral("发生日期:"), m_occurred},
        {QStringLiteral("尚欠款:"), m_rest},          {QStringLiteral("应扣款:"), m_credit}};
    // Six figures go three to a row: index i lands on row i/3, label column (i%3)*2. For example,
    // i=4 (尚欠款) is row 1, label column 2, value column 3; row 2 is left for the amount and
    // buttons.
    for (int i = 0; i < figures.size(); ++i) {
        panel->addWidget(new QLabel(figures[i].first), i / 3, (i % 3) * 2, Qt::AlignRight);
        panel->addWidget(figures[i].second, i / 3, (i % 3) * 2 + 1);
    }
    auto *ok = new QPushButton(m_words.okButton.toString());
    ok->setObjectName(QStringLiteral("Button1"));
    auto *cancel = new QPushButton(m_words.cancelButton.toString());
    cancel->setObjectName(QStringLiteral("Button2"));
    // With autoDefault off, Enter in other boxes never presses 确定 or 取消 by accident; enterMovesOn
    // decides where Enter goes.
    for (QPushButton *b : {ok, cancel})
        b->setAutoDefault(false);
    panel->addWidget(new QLabel(m_words.panelAmount.toString()), 2, 0, Qt::AlignRight);
    panel->addWidget(m_amount, 2, 1, 1, 2);
    panel->addWidget(ok, 2, 3);
    panel->addWidget(cancel, 2, 4);
    // The panel stays hidden until openPanel has matched a row and filled it.
    m_panel->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(head);
    // Card widgets exist only on card sides; allocate and the post-settlement lookup test m_byCard
    // before touching them.
    if (side.byCard) {
        auto *member = new QGroupBox(QStringLiteral("会员卡"));
        auto *row = new QGridLayout(member);
        m_byCard = new QCheckBox(QStringLiteral("使用会员卡余额"));
        m_byCard->setObjectName(QStringLiteral("CheckBox1"));
        m_card = lineBox("Edit5");
        m_card->setEnabled(false);
        m_card->setStyleSheet(QStringLiteral("background: rgb(243,243,243);"));
        m_holder = lineBox("Edit6", {}, true);
        m_balance = lineBox("Edit7", {}, true);
        m_phone = lineBox("Edit11", {}, true);
        auto *view = new QPushButton(QStringLiteral("查看会员"));
        view->setObjectName(QStringLiteral("RzBitBtn1"));
        view->setAutoDefault(false);
        row->addWidget(m_byCard, 0, 0);
        row->addWidget(new QLabel(QStringLiteral("卡号：")), 0, 1);
        row->addWidget(m_card, 0, 2);
        row->addWidget(new QLabel(QStringLiteral("持卡人：")), 0, 3);
        row->addWidget(m_holder, 0, 4);
        row->addWidget(new QLabel(QStringLiteral("账户余额：")), 0, 5);
        row->addWidget(m_balance, 0, 6);
        row->addWidget(new QLabel(QStringLiteral("电话：")), 0, 7);
        row->addWidget(m_phone, 0, 8);
        row->addWidget(view, 0, 9);
        layout->addWidget(member);
        // Ticking enables and focuses the card box; unticking clears card, holder and balance but
        // leaves the phone.
        connect(m_byCard, &QCheckBox::toggled, this, [this](bool ticked) {
            m_card->setEnabled(ticked);
            m_card->setStyleSheet(ticked ? QStringLiteral("background: white;")
                                         : QStringLiteral("background: rgb(243,243,243);"));
            if (ticked) return m_card->setFocus();
            m_card->clear();
            m_holder->clear();
            m_balance->clear();
        });
        // Every edit of the card number runs a lookup, including partial numbers and the clear on
        // untick, and a failed lookup shows its error.
        connect(m_card, &QLineEdit::textChanged, this, &SettlementEntryForm::lookUpMember);
        connect(view, &QPushButton::clicked, this, [this] {
            if (checkRight(m_data, QStringLiteral("会员资料管理")))
                openRegisteredWindow(QStringLiteral("Tfrm_hyxx"), this, m_data);
        });
    }
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_panel);
    resize(900, 560);

    auto *menu = new QMenu(this);
    QAction *lines = menu->addAction(QStringLiteral("查看商品明细..."));
    lines->setObjectName(QStringLiteral("N1"));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the click point, mapped from grid coordinates to the screen.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(m_grid->mapToGlobal(at)); });
    connect(lines, &QAction::triggered, this, [this] {
        const int row = m_grid->currentRow();
        // With no current row the menu item does nothing.
        if (row < 0) return;
        ShowDocumentLines(this, m_data, m_grid->value(row, QStringLiteral("处理单据")).toString(), m_side.lines);
    });
    connect(settle, &QToolButton::clicked, this, &SettlementEntryForm::openPanel);
    // The settle button and a double-click both open the panel for the current row.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &SettlementEntryForm::openPanel);
    connect(ok, &QPushButton::clicked, this, &SettlementEntryForm::allocate);
    // Enter moves on from box to box; in the amount box it moves to the confirm button, whose Enter settles
    enterMovesOn({m_date, m_method, m_account, m_handler, m_invoice, m_remark});
    enterMovesOn({m_amount, ok}, ok);
    // Cancel only hides the panel; the chosen document, code and rest owed stay until another row
    // is opened.
    connect(cancel, &QPushButton::clicked, m_panel, &QWidget::hide);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(pick, &QToolButton::clicked, this, [this] {
        // The panel is hidden first so an amount shown for the old party's row cannot be confirmed
        // after the party changes.
        m_panel->hide();
        const auto choice = m_words.pickParty(m_data, masterdata::PartyWants::Name, this, {});
        // A cancelled picker leaves both the party and the loaded list as they were.
        if (!choice) return;
        m_party->setText(choice->name);
        LoadDebts();
    });
}

void SettlementEntryForm::setParty(const QString &party)
{
    // This only sets the name; the caller must run LoadDebts to fill the list.
    m_party->setText(party);
}

void SettlementEntryForm::LoadDebts(bool sayWhenNone)
{
    const QString party = m_party->text().trimmed();
    // A blank party loads nothing and keeps any rows already shown.
    if (party.isEmpty()) return;
    // m_rows, loaded here, feeds the matching and the panel figures, while the grid model is
    // loaded separately from openDebtStatement with the party bound.
    Result<QList<DebtRow>> rows = loadOpenDebts(m_data, m_side, party);
    if (!rows) return showError(rows.error());
    m_rows = *rows;
    if (Result<void> loaded = m_list->load(m_data, openDebtStatement(m_side), {party}); !loaded)
        return showError(loaded.error());
    // fetchAll loads every row at once rather than in batches as the grid scrolls.
    m_list->fetchAll();
    if (m_rows.isEmpty()) {
        if (sayWhenNone) prompts().information(promptTitle(), m_words.noDebts.toString());
        return;
    }
    // Selecting the first row lets 结算 open the panel without a click on the grid.
    m_grid->selectRow(0);
}

void SettlementEntryForm::openPanel()
{
    // The party check comes first, so an empty party warns even when the grid still shows rows.
    if (m_party->text().trimmed().isEmpty()) return prompts().warning(promptTitle(), m_side.noParty.toString());
    const int row = m_grid->currentRow();
    if (row < 0 || m_rows.isEmpty()) return;
    const QString document = m_grid->value(row, QStringLiteral("处理单据")).toString().trimmed();
    const QString code = m_grid->value(row, m_side.codeColumn.toString()).toString().trimmed();
    // A row is matched on both trimmed document and code; with no match, the panel stays as it
    // was.
    for (const DebtRow &r : m_rows) {
        if (r.document != document || r.code != code) continue;
        const SettlementPanel p = settlementPanel(m_side, r, m_rows);
        m_document = document;
        m_code = code;
        // the panel's amounts with their decimals, in the set's mask
        const QString mask = TAccountSettings::forOpenSet().read(TAccountSettings::DecimalMask, QStringLiteral("0.00"));
        // Each amount is formatted with the open set's decimal mask, "0.00" when none is set.
        m_due->setText(formatMoneyText(p.due, mask));
        m_waived->setText(formatMoneyText(p.waived, mask));
        m_settled->setText(formatMoneyText(p.settled, mask));
        m_occurred->setText(p.occurred);
        m_rest->setText(formatMoneyText(p.restOwed, mask));
        // The unformatted rest owed is kept so allocate checks against the computed value, not the
        // rounded text.
        m_restOwed = p.restOwed;
        m_credit->setText(formatMoneyText(p.credit, mask));
        // A proposed amount of "-12.50" selects the signed validator so its minus survives
        // editing; "30" keeps the unsigned one.
        m_amount->setValidator(p.amount.startsWith(QLatin1Char('-')) ? m_signedAmount : m_unsignedAmount);
        m_amount->setText(p.amount);
        m_panel->show();
        m_amount->setFocus();
        // Selecting all makes the first keystroke replace the proposed amount.
        m_amount->selectAll();
        return;
    }
}

void SettlementEntryForm::allocate()
{
    SettlementInput in;
    in.party = m_party->text();
    in.document = m_document;
    in.code = m_code;
    in.restOwed = m_restOwed; // as computed, not as the mask shows it
    in.amount = m_amount->text();
    in.date = dateText(m_date->date());
    in.invoice = m_invoice->text();
    in.handler = m_handler->text();
    in.method = m_method->currentText();
    in.account = m_account->currentText();
    in.remark = m_remark->text();
    if (m_byCard && m_byCard->isChecked()) {
        in.byCard = true;
        in.card = m_card->text();
        in.cardBalance = m_balance->text();
    }
    // checkSettlement may adjust the copy; its amount is written back to the box, and the copy is
    // what gets applied.
    SettlementInput checked = in;
    const Result<Money> amount = checkSettlement(m_side, checked);
    // A refused check only shows the message, leaving the panel open for correction.
    if (!amount) return prompts().information(promptTitle(), amount.error().message);
    m_amount->setText(checked.amount);
    if (in.byCard) {
        // the card path approves the receipt: an operator without that right is refused before being asked
        if (!checkRight(m_data, QStringLiteral("审核单据"))) return;
        // Card payment approves the record at once, so the operator must confirm after the right
        // check passes.
        const QString question =
            QStringLiteral("    请注意：使用会员卡余额支付将直接对付款记录进行审核，审核后不能再修改和删除,\r\r"
                           "并且将扣除会员卡的[账户余额],是否确认使用会员卡余额支付?");
        if (!prompts().question(QStringLiteral("收款提示"), question)) return;
    }
    const Result<SettlementOutcome> done = applySettlement(m_data, m_side, signedInOperator(), checked);
    if (!done) {
        showError(done.error());
        // the rows shown are stale (settled or changed elsewhere): list them as they stand, to be chosen again
        if (done.error().kind == ErrorKind::NotFound) {
            // Only a not-found error reloads; other errors leave the panel and list as they are.
            m_panel->hide();
            LoadDebts(false);
        }
        return;
    }
    // LoadDebts(false) reloads without the "no debts" box, since emptiness is handled by the
    // accept below.
    LoadDebts(false);
    m_panel->hide();
    // With no open rows left the window accepts; the receipt entry's caller then refreshes its
    // register.
    if (done->openRowsLeft == 0) return accept();
    // The card balance shown is refreshed after a settlement that leaves the window open.
    if (m_byCard) lookUpMember();
}

void SettlementEntryForm::lookUpMember()
{
    // On a failed lookup the holder, balance and phone boxes keep their previous text.
    Result<masterdata::MemberCardView> card = masterdata::lookUpMemberCard(m_data, m_card->text());
    if (!card) return showError(card.error());
    m_balance->setText(card->balance);
    m_holder->setText(card->holder);
    m_phone->setText(card->phone);
}

} // namespace finance
