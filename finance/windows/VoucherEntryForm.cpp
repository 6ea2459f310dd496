/*
 * Edits one voucher of the given kind: an empty number makes a new voucher, otherwise the stored
 * voucher is read into the boxes. The four pick lists are filled from stored lists and start with
 * no choice; m_filling is raised while the code itself sets them so that listChanged runs
 * endEditable only for the user's changes. saveClick checks the boxes through checkVoucher, then
 * saves either a new voucher under a number drafted once and kept in m_draft, or the edit under
 * the given number, and calls accept only on success.
 */
#include "finance/windows/VoucherEntryForm.h"

#include "finance/logic/Vouchers.h"
#include "finance/windows/EntryParts.h"
#include "finance/windows/FinanceWidgets.h"

#include "masterdata/windows/Pickers.h"

#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/windows/dialogs/EnterMovesOn.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace finance {

namespace {
// autoDefault is turned off so these side buttons never become the dialog's default button and are
// not pressed by the Enter key in a box.
QPushButton *sideButton(const char *objectName, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    return b;
}
} // namespace

VoucherEntryForm::VoucherEntryForm(Tdata &data, const FinanceKindInfo &kind, const QString &number, QWidget *parent)
    : QDialog(parent), m_data(data), m_kind(kind), m_number(number), m_date(dateBox("DateTimePicker1")),
      m_amount(amountBox("Edit1")), m_item(pickList("ComboBox1")), m_method(pickList("ComboBox2")),
      m_reference(textBox("Edit2")), m_handler(pickList("ComboBox3")), m_remark(textBox("Edit3")),
      m_account(pickList("ComboBox4")), m_customer(textBox("Edit4"))
{
    setObjectName(kind.entryClass.toString().mid(1));
    setWindowTitle(kind.entryCaption.toString());
    auto *bar = new QToolBar;
    QToolButton *close = foundation::toolButton("TBO6B", QStringLiteral("退出管理"), {}, kMoneyToolButton);
    QToolButton *save = foundation::toolButton("SBO1BC", QStringLiteral("保存单据"), {}, kMoneyToolButton);
    bar->addWidget(close);
    bar->addWidget(save);
    QPushButton *addItem = sideButton("Button1", QStringLiteral("增加项目>>"));
    QPushButton *addMethod = sideButton("Button2", QStringLiteral("增加方式>>"));
    QPushButton *addAccount = sideButton("Button3", QStringLiteral("增加账户>>"));
    QPushButton *addHandler = sideButton("Button4", QStringLiteral("增加经手人>"));
    QPushButton *customer = sideButton("Button5", QStringLiteral("选择客户>"));
    QPushButton *supplier = sideButton("Button6", QStringLiteral("选择供商>"));

    auto *grid = new QGridLayout;
    addField(grid, 0, 0, kind.dateLabel.toString(), m_date);
    addField(grid, 0, 1, kind.amountLabel.toString(), m_amount, true);
    addField(grid, 1, 0, kind.itemLabel.toString(), m_item, true, addItem);
    addField(grid, 1, 1, kind.methodLabel.toString(), m_method, true, addMethod);
    addField(grid, 2, 0, QStringLiteral("相关单据号："), m_reference);
    addField(grid, 2, 1, QStringLiteral("经手人："), m_handler, true, addHandler);
    addField(grid, 3, 0, QStringLiteral("备     注："), m_remark);
    addField(grid, 3, 1, kind.accountLabel.toString(), m_account, true, addAccount);
    auto *pickers = new QHBoxLayout;
    pickers->addWidget(m_customer, 1);
    pickers->addWidget(customer);
    pickers->addWidget(supplier);
    grid->addWidget(new QLabel(QStringLiteral("客户：")), 4, 0, Qt::AlignRight);
    grid->addLayout(pickers, 4, 1, 1, 7);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(grid);
    layout->addStretch();

    // The lists are filled before loadStored so the stored values are set on lists that already
    // hold their items.
    fillLists();
    if (!m_number.isEmpty()) loadStored();
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(save, &QToolButton::clicked, this, &VoucherEntryForm::saveClick);
    // The boxes are given in entry order together with the save button.
    enterMovesOn({m_date, m_amount, m_item, m_method, m_reference, m_handler, m_remark, m_account, m_customer}, save);
    // Each button opens the base lists on its page; the lists are refilled only when openBaseLists
    // returns true.
    connect(addItem, &QPushButton::clicked, this, [this] { addToLists(m_kind.itemPage); });
    connect(addMethod, &QPushButton::clicked, this, [this] { addToLists(5); });
    connect(addAccount, &QPushButton::clicked, this, [this] { addToLists(4); });
    connect(addHandler, &QPushButton::clicked, this, [this] { addToLists(1); });
    connect(customer, &QPushButton::clicked, this, [this] { pickParty(false); });
    connect(supplier, &QPushButton::clicked, this, [this] { pickParty(true); });
    // Both signals fire on an index change, so one change can call listChanged twice; typing in an
    // editable list fires the text signal alone.
    for (QComboBox *list : lists()) {
        connect(list, &QComboBox::currentIndexChanged, this, &VoucherEntryForm::listChanged);
        connect(list, &QComboBox::currentTextChanged, this, &VoucherEntryForm::listChanged);
    }
}

