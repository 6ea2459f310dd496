/*
 * Adds a member-card row and 确 认/取消 buttons under CashDialogBase's figures, and funnels both Enter
 * in the received box and the 确 认 button into confirm(). Each edit of the card number looks the
 * card up, filling name, balance and phone, or keeping the failure in m_cardUnread. confirm()
 * tests the card balance, writes the receipt tail and runs checkPaymentEntry, and only after all
 * three pass does it fill m_payment and accept.
 */
#include "till/windows/TillPaymentDialog.h"

#include "foundation/logic/devices/CustomerDisplay.h"
#include "foundation/logic/devices/ReceiptTail.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace till {

namespace {
const QString kTitle = QStringLiteral("收银");

// Sets the object name and hands back the same pointer, so a widget is created, named and stored
// in one expression.
template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// Such boxes take no focus either, so Tab and clicks pass over the card's name, balance and phone.
QLineEdit *readOnlyBox(const QString &name)
{
    auto *box = named(new QLineEdit, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}
} // namespace

TillPaymentDialog::TillPaymentDialog(const Tdata &data, QString folder, QString displaySwitch, QWidget *parent)
    : CashDialogBase(parent), m_data(data), m_folder(std::move(folder)), m_displaySwitch(std::move(displaySwitch))
{
    QGridLayout *figures = figuresLayout();

    m_byCard = named(new QCheckBox(QStringLiteral("使用会员卡支付")), QStringLiteral("CheckBox1"));
    m_byCard->setFocusPolicy(Qt::NoFocus);
    m_card = named(new QLineEdit, QStringLiteral("Edit3"));
    m_card->setEnabled(false);
    m_name = readOnlyBox(QStringLiteral("Edit5"));
    m_balance = readOnlyBox(QStringLiteral("Edit4"));
    // The balance starts as "0" so it parses as a money value before any card is read.
    m_balance->setText(QStringLiteral("0"));
    m_phone = readOnlyBox(QStringLiteral("Edit6"));
    auto *card = new QGridLayout;
    card->addWidget(m_byCard, 0, 0, 1, 4);
    card->addWidget(new QLabel(QStringLiteral("卡号:")), 1, 0);
    card->addWidget(m_card, 1, 1);
    card->addWidget(new QLabel(QStringLiteral("姓名:")), 1, 2);
    card->addWidget(m_name, 1, 3);
    card->addWidget(new QLabel(QStringLiteral("余额:")), 2, 0);
    card->addWidget(m_balance, 2, 1);
    card->addWidget(new QLabel(QStringLiteral("电话:")), 2, 2);
    card->addWidget(m_phone, 2, 3);

    auto *ok = named(new QPushButton(QStringLiteral("确 认")), QStringLiteral("LbSpeedButton3"));
    auto *cancel = named(new QPushButton(QStringLiteral("取消")), QStringLiteral("LbSpeedButton1"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // No button is auto-default or focusable, so Enter is left to the received box's returnPressed
    // instead of clicking a button.
    for (QPushButton *b : {ok, cancel}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(110, 40);
        buttons->addWidget(b);
    }

    auto *layout = new QVBoxLayout(face());
    layout->addLayout(figures);
    layout->addSpacing(12);
    layout->addLayout(card);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->addWidget(m_account);
    resize(460, 330);

    connect(m_received, &QLineEdit::returnPressed, this, &TillPaymentDialog::receivedEntered);
    connect(m_byCard, &QCheckBox::toggled, this, &TillPaymentDialog::payByCardToggled);
    // textChanged fires on every keystroke and also on setCardNumber's setText, so a card handed
    // in by the caller is looked up at once.
    connect(m_card, &QLineEdit::textChanged, this, &TillPaymentDialog::cardNumberChanged);
    connect(ok, &QPushButton::clicked, this, &TillPaymentDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TillPaymentDialog::setSale(const QString &saleNumber, const QString &due, const QString &account)
{
    // The trimmed number is what m_payment carries to the caller.
    m_saleNumber = saleNumber.trimmed();
    setDue(due);
    setAccount(account);
}

void TillPaymentDialog::setCardNumber(const QString &cardNumber)
{
    m_card->setText(cardNumber.trimmed());
}

void TillPaymentDialog::showOnDisplay(const QString &value, const QString &indicator)
{
    // Only the exact text "1" drives the customer display; anything else shows nothing.
    if (m_displaySwitch == QLatin1String("1")) ShowOnCustomerDisplay(value, indicator);
}

void TillPaymentDialog::receivedEntered()
{
    const std::optional<Money> received = Money::parse(m_received->text());
    const std::optional<Money> due = Money::parse(m_due->text());
    // An amount due that does not parse makes Enter do nothing at all.
    if (!due) return;
    // a card payment by Enter goes through the same balance test as the button; an empty box received nothing
    if (!m_byCard->isChecked() && (!received || *received < *due))
        return prompts().warning(kTitle, QStringLiteral("所收款不能小于应收金额!"));
    confirm();
}

void TillPaymentDialog::payByCardToggled(bool ticked)
{
    m_card->setEnabled(ticked);
    // Ticking only enables and focuses the card box; unticking clears the card and its details and
    // puts the balance back to "0".
    if (ticked) return m_card->setFocus();
    m_card->clear();
    m_name->clear();
    m_phone->clear();
    m_balance->setText(QStringLiteral("0"));
}

void TillPaymentDialog::cardNumberChanged()
{
    Result<till::PaymentCard> card = till::LookUpPaymentCard(m_data, m_card->text());
    if (!card) {
        // typed key by key: the failure is said as it begins, not at every key; the card shows no balance, and
        // 确认 reads it again or says why
        const bool said = m_cardUnread.has_value();
        m_cardUnread = card.error();
        m_name->clear();
        m_balance->clear();
        m_phone->clear();
        if (!said) showError(card.error(), kTitle);
        return;
    }
    // A successful read forgets the earlier failure, so the next failure is said again.
    m_cardUnread.reset();
    m_name->setText(card->name);
    m_balance->setText(card->balance);
    m_phone->setText(card->phone);
}

void TillPaymentDialog::confirm()
{
    if (m_byCard->isChecked()) {
        if (m_cardUnread) {
            // a card that could not be read is no empty balance: read again, and said again while it fails
            m_cardUnread.reset();
            cardNumberChanged();
            if (m_cardUnread) return;
        }
        const std::optional<Money> due = Money::parse(m_due->text());
        const std::optional<Money> balance = Money::parse(m_balance->text());
        // For example, due 30.00 against a balance of 25.50 warns and stays open; a balance that
        // does not parse also warns.
        if (!due || !balance || *balance < *due)
            return prompts().warning(kTitle, QStringLiteral("会员卡账号余额不足!请充值"));
        // Overwriting the received box makes the display, the receipt tail, checkPaymentEntry and
        // m_payment all see exactly the due text.
        m_received->setText(m_due->text()); // the card pays the amount due
    }
    // The display and the receipt tail are written before checkPaymentEntry runs, so an entry it
    // then refuses has already reached both.
    showOnDisplay(m_change->text(), QStringLiteral("4"));
    // A tail that cannot be written is shown and the dialog stays open, unaccepted.
    if (Result<void> tail = writeReceiptTail(m_folder, m_received->text(), m_change->text()); !tail)
        return showError(tail.error(), kTitle);

    Result<Money> checked = till::checkPaymentEntry(
        {m_due->text(), m_received->text(), m_account->text(), m_byCard->isChecked(), m_balance->text()});
    if (!checked) return prompts().warning(kTitle, checked.error().message);
    // Reached only after every check passed; the account and card are trimmed, the received text
    // is kept as typed.
    m_payment = {m_saleNumber, m_account->text().trimmed(), m_received->text(), m_byCard->isChecked(),
                 m_card->text().trimmed()};
    accept();
}

} // namespace till
