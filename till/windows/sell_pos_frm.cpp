/*
 * Builds the till front (operator and clock labels, three buttons and a help line) and runs the
 * cashier login once the window first shows. Control goes showEvent, then FormShow after a
 * zero-delay timer, then the login dialog; a login records the cashier, asks admitCashier and
 * either ends the till or starts a new sale on the customer display. LoginPassed gates the
 * settings key, and every way out, whether endTill, the exit button or the window itself, passes
 * through closeEvent, which does its cleanup and emits tillEnded only once.
 */
#include "till/windows/sell_pos_frm.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/devices/CashDrawer.h"
#include "foundation/logic/devices/CustomerDisplay.h"
#include "foundation/windows/OperatorSession.h"
#include "foundation/windows/Prompts.h"
#include "foundation/windows/UserLoginFrm.h"
#include "till/logic/ShiftRule.h"
#include "till/logic/TillAdmission.h"
#include "till/windows/pos_frm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Rate for both display ports the constructor tries, port 1 first and port 2 only when port 1
// fails.
constexpr int kDisplayBaud = 2400;

// Buttons take no focus, so pressing one leaves the keyboard focus where it was.
QPushButton *tillButton(const QString &caption, const QString &name)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(48);
    return button;
}
} // namespace

Tfrm_sell_pos::Tfrm_sell_pos(Tdata &data, QString accountSetFolder, QWidget *parent)
    : QWidget(parent), m_data(data), m_folder(std::move(accountSetFolder))
{
    setObjectName(QStringLiteral("frm_sell_pos"));
    setWindowTitle(QStringLiteral("前台收银"));
    setStyleSheet(QStringLiteral("#frm_sell_pos { background: black; } QLabel { color: white; font-size: 16px; }"));
    setAttribute(Qt::WA_StyledBackground);

    m_operator = new QLabel(QStringLiteral("操 作 员："));
    m_operator->setObjectName(QStringLiteral("operatorLabel"));
    m_time = new QLabel;
    m_time->setObjectName(QStringLiteral("timeLabel"));
    auto *top = new QHBoxLayout;
    top->addWidget(m_operator);
    top->addStretch();
    top->addWidget(m_time);

    auto *settings = tillButton(QStringLiteral("设 置[F5]"), QStringLiteral("settingsButton"));
    auto *drawer = tillButton(QStringLiteral("开钱箱[-]"), QStringLiteral("drawerButton"));
    auto *quit = tillButton(QStringLiteral("退出收银"), QStringLiteral("exitButton"));
    connect(settings, &QPushButton::clicked, this, &Tfrm_sell_pos::SettingsClick);
    connect(drawer, &QPushButton::clicked, this, &Tfrm_sell_pos::DrawerClick);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, &Tfrm_sell_pos::SettingsClick);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {settings, drawer, quit})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *help =
        new QLabel(QStringLiteral("快捷功能说明： '// ' --> 收银操作,  '\\\\' --> 清屏操作 , ']]' --> 修改数量,  "
                                  "'==' --> 退出收银系统"));
    help->setObjectName(QStringLiteral("StatusBar1"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(help);
    resize(1024, 700);

    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &Tfrm_sell_pos::tick);
    m_clock->start(1000);
    // Called once by hand so the time label is filled at once rather than after the first second.
    tick();

    ScaleLayout = TTillSettings(m_folder).ScaleBarcodeLayout();
    // The display is opened whatever 顾客显示屏开启 says; only sending follows the switch.
    if (!com_init(1, kDisplayBaud)) com_init(2, kDisplayBaud);
}

Tfrm_sell_pos::~Tfrm_sell_pos() = default;

void Tfrm_sell_pos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // showEvent runs on every show, for example after a restore, but the login must start only on
    // the first.
    if (!m_firstShow) return;
    m_firstShow = false;
    // Deferred so the login dialog opens over a window that has finished showing.
    QTimer::singleShot(0, this, &Tfrm_sell_pos::FormShow);
}

void Tfrm_sell_pos::FormShow()
{
    m_login = new TFrmUserLogin(m_data, {0, till::tillShiftRule()}, this);
    connect(m_login, &TFrmUserLogin::loggedIn, this, &Tfrm_sell_pos::cashierLoggedIn);
    // Cancelling the login ends the whole till.
    connect(m_login, &TFrmUserLogin::cancelled, this, &Tfrm_sell_pos::endTill);
    m_login->begin();
}

void Tfrm_sell_pos::cashierLoggedIn(const OperatorIdentity &who)
{
    CashierNo = who.number;
    CashierName = who.name;
    m_operator->setText(QStringLiteral("操 作 员：") + CashierName);
    // SettingsClick checks for exactly 1, so settings stay locked until this point.
    LoginPassed = 1;
    loginState().UserOrd = CashierNo; // the operation log's operator
    loginState().UserName = CashierName;
    m_login->deleteLater();

    Result<till::Admission> admitted = till::admitCashier(m_data, CashierNo);
    // Either a failed read or a refusal closes the data and ends the till; the read error is shown
    // as an error, a refusal as a warning with its own message.
    if (!admitted || admitted->refusal != till::AdmissionRefusal::None) {
        if (!admitted)
            showError(admitted.error());
        else
            prompts().warning(promptTitle(), admitted->message);
        m_data.close();
        return endTill();
    }
    // The location and receive account come from the admission's defaults, not from the settings
    // file.
    TillLocation = admitted->defaults.TillLocation;
    TillReceiveAccount = admitted->defaults.TillReceiveAccount;
    NewDocument();
    DisplaySwitch = TTillSettings(m_folder).DisplaySwitch();
}

void Tfrm_sell_pos::NewDocument()
{
    showOnDisplay(QStringLiteral("0.0"), QStringLiteral("1"));
}

void Tfrm_sell_pos::showOnDisplay(const QString &value, const QString &indicator)
{
    // Nothing is sent unless the switch holds exactly "1"; any other value, empty included, keeps
    // the display silent.
    if (DisplaySwitch == QLatin1String("1")) ShowOnCustomerDisplay(value, indicator);
}

void Tfrm_sell_pos::SettingsClick()
{
    // Before a login both F5 and the button do nothing.
    if (LoginPassed != 1) return;
    Tfrm_printer_set settings(m_folder, this);
    if (settings.exec() != QDialog::Accepted) return;
    // The new settings take effect at the next start: the sale in progress is held and the till ends.
    Result<void> held = holdSale();
    // A failed hold shows its error and keeps the till open with the new settings saved but not
    // yet in use.
    if (!held) return showError(held.error());
    close();
}

void Tfrm_sell_pos::DrawerClick()
{
    // The till opens the drawer quietly: a missing or busy port never stops a sale.
    (void)OpenCashDrawer(m_folder);
}

Result<void> Tfrm_sell_pos::holdSale()
{
    return {}; // this screen takes no sale lines yet, so there is nothing to hold
}

void Tfrm_sell_pos::tick()
{
    m_time->setText(QStringLiteral("操作时间：") + todayText() + QLatin1Char(' ') + nowTimeText());
}

void Tfrm_sell_pos::endTill()
{
    close();
}

void Tfrm_sell_pos::closeEvent(QCloseEvent *event)
{
    // The close is always accepted, so the window closes even on a repeated call.
    event->accept();
    // The close can arrive from endTill, the exit button or the window frame; the guard makes the
    // clock stop, com_rest and tillEnded happen once.
    if (m_ended) return;
    m_ended = true;
    m_clock->stop();
    com_rest();
    emit tillEnded();
}
