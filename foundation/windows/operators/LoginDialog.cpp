/*
 * Runs the operator login and, on the same instance, the relogin after a temporary leave. begin
 * reads the operator numbers and the first location, optionally shows a start box for a set time,
 * then shows the dialog modal. Moving into the password box looks up the typed number's name. 登 入
 * checks number and password with the rule from Options, then hides and emits loggedIn, or
 * reloginSucceeded in relogin mode. beginRelogin fixes the number and name and swaps the note, and
 * a successful relogin restores the normal state. 取 消, Escape and closing all end in reject, which
 * hides and emits cancelled.
 */
#include "foundation/windows/operators/LoginDialog.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/main/StartBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace foundation {

namespace {
const QString kDefaultNote = QStringLiteral("注意：系统管理员工号947默认没有密码，登入后请及时修改密码!");
const QString kReloginNote = QStringLiteral("系统已锁定，请输入密码后登入使用");
} // namespace

LoginDialog::LoginDialog(Tdata &data, Options options, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_data(data),
      m_options(std::move(options))
{
    setObjectName(QStringLiteral("FrmUserLogin"));
    setWindowTitle(QStringLiteral("用户登陆"));
    m_number = new QComboBox;
    m_number->setObjectName(QStringLiteral("ComboBox1"));
    m_number->setEditable(true);
    m_number->setToolTip(QStringLiteral("选择一个工号"));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("Edit2"));
    m_name->setEnabled(false);
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("Edit3"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(QStringLiteral("输入密码(默认没有密码)"));
    // The dialog filters the password box's events so that gaining focus triggers the name lookup.
    m_password->installEventFilter(this);
    // Parented to the dialog but in no layout and hidden, this box only holds a value for
    // LoginSite.
    m_site = new QComboBox(this);
    m_site->setObjectName(QStringLiteral("ComboBox2"));
    m_site->hide();
    m_location = new QComboBox(this);
    m_location->setObjectName(QStringLiteral("ComboBox3"));
    m_location->hide();
    m_note = new QLabel(kDefaultNote);
    m_note->setObjectName(QStringLiteral("Label10"));
    m_note->setStyleSheet(QStringLiteral("color: red;"));
    m_note->setWordWrap(true);

    auto *login = new QPushButton(QStringLiteral("登 入"));
    login->setObjectName(QStringLiteral("SpeedButton1"));
    // Off because Return in the password box is already wired to loginClicked; a default button
    // would run it a second time.
    login->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("取 消"));
    cancel->setObjectName(QStringLiteral("LbSpeedButton2"));
    cancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("工  号："), m_number);
    form->addRow(QStringLiteral("姓  名："), m_name);
    form->addRow(QStringLiteral("密  码："), m_password);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(login);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_note);
    layout->addLayout(buttons);
    resize(360, 220);

    connect(login, &QPushButton::clicked, this, &LoginDialog::loginClicked);
    connect(cancel, &QPushButton::clicked, this, &LoginDialog::reject);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginDialog::loginClicked);
    // Picking a number moves focus to the password box, whose focus-in then runs the lookup
    // through the event filter.
    connect(m_number, &QComboBox::activated, this, [this] { m_password->setFocus(); });
    connect(m_number->lineEdit(), &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
}

void LoginDialog::loadLists()
{
    Result<QStringList> numbers = operatorNumbers(m_data);
    // A failed read is shown, but the box is still cleared and left empty, so a number can still
    // be typed.
    if (!numbers) showError(numbers.error());
    m_number->clear();
    m_number->addItems(numbers.valueOr({}));
    m_number->setCurrentIndex(-1);
    // Reset first, so a location read that fails here leaves the flag false and loginClicked tries
    // again.
    m_locationRead = false;
    // one failure said at a time: the numbers' says the set cannot be read
    if (Result<void> read = readLocation(); !read && numbers) showError(read.error());
}

