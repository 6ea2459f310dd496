#pragma once

#include <QDialog>

class QLineEdit;
class Tdata;

namespace masterdata {

// The gift editor (caption "新增积分兑现商品"): adds a gift or changes the one the gift list names.
// Form: Tfrm_jf_add
class PointsGiftDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PointsGiftDialog(Tdata &data, QWidget *parent = nullptr);

    void setGift(const QString &name, const QString &points, const QString &memo);
    QString GiftEditMode = QStringLiteral("1"); // "1" adds, "0" changes
    QString GiftEditOldName;
    QString GiftEditAutoId;

  private:
    void saveClicked(); // 确定

    Tdata &m_data;
    QLineEdit *m_name;
    QLineEdit *m_points;
    QLineEdit *m_memo;
};

} // namespace masterdata
