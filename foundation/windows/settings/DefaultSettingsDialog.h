#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class Tdata;

namespace foundation {

// 默认资料设置: the till's location and takings account, the sales window's cash-sale location and account
// (both panels shown), and the purchase location (kept out of sight), in 默认资料表.
// Form: Tfrm_Default
class DefaultSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit DefaultSettingsDialog(Tdata &data, QWidget *parent = nullptr);

  private:
    void saveClicked();

    Tdata &m_data;
    QComboBox *m_posLocation;
    QComboBox *m_posAccount;
    QComboBox *m_saleLocation;
    QComboBox *m_saleAccount;
    QComboBox *m_purchaseLocation;
    QCheckBox *m_printReceipt;
};

} // namespace foundation
