#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class Tdata;

namespace masterdata {

// The points adjustment dialog (caption "积分调整"): the typed number becomes the member's points balance.
// Form: Tfrm_jf_tz
class PointsAdjustmentDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PointsAdjustmentDialog(Tdata &data, QWidget *parent = nullptr);

    void setMember(const QString &name, double points);
    QString AdjustCardNo; // card number of the member being adjusted

  private:
    void adjustClicked(); // 确认调整

    Tdata &m_data;
    double m_shownPoints = 0;
    QLabel *m_name;
    QLabel *m_points;
    QLineEdit *m_newPoints;
};

} // namespace masterdata
