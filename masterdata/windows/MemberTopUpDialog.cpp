/*
 * Shows a member's name, card, points and stored value in read-only boxes and takes a top-up
 * amount. setMember fills the boxes before exec. 确认充值 checks the amount, asks for confirmation,
 * passes the card and amount text to topUpStoredValue, and closes with accept only when that
 * succeeds.
 */
#include "masterdata/windows/MemberTopUpDialog.h"

#include "masterdata/windows/MemberDialogParts.h"

#include "foundation/logic/text/Money.h"
#include "foundation/windows/dialogs/FormUtilities.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "masterdata/logic/MemberTopUp.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

MemberTopUpDialog::MemberTopUpDialog(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("hycz_frm"));
    setWindowTitle(QStringLiteral("会员充值"));
    auto *form = new QFormLayout(this);
    // Each box is built with the read-only look and sized for 14 characters; only the amount box
    // is made editable afterwards.
    const auto box = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        showAsReadOnly(edit);
        fitBoxToText(edit, 14);
        return edit;
    };
    m_name = box("RzEdit1");
    m_card = box("RzEdit2");
    m_points = box("RzEdit3");
    m_balance = box("RzEdit4");
    m_amount = box("RzEdit5");
    m_amount->setReadOnly(false);
    // Giving the box the dialog's own palette takes away the read-only look that showAsReadOnly
    // gave it.
    m_amount->setPalette(palette());
    // digits and one "."
    m_amount->setValidator(masterdata::plainNumberValidator(this));
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(m_amount);
    amountRow->addWidget(new QLabel(QStringLiteral("元"), this));
    auto *confirm = new QPushButton(QStringLiteral("确认充值"), this);
    confirm->setObjectName(QStringLiteral("RzBitBtn1"));
    // With autoDefault off, Enter in the amount box does not press confirm.
    confirm->setAutoDefault(false);
    connect(confirm, &QPushButton::clicked, this, &MemberTopUpDialog::topUpClicked);
    form->addRow(QStringLiteral("会员姓名"), m_name);
    form->addRow(QStringLiteral("会员卡号"), m_card);
    form->addRow(QStringLiteral("会员积分"), m_points);
    form->addRow(QStringLiteral("账上余额"), m_balance);
    form->addRow(QStringLiteral("本次充值"), amountRow);
    form->addRow(confirm);
    m_amount->setFocus();
}

void MemberTopUpDialog::setMember(const QString &name, const QString &cardNumber, double points, double storedValue)
{
    m_name->setText(name);
    m_card->setText(cardNumber);
    m_points->setText(formatMoney(points, QStringLiteral("0.00")));
    m_balance->setText(formatMoney(storedValue, QStringLiteral("0.00")));
}

void MemberTopUpDialog::topUpClicked()
{
    const QString amount = m_amount->text().trimmed();
    // An empty amount does nothing and shows no message.
    if (amount.isEmpty()) return;
    // The parsed value is only used for this check; the trimmed text is what gets asked about and
    // passed on.
    if (const Result<double> checked = checkTopUpAmount(amount); !checked) return showError(checked.error());
    if (!prompts().question(QStringLiteral("进销存软件"), topUpQuestion(m_card->text(), amount))) return;
    if (const Result<void> done = topUpStoredValue(m_data, signedInOperator(), m_card->text(), amount); !done)
        return showError(done.error());
    prompts().information(promptTitle(), QStringLiteral("充值成功!"));
    // The dialog accepts only after a successful top-up; any error leaves it open for another try.
    accept();
}

} // namespace masterdata