QList<QComboBox *> VoucherEntryForm::lists() const
{
    // This order, item, account, handler, method, must match the order of the values loadStored
    // hands to startEditable.
    return {m_item, m_account, m_handler, m_method};
}

void VoucherEntryForm::fillLists()
{
    // Raised so that filling the lists and clearing their choices do not run listChanged.
    m_filling = true;
    fillPickList(m_data, m_item, m_kind.itemList, false);
    fillPickList(m_data, m_account, MoneyList::BankAccounts, false);
    fillPickList(m_data, m_handler, MoneyList::Handlers, false);
    fillPickList(m_data, m_method, MoneyList::AccountSubjects, false);
    // Index -1 leaves each list with no choice after filling.
    for (QComboBox *list : lists())
        list->setCurrentIndex(-1);
    m_filling = false;
}

void VoucherEntryForm::loadStored()
{
    Result<VoucherRecord> stored = loadVoucher(m_data, m_kind, m_number);
    // A failed read shows its error and leaves the boxes at their starting values; the window
    // still opens.
    if (!stored) return showError(stored.error());
    const CheckedVoucher &v = stored->values;
    m_filling = true;
    // The stored date text is read in the yyyy-MM-dd form.
    m_date->setDate(QDate::fromString(v.date, QStringLiteral("yyyy-MM-dd")));
    m_amount->setText(v.amount.toString());
    startEditable(lists(), {v.item, v.account, v.handler, v.method});
    m_reference->setText(v.reference);
    m_remark->setText(v.remark);
    m_customer->setText(v.customer);
    m_filling = false;
}

void VoucherEntryForm::listChanged()
{
    // The flag also stops reentry: any list change made by endEditable itself would otherwise call
    // listChanged again.
    if (m_filling) return;
    m_filling = true;
    endEditable(lists());
    m_filling = false;
}

void VoucherEntryForm::addToLists(int page)
{
    if (!openBaseLists(this, m_data, page)) return;
    endEditable(lists());
    // fillLists clears every list's choice to none, so choices made before adding must be picked
    // again.
    fillLists();
}

void VoucherEntryForm::pickParty(bool supplier)
{
    // The party box takes the name only.
    using masterdata::PartyWants;
    // Both pickers write the chosen name into the same party box.
    const auto chosen = supplier ? masterdata::pickSupplier(m_data, PartyWants::Name, this)
                                 : masterdata::pickCustomer(m_data, PartyWants::Name, this);
    if (chosen) m_customer->setText(chosen->name);
}

void VoucherEntryForm::saveClick()
{
    Result<CheckedVoucher> checked = checkVoucher(
        {m_date->date(), m_amount->text(), m_item->currentText(), m_method->currentText(), m_account->currentText(),
         m_handler->currentText(), m_remark->text(), m_reference->text(), m_customer->text()});
    // A failed check shows its message as a warning and nothing is saved.
    if (!checked) return prompts().warning(promptTitle(), checked.error().message);
    const ActingOperator by = signedInOperator();
    if (m_number.isEmpty()) {
        // The number is drawn only on the first try and kept in m_draft, so when saving fails and
        // the user saves again the same number is reused instead of a new one being drawn.
        if (m_draft.isEmpty()) {
            Result<QString> draft = MakeDocumentNumber(m_data, m_kind.numberKind);
            if (!draft) return showError(draft.error());
            m_draft = *draft;
        }
        Result<QString> saved = saveNewVoucher(m_data, m_kind, by, *checked, m_draft);
        if (!saved) return showError(saved.error());
        prompts().information(promptTitle(), QStringLiteral("增加成功!"));
    } else {
        Result<void> saved = saveVoucherEdit(m_data, m_kind, by, m_number, *checked);
        if (!saved) return showError(saved.error());
        prompts().information(promptTitle(), QStringLiteral("修改成功!"));
    }
    // Every failure above returns before this line, leaving the window open for another try.
    accept();
}

} // namespace finance
