#pragma once

#include <QDialog>

class QLineEdit;
class Tdata;

namespace foundation {

// 公司信息设置: the company header of every printed document (报表参数).
// Form: Tfrm_reprot
class CompanyInfoDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CompanyInfoDialog(Tdata &data, QWidget *parent = nullptr);

  private:
    void okClicked();

    Tdata &m_data;
    QLineEdit *m_name;
    QLineEdit *m_phone;
    QLineEdit *m_fax;
    QLineEdit *m_address;
};

} // namespace foundation
