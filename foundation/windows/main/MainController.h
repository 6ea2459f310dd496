#pragma once

#include "foundation/windows/operators/LoginDialog.h"

#include <QObject>
#include <QPointer>

class Tdata;
namespace foundation {
class MainWindow;
}

// Runs the back office after a set was opened: login, tutorial prompt, main window, leaving and coming back,
// and the end of the program. Every path ends with a visible window or with finished().
class MainController : public QObject {
    Q_OBJECT
  public:
    MainController(Tdata &data, foundation::LoginDialog::Options loginOptions, QObject *parent = nullptr);
    ~MainController() override;

    void start();
    foundation::LoginDialog *login() const { return m_login; }
    foundation::MainWindow *mainWindow() const;
    // Shows the main window maximised (the program) or at its normal size (tests).
    bool showMaximized = true;

  signals:
    // The program should end: login cancelled, exit confirmed, or another program took over.
    void finished();

  private:
    void onLoggedIn(const OperatorIdentity &who);
    void onLeave();

    Tdata &m_data;
    foundation::LoginDialog *m_login;
    QPointer<foundation::MainWindow> m_main;
};
