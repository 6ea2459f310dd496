/*
 * Provides the shared body of a frameless cash dialog: the due label, the received box, the change
 * label and a hidden account box. All are created here but placed by a subclass on face() through
 * figuresLayout(). Typing into the received box recomputes the change from the received and due
 * texts and sends the received text to the customer display with lamp "3". Showing the dialog
 * sends the due text as it stands with lamp "2", so setDue belongs before the dialog is shown.
 */
#include "foundation/windows/dialogs/CashDialogBase.h"

#include "foundation/logic/devices/ReceiptTail.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CashDialogBase::CashDialogBase(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm_xjshouk"));
    setWindowTitle(QStringLiteral("收银对话框"));
    setAttribute(Qt::WA_StyledBackground);
    // The selector names only this object, so child widgets and the boxes parented to it do not
    // inherit the black border.
    setStyleSheet(QStringLiteral("#frm_xjshouk { background: black; border: 2px solid #808080; }"));
    // the white texts live on the face, not on the dialog, so the message boxes it opens keep their own look
    m_face = new QWidget(this);
    m_face->setObjectName(QStringLiteral("cashFace"));
    m_face->setStyleSheet(
        QStringLiteral("QLabel, QCheckBox { color: white; font-size: 16px; }"
                       "QLabel#Edit1, QLabel#Label4, QLineEdit#Edit2 { font-size: 36px; font-weight: bold; }"
                       "QLabel#Edit1, QLabel#Label4 { color: #ffff66; }"
                       "QLineEdit#Edit2 { background: black; color: white; border: 1px solid #808080; }"
                       "QLineEdit:disabled { background: #c0c0c0; color: #303030; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_face);
    m_due = new QLabel(QStringLiteral("0"));
    m_due->setObjectName(QStringLiteral("Edit1"));
    m_received = new QLineEdit(QStringLiteral("0"));
    m_received->setObjectName(QStringLiteral("Edit2"));
    // digits and one "."; backspace, delete and Enter pass as the box handles them
    m_received->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), this));
    m_change = new QLabel(QStringLiteral("0"));
    m_change->setObjectName(QStringLiteral("Label4"));
    m_account = new QLineEdit;
    m_account->setObjectName(QStringLiteral("ComboBox1"));
    m_account->hide();
    connect(m_received, &QLineEdit::textChanged, this, &CashDialogBase::receivedEdited);
}

QWidget *CashDialogBase::face() const
{
    return m_face;
}

QString CashDialogBase::dueText() const
{
    return m_due->text();
}
QString CashDialogBase::receivedText() const
{
    return m_received->text();
}
QString CashDialogBase::changeText() const
{
    return m_change->text();
}
QString CashDialogBase::accountText() const
{
    return m_account->text();
}

QGridLayout *CashDialogBase::figuresLayout()
{
    auto *figures = new QGridLayout;
    figures->addWidget(new QLabel(QStringLiteral("应收金额：")), 0, 0);
    figures->addWidget(m_due, 0, 1);
    figures->addWidget(new QLabel(QStringLiteral("收    款：")), 1, 0);
    figures->addWidget(m_received, 1, 1);
    figures->addWidget(new QLabel(QStringLiteral("找    零：")), 2, 0);
    figures->addWidget(m_change, 2, 1);
    figures->setColumnStretch(1, 1);
    return figures;
}

void CashDialogBase::setDue(const QString &due)
{
    // The due text is stored trimmed because receivedEdited passes this label's text on as the
    // amount due.
    m_due->setText(due.trimmed());
    // the change follows the received box once the cashier types into it; until then it shows "0"
    m_change->setText(QStringLiteral("0"));
}

void CashDialogBase::setAccount(const QString &account)
{
    m_account->setText(account);
}

void CashDialogBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus plus full selection lets the first keystroke replace the "0" already in the received
    // box.
    m_received->setFocus();
    m_received->selectAll();
    showOnDisplay(m_due->text(), QStringLiteral("2"));
}

void CashDialogBase::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) return reject();
    // Skipping QDialog's handler keeps Enter from clicking a default button or closing the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return; // Enter belongs to the box
    QDialog::keyPressEvent(event);
}

void CashDialogBase::receivedEdited()
{
    // This runs on every text change, including ones made in code, so the change label and the
    // display track the box.
    m_change->setText(cashChangeText(m_received->text(), m_due->text()));
    showOnDisplay(m_received->text(), QStringLiteral("3"));
}
