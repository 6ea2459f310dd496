#pragma once

#include "foundation/logic/operators/OperatorLogin.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdata;

namespace foundation {

// The login (caption "用户登陆"). It checks the number and password on screen when 登 入 is pressed, then
// hides itself and reports the operator; the caller makes the main window. Kept alive, it serves again as
// the unlock screen when the operator leaves for a while (relogin mode).
// Form: TFrmUserLogin
class LoginDialog : public QDialog {
    Q_OBJECT
  public:
    struct Options {
        int startBoxMilliseconds = 1500; // 0: no start box (tests)
        LoginRule rule = backOfficeLoginRule();
    };

    LoginDialog(Tdata &data, Options options, QWidget *parent = nullptr);

    // Reads the operators and locations, shows the start box for its time, then the login, modal.
    void begin();
    // Shows the login again for the operator who left; number and name fixed.
    void beginRelogin(const QString &number, const QString &name);
    bool reloginMode() const { return m_relogin; }

    QString LoginSite() const;
    QString LoginLocation() const;

  signals:
    void loggedIn(const OperatorIdentity &who);
    void reloginSucceeded();
    // 取 消, Escape or closing the window: the program ends.
    void cancelled();

  public slots:
    void reject() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void loadLists();
    Result<void> readLocation();
    void showLogin();
    void lookupOperator();
    void loginClicked(); // 登 入

    Tdata &m_data;
    Options m_options;
    bool m_relogin = false;
    bool m_lookingUp = false;
    bool m_locationRead = false; // a location that could not be read is read again at 登 入
    QComboBox *m_number;         // ComboBox1
    QLineEdit *m_name;           // Edit2
    QLineEdit *m_password;       // Edit3
    QLabel *m_note;              // Label10
    QComboBox *m_site;           // ComboBox2, hidden
    QComboBox *m_location;       // ComboBox3, hidden
};

} // namespace foundation
