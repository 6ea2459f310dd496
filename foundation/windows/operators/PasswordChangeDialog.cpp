/*
 * The logged-in operator changes his own password in this dialog. Name and number are shown
 * read-only from the login record, and the three masked boxes plus the empty-password tick go to
 * changeOwnPassword on 确定. A failure clears the new and confirm boxes and moves focus. A success
 * informs and closes. 取消 and Escape go through reject, which logs the cancellation first.
 */
#include "foundation/windows/operators/PasswordChangeDialog.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/operators/PasswordChange.h"
#include "foundation/windows/dialogs/EnterMovesOn.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace foundation {

namespace {
// Builds a bare line edit with the given object name; masked ones hide their text as typed.
QLineEdit *makeEdit(const char *name, bool masked)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    if (masked) edit->setEchoMode(QLineEdit::Password);
    return edit;
}
} // namespace

PasswordChangeDialog::PasswordChangeDialog(Tdata &data, QWidget *parent) : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("frm_modify_password"));
    setWindowTitle(QStringLiteral("密码修改"));
    m_userName = makeEdit("Edit1", false);
    m_userName->setReadOnly(true);
    m_userName->setText(loginState().UserName);
    m_number = makeEdit("Edit2", false);
    m_number->setReadOnly(true);
    m_number->setText(loginState().UserOrd);
    m_old = makeEdit("Edit3", true);
    m_new = makeEdit("Edit4", true);
    m_confirm = makeEdit("Edit5", true);
    m_empty = new QCheckBox(QStringLiteral("使用空密码"));
    m_empty->setObjectName(QStringLiteral("CheckBox1"));
    auto *ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    cancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户名:"), m_userName);
    form->addRow(QStringLiteral("工  号:"), m_number);
    form->addRow(QStringLiteral("旧密码:"), m_old);
    form->addRow(QStringLiteral("新密码:"), m_new);
    form->addRow(QStringLiteral("确认密码:"), m_confirm);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_empty);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &PasswordChangeDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &PasswordChangeDialog::reject);
    // With an empty password chosen, the new and confirm boxes are disabled, but their text is
    // still put into the request beside the flag.
    connect(m_empty, &QCheckBox::toggled, this, [this](bool on) {
        m_new->setEnabled(!on);
        m_confirm->setEnabled(!on);
    });
    enterMovesOn({m_old, m_new, m_confirm}, ok);
    m_old->setFocus();
}

void PasswordChangeDialog::okClicked()
{
    const PasswordChangeRequest request{m_number->text(), m_old->text(), m_new->text(), m_confirm->text(),
                                        m_empty->isChecked()};
    Result<void> done = changeOwnPassword(m_data, signedInOperator(), request);
    if (!done) {
        if (done.error().kind == ErrorKind::Refused) { // the old password is wrong
            m_old->clear();
            m_old->setFocus();
        } else {
            // Other errors keep the old password and send the operator back to the new one.
            m_new->setFocus();
        }
        // Both new boxes are emptied on any failure, so a retry types them again together.
        m_new->clear();
        m_confirm->clear();
        return showError(done.error());
    }
    prompts().information(promptTitle(), QStringLiteral("密码修改成功！"));
    accept();
}

void PasswordChangeDialog::reject()
{
    // A failed log write is shown but does not keep the dialog open; the base reject still runs.
    if (Result<void> logged = logPasswordChangeCancelled(m_data, signedInOperator(), m_number->text()); !logged)
        showError(logged.error());
    QDialog::reject();
}

} // namespace foundation
