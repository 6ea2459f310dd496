#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class Tdata;

namespace foundation {

// The logged-in operator changes his own password (caption "密码修改").
// Form: Tfrm_modify_password
class PasswordChangeDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PasswordChangeDialog(Tdata &data, QWidget *parent = nullptr);

  public slots:
    void reject() override; // 取消: logged

  private:
    void okClicked(); // 确定

    Tdata &m_data;
    QLineEdit *m_userName; // Edit1
    QLineEdit *m_number;   // Edit2
    QLineEdit *m_old;      // Edit3
    QLineEdit *m_new;      // Edit4
    QLineEdit *m_confirm;  // Edit5
    QCheckBox *m_empty;    // CheckBox1 使用空密码
};

} // namespace foundation
