#pragma once

#include <QDialog>

class QLineEdit;
class Tdata;

namespace masterdata {

// The top-up dialog (caption "会员充值"): adds cash to a member card's stored value.
// Form: Thycz_frm
class MemberTopUpDialog : public QDialog {
    Q_OBJECT
  public:
    explicit MemberTopUpDialog(Tdata &data, QWidget *parent = nullptr);

    // Fills the four read-only boxes; points and stored value with "0.00".
    void setMember(const QString &name, const QString &cardNumber, double points, double storedValue);

  private:
    void topUpClicked(); // 确认充值

    Tdata &m_data;
    QLineEdit *m_name;
    QLineEdit *m_card;
    QLineEdit *m_points;
    QLineEdit *m_balance;
    QLineEdit *m_amount;
};

} // namespace masterdata
