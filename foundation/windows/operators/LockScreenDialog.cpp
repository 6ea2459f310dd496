/*
 * Builds a frameless, modal lock screen that shows the locking operator's number and name in
 * disabled boxes and takes a password. The unlock button and Return in the password box both run
 * unlockClicked. It passes the screen's values, the administrator check and the signed-in operator
 * to unlockSystem. On failure it clears the password and shows the error. On success it sets the
 * login state's LockState to "OK", hides the dialog and emits unlocked. The m_unlocked flag is
 * shared with closeEvent, which ignores every close until it is set, and the mouse handlers let
 * the frameless window be dragged.
 */
#include "foundation/windows/operators/LockScreenDialog.h"
#include "foundation/windows/operators/OperatorSession.h"

#include "foundation/logic/operators/SystemLock.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace foundation {

// Without a frame there is no title bar or close button, so the mouse handlers below are the only
// way to move the window.
LockScreenDialog::LockScreenDialog(Tdata &data, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_data(data)
{
    setObjectName(QStringLiteral("frm_lock_system"));
    setWindowTitle(QStringLiteral("Halvik软件-系统锁定"));
    setModal(true);
    auto *title = new QLabel(QStringLiteral("[系统已锁定]"));
    title->setObjectName(QStringLiteral("Label4"));
    title->setStyleSheet(QStringLiteral("font-size: 16pt; color: #b00020;"));
    m_number = new QComboBox;
    m_number->setObjectName(QStringLiteral("ComboBox1"));
    m_number->setEditable(true);
    // Editable but disabled: setLockingOperator fills the edit text, and the operator cannot
    // change whose lock is being opened.
    m_number->setEnabled(false);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("Edit2"));
    m_name->setEnabled(false);
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("Edit1"));
    m_password->setEchoMode(QLineEdit::Password);
    m_administrator = new QCheckBox(QStringLiteral("系统管理员解锁"));
    m_administrator->setObjectName(QStringLiteral("CheckBox1"));
    auto *unlock = new QPushButton(QStringLiteral("登入系统"));
    unlock->setObjectName(QStringLiteral("SpeedButton1"));
    unlock->setToolTip(QStringLiteral("登入系统"));
    // With autoDefault off, Return in the password box, already wired to unlockClicked, does not
    // also press this button through the dialog's default-button handling.
    unlock->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("工  号："), m_number);
    form->addRow(QStringLiteral("锁定人:"), m_name);
    form->addRow(QStringLiteral("密  码："), m_password);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addLayout(form);
    layout->addWidget(m_administrator);
    layout->addWidget(unlock, 0, Qt::AlignRight);
    // The selector names the dialog's object name, so the background and border apply to the
    // dialog itself and not to its child widgets.
    setStyleSheet(QStringLiteral("#frm_lock_system { background: #eaf2fb; border: 2px solid #1f4e79; }"));
    resize(340, 220);

    connect(unlock, &QPushButton::clicked, this, &LockScreenDialog::unlockClicked);
    connect(m_password, &QLineEdit::returnPressed, this, &LockScreenDialog::unlockClicked);
    connect(m_administrator, &QCheckBox::clicked, this, &LockScreenDialog::administratorClicked);
}

void LockScreenDialog::setLockingOperator(const QString &number, const QString &name)
{
    m_number->setEditText(number);
    m_name->setText(name);
}

void LockScreenDialog::administratorClicked()
{
    // The warning appears only when the box becomes checked; focus goes to the password either
    // way.
    if (m_administrator->isChecked()) prompts().warning(unlockTitle(), QStringLiteral("请输入系统管理员的密码解锁!"));
    m_password->setFocus();
}

void LockScreenDialog::unlockClicked()
{
    Result<void> done = unlockSystem(m_data, signedInOperator(), m_number->currentText(), m_name->text(),
                                     m_password->text(), m_administrator->isChecked());
    // On a refused unlock the typed password is cleared, so the next attempt starts from an empty
    // box.
    if (!done) {
        m_password->clear();
        m_password->setFocus();
        return showError(done.error(), unlockTitle());
    }
    // LockState is set before unlocked is emitted, so receivers already see the system as
    // unlocked.
    loginState().LockState = QStringLiteral("OK");
    // Must be set before hiding so that closeEvent accepts from now on.
    m_unlocked = true;
    hide();
    emit unlocked();
}

void LockScreenDialog::closeEvent(QCloseEvent *event)
{
    // Until unlocked, a close from the window system is ignored; together with the empty reject()
    // this leaves the password as the only way out.
    if (m_unlocked) return event->accept();
    event->ignore();
}

void LockScreenDialog::mousePressEvent(QMouseEvent *event)
{
    // Stores the cursor's offset from the window's top left: window at (100,100) and press at
    // (130,120) give (30,20).
    if (event->button() == Qt::LeftButton) m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void LockScreenDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Moving to cursor minus offset keeps the grabbed point under the cursor: cursor at (200,150)
    // puts the window at (170,130).
    if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}

} // namespace foundation
