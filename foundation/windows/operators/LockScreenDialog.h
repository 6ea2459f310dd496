#pragma once

#include <QDialog>
#include <QPoint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class Tdata;

namespace foundation {

// The lock screen: stays until the locking operator, or the built-in operator in administrator mode, types
// the password. Every attempt is logged. There is no other way out.
// Form: Tfrm_lock_system
class LockScreenDialog : public QDialog {
    Q_OBJECT
  public:
    explicit LockScreenDialog(Tdata &data, QWidget *parent = nullptr);
    void setLockingOperator(const QString &number, const QString &name);

  signals:
    void unlocked();

  public slots:
    void reject() override {} // Escape does not unlock

  protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

  private:
    void unlockClicked(); // 登入系统
    void administratorClicked();

    Tdata &m_data;
    QComboBox *m_number; // ComboBox1
    QLineEdit *m_name;   // Edit2
    QLineEdit *m_password;
    QCheckBox *m_administrator;
    bool m_unlocked = false;
    QPoint m_dragOffset;
};

} // namespace foundation
