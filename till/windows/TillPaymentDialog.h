#pragma once

#include "till/logic/TillPayment.h"

#include "foundation/windows/dialogs/CashDialogBase.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdata;

namespace till {

// The till's payment dialog (caption "收银对话框"): shows the amount due and the change, takes the amount
// received or a member card, writes the receipt tail output1.txt and checks what was typed. It posts nothing:
// once accepted, payment() holds what it collected for the caller to pay the sale with.
// Form: Tfrm_xjshouk
class TillPaymentDialog : public CashDialogBase {
    Q_OBJECT
  public:
    // `folder` holds posset.ini and the receipt files; `displaySwitch` "1" drives the customer display.
    TillPaymentDialog(const Tdata &data, QString folder, QString displaySwitch, QWidget *parent = nullptr);

    // The sale to pay (CheckoutSlipNo), its amount due and the receiving account (TillReceiveAccount).
    void setSale(const QString &saleNumber, const QString &due, const QString &account);
    // The member card of a member sale, looked up at once; "使用会员卡支付" stays as it is.
    void setCardNumber(const QString &cardNumber);
    const till::TillPayment &payment() const { return m_payment; }

  protected:
    void showOnDisplay(const QString &value, const QString &indicator) override;

  private:
    void receivedEntered();
    void payByCardToggled(bool ticked);
    void cardNumberChanged();
    void confirm(); // "确 认"

    const Tdata &m_data;
    QString m_folder;
    QString m_displaySwitch;
    QString m_saleNumber;
    till::TillPayment m_payment;
    QCheckBox *m_byCard;
    QLineEdit *m_card;
    QLineEdit *m_name;
    QLineEdit *m_balance;
    QLineEdit *m_phone;
    std::optional<AppError> m_cardUnread; // the card's last read failed
};

} // namespace till
