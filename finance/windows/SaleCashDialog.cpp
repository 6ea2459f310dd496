/*
 * Cash-taking dialog for a sale, built on CashDialogBase's due, received and change figures, which
 * it also sends to the customer display. On 确定收银 it writes the receipt tail file, checks the
 * account and the amount, obtains a receipt number and stores a CashSalePayment before accepting.
 * registerCashSaleHooks installs a factory that runs the dialog modally and returns payment().
 * That value is set only on the path that reaches accept, so cancel, close or any refusal yields
 * nullopt.
 */
#include "finance/windows/SaleCashDialog.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/devices/CustomerDisplay.h"
#include "foundation/logic/devices/ReceiptTail.h"
#include "foundation/logic/devices/TillSettings.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace finance {

namespace {
const QString kTitle = QStringLiteral("收银");

QPushButton *button(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    // Enter on a focused button presses it, as Space does: Enter in the received box moves to 确定收银, Enter pays
    b->setAutoDefault(true);
    b->setMinimumSize(110, 40);
    return b;
}
} // namespace

SaleCashDialog::SaleCashDialog(Tdata &data, std::function<void()> printSale, QWidget *parent)
    : CashDialogBase(parent), m_data(data), m_printSale(std::move(printSale))
{
    QPushButton *ok = button("Button2", QStringLiteral("确定收银"));
    QPushButton *cancel = button("Button1", QStringLiteral("取 消"));
    QPushButton *print = button("Button3", QStringLiteral("打印报表"));
    ok->setDefault(true); // drawn as the dialog's main button; Enter in the received box still only moves to it
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(face());
    layout->addLayout(figuresLayout());
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->addWidget(m_account);
    resize(460, 240);
    // Enter in the received box only validates and moves focus; it never confirms the payment by
    // itself.
    connect(m_received, &QLineEdit::returnPressed, this, &SaleCashDialog::receivedEntered);
    connect(ok, &QPushButton::clicked, this, &SaleCashDialog::confirmClicked);
    connect(cancel, &QPushButton::clicked, this, &SaleCashDialog::cancelClicked);
    // The print callback may be empty; the check avoids calling an empty std::function.
    connect(print, &QPushButton::clicked, this, [this] {
        if (m_printSale) m_printSale();
    });
}

void SaleCashDialog::setSale(Money due, const QString &account)
{
    // The due amount is kept only as text and parsed back with Money::parse whenever it is
    // compared.
    setDue(due.toString());
    setAccount(account);
}

void SaleCashDialog::showOnDisplay(const QString &value, const QString &indicator)
{
    // the received amount goes out only as a number: an empty box or a lone "." sends no frame
    const auto isNumber = [](const QString &text) {
        bool number = false;
        text.trimmed().toDouble(&number);
        return number;
    };
    // With indicator "3", both the value and the due text must parse as numbers to be sent; other
    // indicators send their text unchecked.
    if (indicator == QStringLiteral("3") && (!isNumber(value) || !isNumber(dueText()))) return;
    // the back office opens the display at the dialog's first send: port 1, else port 2
    if (!m_displayTried && !customerDisplayOpen()) {
        m_displayTried = true;
        // Port 2 is tried only when port 1 fails; m_displayTried limits this to one attempt per
        // dialog even if both ports fail.
        if (!com_init(1, 2400)) com_init(2, 2400);
    }
    ShowOnCustomerDisplay(value, indicator);
}

void SaleCashDialog::receivedEntered()
{
    const std::optional<Money> received = Money::parse(receivedText()), due = Money::parse(dueText());
    // Unparsable amounts are ignored quietly. With due 58.50, received 50 warns, while received 60
    // moves focus to 确定收银.
    if (!received || !due) return;
    if (*received < *due) return prompts().warning(kTitle, QStringLiteral("所收款不能小于应收金额!"));
    // The button is found by the object name given in the constructor.
    if (QWidget *ok = findChild<QPushButton *>(QStringLiteral("Button2"))) ok->setFocus();
}

void SaleCashDialog::cancelClicked()
{
    showOnDisplay(changeText(), QStringLiteral("1"));
    reject();
}

void SaleCashDialog::confirmClicked()
{
    showOnDisplay(changeText(), QStringLiteral("4"));
    const QString folder = ProgramFolder();
    // written before any check, so a refused confirmation still rewrites it
    if (Result<void> tail = writeReceiptTail(folder, receivedText(), changeText()); !tail)
        return showError(tail.error(), kTitle);
    // Only the exact setting "1" opens the drawer; the flag travels inside the payment rather than
    // acting here.
    const bool openDrawer = TTillSettings(folder).OpenDrawer() == QStringLiteral("1");
    if (accountText().trimmed().isEmpty())
        return prompts().warning(kTitle, QStringLiteral("收款去向不能为空!请先设置->商场POS资料!"));
    const std::optional<Money> received = Money::parse(receivedText()), due = Money::parse(dueText());
    // Unlike receivedEntered, an amount that fails to parse is refused here with the same warning.
    if (!received || !due || *received < *due)
        return prompts().warning(kTitle, QStringLiteral("所收款不能小于应收金额!"));
    // The receipt number is requested only after every check has passed.
    Result<QString> receiptNumber = MakeDocumentNumber(m_data, TDocumentKind::dkReceipt);
    if (!receiptNumber) return showError(receiptNumber.error(), kTitle);
    // The payment records the amount due rather than the amount received, with the account
    // trimmed.
    m_payment = CashSalePayment{*receiptNumber, *due, accountText().trimmed(), openDrawer};
    accept();
}

void registerCashSaleHooks()
{
    setCashSaleDialog([](QWidget *parent, Tdata &data, Money due, const QString &account,
                         const std::function<void()> &printSale) -> std::optional<CashSalePayment> {
        SaleCashDialog dialog(data, printSale, parent);
        dialog.setSale(due, account);
        dialog.exec();
        // payment() still holds nullopt unless confirmClicked reached accept.
        return dialog.payment();
    });
}

} // namespace finance
