#include "foundation/windows/main/MainController.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/operators/MainSession.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/logic/settings/StartupPrompts.h"
#include "foundation/windows/main/MainWindowFlags.h"
#include "foundation/windows/main/WindowRegistry.h"
#include "foundation/windows/main/main_frm.h"
#include "foundation/windows/operators/OperatorSession.h"

MainController::MainController(Tdata &data, TFrmUserLogin::Options loginOptions, QObject *parent)
    : QObject(parent), m_data(data), m_login(new TFrmUserLogin(data, std::move(loginOptions)))
{
    connect(m_login, &TFrmUserLogin::loggedIn, this, &MainController::onLoggedIn);
    connect(m_login, &TFrmUserLogin::cancelled, this, &MainController::finished);
    connect(m_login, &TFrmUserLogin::reloginSucceeded, this, [this] {
        if (m_main) m_main->show(); // FirstShow still holds: the first-show steps run again
    });
}

MainController::~MainController()
{
    delete m_main;
    delete m_login;
}

void MainController::start()
{
    m_login->begin();
}

Tfrm_main *MainController::mainWindow() const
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

    if (showsTutorialAtStart(TAccountSettings::forOpenSet()))
        openRegisteredWindow(QStringLiteral("Tjc_login_frm"), nullptr, m_data);

    m_main = new Tfrm_main(m_data);
    m_main->setAccountSetStatus(accountSetStatusText(openAccountSet().AccountSetCode, openAccountSet().AccountSetName));
    connect(m_main, &Tfrm_main::leaveRequested, this, &MainController::onLeave);
    connect(m_main, &Tfrm_main::programEnded, this, &MainController::finished);
    if (showMaximized)
        m_main->showMaximized();
    else
        m_main->show();
}

void MainController::onLeave()
{
    m_login->beginRelogin(loginState().UserOrd, loginState().UserName);
}
