/*
 * Runs the entry window of one bank transfer: with an empty number it creates one, otherwise it
 * loads the stored transfer and saves changes to it. The constructor lays out the fields, fills
 * the three pick lists and, in edit mode, loads the stored values before wiring any list signals.
 * m_filling marks the changes the form makes itself, so listChanged ignores them. saveClicked
 * checks the typed values with checkTransfer, then saves a new or edited transfer, and the window
 * closes only on success.
 */
#include "finance/windows/BankTransferEntryForm.h"

#include "finance/logic/BankTransfers.h"
#include "finance/logic/FinanceKinds.h"
#include "finance/windows/EntryParts.h"
#include "finance/windows/FinanceWidgets.h"

#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/logic/text/Money.h"
#include "foundation/windows/dialogs/EnterMovesOn.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance {

BankTransferEntryForm::BankTransferEntryForm(Tdata &data, const QString &number, QWidget *parent)
    : QDialog(parent), m_data(data), m_number(number), m_date(dateBox("DateTimePicker1")), m_amount(amountBox("Edit1")),
      m_from(pickList("ComboBox1")), m_to(pickList("ComboBox2")), m_reference(textBox("Edit2")),
      m_handler(pickList("ComboBox3")), m_remark(textBox("Edit3"))
{
    setObjectName(QStringLiteral("frm_bank_add"));
    setWindowTitle(financeKind(FinanceKind::BankTransfer).entryCaption.toString());
    auto *bar = new QToolBar;
    QToolButton *close = foundation::toolButton("TBO6B", QStringLiteral("退出管理"), {}, kMoneyToolButton);
    QToolButton *save = foundation::toolButton("SBO1BC", QStringLiteral("保存单据"), {}, kMoneyToolButton);
    bar->addWidget(close);
    bar->addWidget(save);
    auto *addHandler = new QPushButton(QStringLiteral("增加经手人>"));
    addHandler->setObjectName(QStringLiteral("Button1"));
    auto *addAccount = new QPushButton(QStringLiteral("增加账户>>"));
    addAccount->setObjectName(QStringLiteral("Button2"));
    // no Enter presses these: Enter belongs to the boxes
    addHandler->setAutoDefault(false);
    addAccount->setAutoDefault(false);

    auto *grid = new QGridLayout;
    addField(grid, 0, 0, QStringLiteral("业务日期："), m_date);
    addField(grid, 0, 1, QStringLiteral("金  额："), m_amount);
    addField(grid, 1, 0, QStringLiteral("转出账户："), m_from);
    addField(grid, 1, 1, QStringLiteral("转入账户："), m_to, false, addAccount);
    addField(grid, 2, 0, QStringLiteral("相关单据号："), m_reference);
    addField(grid, 2, 1, QStringLiteral("经手人："), m_handler, false, addHandler);
    addField(grid, 3, 0, QStringLiteral("备     注："), m_remark);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(grid);
    layout->addStretch();

    // The lists are filled before loadStored, so the stored accounts and handler are set on boxes
    // that are already filled.
    fillLists();
    if (!m_number.isEmpty()) loadStored();
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(save, &QToolButton::clicked, this, &BankTransferEntryForm::saveClicked);
    enterMovesOn({m_date, m_amount, m_from, m_to, m_reference, m_handler, m_remark}, save);
    connect(addHandler, &QPushButton::clicked, this, [this] { addToLists(1); });
    connect(addAccount, &QPushButton::clicked, this, [this] { addToLists(4); });
    // Connected last, so filling and loading above never reach listChanged. Both index and text
    // changes are caught, covering changes that alter only the text as well as new picks.
    for (QComboBox *list : {m_from, m_to, m_handler}) {
        connect(list, &QComboBox::currentIndexChanged, this, &BankTransferEntryForm::listChanged);
        connect(list, &QComboBox::currentTextChanged, this, &BankTransferEntryForm::listChanged);
    }
}

// Refills all three lists under m_filling and then clears each selection, so every box starts
// blank. A refill after adding base data therefore also drops what had been chosen. Both account
// boxes draw from the same bank account list.
void BankTransferEntryForm::fillLists()
{
    m_filling = true;
    fillPickList(m_data, m_from, MoneyList::BankAccounts, false);
    fillPickList(m_data, m_to, MoneyList::BankAccounts, false);
    fillPickList(m_data, m_handler, MoneyList::Handlers, false);
    for (QComboBox *list : {m_from, m_to, m_handler})
        list->setCurrentIndex(-1);
    m_filling = false;
}

// Puts the stored transfer into the fields under m_filling. If it cannot be loaded, the error is
// shown and the fields stay as fillLists left them. The date is stored as yyyy-MM-dd text and
// parsed back here.
void BankTransferEntryForm::loadStored()
{
    Result<TransferRecord> stored = loadTransfer(m_data, m_number);
    if (!stored) return showError(stored.error());
    const CheckedTransfer &t = stored->values;
    m_filling = true;
    m_date->setDate(QDate::fromString(t.date, QStringLiteral("yyyy-MM-dd")));
    m_amount->setText(t.amount.toString());
    startEditable({m_from, m_to, m_handler}, {t.fromAccount, t.toAccount, t.handler});
    m_reference->setText(t.reference);
    m_remark->setText(t.remark);
    m_filling = false;
}

// endEditable itself changes the boxes and so fires these signals again; m_filling keeps that from
// recursing.
void BankTransferEntryForm::listChanged()
{
    if (m_filling) return;
    m_filling = true;
    endEditable({m_from, m_to, m_handler});
    m_filling = false;
}

// Does nothing when openBaseLists returns false. Otherwise the boxes are ended and refilled so new
// entries show, which clears the current picks.
void BankTransferEntryForm::addToLists(int page)
{
    if (!openBaseLists(this, m_data, page)) return;
    endEditable({m_from, m_to, m_handler});
    fillLists();
}

void BankTransferEntryForm::saveClicked()
{
    Result<CheckedTransfer> checked =
        checkTransfer({m_date->date(), m_amount->text(), m_from->currentText(), m_to->currentText(),
                       m_handler->currentText(), m_remark->text(), m_reference->text()});
    // A failed check is shown as a warning and nothing is saved.
    if (!checked) return prompts().warning(promptTitle(), checked.error().message);
    const ActingOperator by = signedInOperator();
    if (m_number.isEmpty()) {
        // A new transfer's number is made once and kept in m_draft, so a retry after a failed save
        // passes the same number again instead of drawing a new one. If no number can be made,
        // nothing is saved.
        if (m_draft.isEmpty()) {
            Result<QString> draft = MakeDocumentNumber(m_data, financeKind(FinanceKind::BankTransfer).numberKind);
            if (!draft) return showError(draft.error());
            m_draft = *draft;
        }
        Result<QString> saved = saveNewTransfer(m_data, by, *checked, m_draft);
        if (!saved) return showError(saved.error());
        prompts().information(promptTitle(), QStringLiteral("增加成功!"));
    } else {
        Result<void> saved = saveTransferEdit(m_data, by, m_number, *checked);
        if (!saved) return showError(saved.error());
        prompts().information(promptTitle(), QStringLiteral("修改成功!"));
    }
    // Reached only after a successful save; every failure above returns and leaves the dialog open
    // with its input.
    accept();
}

} // namespace finance
