#pragma once

#include <QDialog>

class QLineEdit;
class Tdata;

// 公司信息设置: the company header of every printed document (报表参数).
class Tfrm_reprot : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrm_reprot(Tdata &data, QWidget *parent = nullptr);

  private:
    void okClick();

    Tdata &m_data;
    QLineEdit *m_name;
    QLineEdit *m_phone;
    QLineEdit *m_fax;
    QLineEdit *m_address;
};