Result<void> LoginDialog::readLocation()
{
    Result<QString> location = firstLocationName(m_data);
    // On failure the box keeps its previous items and m_locationRead stays false.
    if (!location) return location.error();
    m_location->clear();
    // An empty name adds no item, so LoginLocation then returns an empty string.
    if (!location->isEmpty()) m_location->addItem(*location);
    m_locationRead = true;
    return {};
}

void LoginDialog::begin()
{
    loadLists();
    // A zero or negative time skips the start box and shows the login at once.
    if (m_options.startBoxMilliseconds <= 0) return showLogin();
    auto *box = new StartBox;
    // With WA_DeleteOnClose, the close() in the timer also frees the box.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    // The dialog is the timer's context, so the callback is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(m_options.startBoxMilliseconds, this, [this, box] {
        box->close();
        showLogin();
    });
}

void LoginDialog::showLogin()
{
    setModal(true);
    show();
    m_number->setFocus();
}

void LoginDialog::beginRelogin(const QString &number, const QString &name)
{
    m_relogin = true;
    m_number->setEditText(number);
    m_number->setEnabled(false);
    m_name->setText(name);
    m_note->setText(kReloginNote);
    m_password->clear();
    // application-modal, as the lock screen: a window opened before leaving takes no click or key meanwhile
    setWindowModality(Qt::ApplicationModal);
    show();
    m_password->setFocus();
}

QString LoginDialog::LoginSite() const
{
    return m_site->currentText().trimmed();
}
QString LoginDialog::LoginLocation() const
{
    return m_location->currentText().trimmed();
}

bool LoginDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only in normal mode: in relogin the name is given and the number box is disabled. The event
    // still goes on to the base filter.
    if (watched == m_password && event->type() == QEvent::FocusIn && !m_relogin) lookupOperator();
    return QDialog::eventFilter(watched, event);
}

void LoginDialog::lookupOperator()
{
    const QString number = m_number->currentText().trimmed();
    // Re-entry guard: focus changes while the warning box is open would otherwise start a second
    // lookup.
    if (number.isEmpty() || m_lookingUp) return;
    m_lookingUp = true;
    Result<QString> name = operatorName(m_data, number);
    if (name) {
        m_name->setText(*name);
    } else {
        m_name->clear();
        m_password->clear();
        m_number->setFocus(); // before the box, so closing it does not run this lookup again
        prompts().warning(promptTitle(), name.error().message);
    }
    m_lookingUp = false;
}

void LoginDialog::loginClicked()
{
    Result<OperatorIdentity> who =
        checkOperatorLogin(m_data, m_number->currentText(), m_password->text(), m_options.rule);
    if (!who) {
        const ErrorKind kind = who.error().kind;
        // Focus goes to the number for Invalid or NotFound and to the password for Refused; other
        // kinds leave focus where it is.
        if (kind == ErrorKind::Invalid || kind == ErrorKind::NotFound) m_number->setFocus();
        if (kind == ErrorKind::NotFound) m_name->clear();
        if (kind == ErrorKind::Refused) m_password->setFocus();
        return showError(who.error());
    }
    // In normal mode a location that failed to read at begin is read again. If it still fails, the
    // login stops and the dialog stays open.
    if (!m_relogin && !m_locationRead)
        if (Result<void> read = readLocation(); !read) return showError(read.error());
    m_name->setText(who->name);
    hide();
    if (m_relogin) {
        // Restores the normal state so the next beginRelogin or normal login starts clean.
        m_relogin = false;
        m_number->setEnabled(true);
        m_note->setText(kDefaultNote);
        m_password->clear();
        emit reloginSucceeded();
        return;
    }
    emit loggedIn(*who);
}

void LoginDialog::reject()
{
    // Hidden, not closed: the dialog stays alive for a later relogin.
    hide();
    emit cancelled();
}

void LoginDialog::closeEvent(QCloseEvent *event)
{
    // Every close event is ignored. reject runs only while the dialog is visible, so a hidden
    // dialog never emits cancelled again.
    event->ignore();
    if (isVisible()) reject();
}

} // namespace foundation
