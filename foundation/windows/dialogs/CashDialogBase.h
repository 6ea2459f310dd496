#pragma once

#include <QDialog>

class QGridLayout;
class QLabel;
class QLineEdit;

// What the two cash dialogs (收银对话框) of the sales window and of the till share: the amount due (Edit1), the
// received box (Edit2: digits and one "."), the change (Label4), the hidden receiving account (ComboBox1), the
// black face, the customer display (amount due at show, "2"; the received text at each edit, "3") and Esc.
class CashDialogBase : public QDialog {
    Q_OBJECT
  public:
    explicit CashDialogBase(QWidget *parent = nullptr);

    QString dueText() const;
    QString receivedText() const;
    QString changeText() const;
    QString accountText() const;

  protected:
    // Sends a value and a lamp to the customer display, as the dialog's program drives it.
    virtual void showOnDisplay(const QString &value, const QString &indicator) = 0;
    // The panel that holds the dialog's controls and their white texts: a subclass lays its controls out on it.
    QWidget *face() const;
    // The rows "应收金额：", "收    款：", "找    零：".
    QGridLayout *figuresLayout();
    void setDue(const QString &due);
    void setAccount(const QString &account);
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    QLabel *m_due;
    QLineEdit *m_received;
    QLabel *m_change;
    QLineEdit *m_account;

  private:
    void receivedEdited(); // Edit2Change

    QWidget *m_face;
};
