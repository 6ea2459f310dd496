/*
 * Drives a program from login to its main window. start opens the login dialog, and a successful
 * login records the operator and the login date and time in the shared state, then builds the main
 * window. Leaving hands back to the login dialog for a relogin, which shows the same window again.
 * Cancelling the login or ending the program emits finished. The controller deletes both windows
 * itself, since neither is given a parent.
 */
#include "foundation/windows/main/MainController.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/operators/MainSession.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/logic/settings/StartupPrompts.h"
#include "foundation/windows/main/MainWindow.h"
#include "foundation/windows/main/MainWindowFlags.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/operators/OperatorSession.h"

MainController::MainController(Tdata &data, foundation::LoginDialog::Options loginOptions, QObject *parent)
    : QObject(parent), m_data(data), m_login(new foundation::LoginDialog(data, std::move(loginOptions)))
{
    connect(m_login, &foundation::LoginDialog::loggedIn, this, &MainController::onLoggedIn);
    connect(m_login, &foundation::LoginDialog::cancelled, this, &MainController::finished);
    connect(m_login, &foundation::LoginDialog::reloginSucceeded, this, [this] {
        if (m_main) m_main->show(); // FirstShow still holds: the first-show steps run again
    });
}

MainController::~MainController()
{
    // m_main is still null when no login succeeded; the main window is deleted before the login
    // dialog.
    delete m_main;
    delete m_login;
}

void MainController::start()
{
    m_login->begin();
}

foundation::MainWindow *MainController::mainWindow() const
{
    return m_main;
}

void MainController::onLoggedIn(const OperatorIdentity &who)
{
    LoginState &login = loginState();
    login.UserOrd = who.number;
    login.UserName = who.name;
    login.LoginSite = m_login->LoginSite();
    login.LoginLocation = m_login->LoginLocation();
    login.LockState = QStringLiteral("OK");
    mainWindowFlags().LoginDate = todayText();
    mainWindowFlags().LoginTime = nowTimeText();

    // When the open account set's settings ask for it, the tutorial window opens without a parent,
    // before the main window exists.
    if (showsTutorialAtStart(TAccountSettings::forOpenSet()))
        openRegisteredWindow(QStringLiteral("Tjc_login_frm"), nullptr, m_data);

    // A later relogin shows this same window again through reloginSucceeded.
    m_main = new foundation::MainWindow(m_data);
    m_main->setAccountSetStatus(accountSetStatusText(openAccountSet().AccountSetCode, openAccountSet().AccountSetName));
    connect(m_main, &foundation::MainWindow::leaveRequested, this, &MainController::onLeave);
    connect(m_main, &foundation::MainWindow::programEnded, this, &MainController::finished);
    if (showMaximized)
        m_main->showMaximized();
    else
        m_main->show();
}

void MainController::onLeave()
{
    // The relogin starts from the operator now recorded in the login state.
    m_login->beginRelogin(loginState().UserOrd, loginState().UserName);
}
