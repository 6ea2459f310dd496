#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class Tdata;

namespace masterdata {

// The redemption dialog (caption "积分兑换操作"): spends a member's points on items of a gift.
// Form: Tfrm_jf_pay
class PointsRedemptionDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PointsRedemptionDialog(Tdata &data, QWidget *parent = nullptr);

    // The member's name and points balance as stored.
    void setMember(const QString &name, double points);
    QString RedeemCardNo; // card number of the member being redeemed for

  private:
    void giftChosen();
    void quantityEdited();
    void redeemClicked(); // 确认兑换

    Tdata &m_data;
    QLabel *m_name;
    QLabel *m_points;
    QComboBox *m_gifts;
    QLabel *m_giftPoints;
    QLabel *m_affordable;
    QLabel *m_used;
    QLineEdit *m_quantity;
};

} // namespace masterdata
