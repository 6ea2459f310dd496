#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class Tdata;

// The logged-in operator changes his own password (caption "密码修改").
class Tfrm_modify_password : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrm_modify_password(Tdata &data, QWidget *parent = nullptr);

  public slots:
    void reject() override; // 取消: logged

  private:
    void BitBtn1Click(); // 确定

    Tdata &m_data;
    QLineEdit *m_userName; // Edit1
    QLineEdit *m_number;   // Edit2
    QLineEdit *m_old;      // Edit3
    QLineEdit *m_new;      // Edit4
    QLineEdit *m_confirm;  // Edit5
    QCheckBox *m_empty;    // CheckBox1 使用空密码
};
