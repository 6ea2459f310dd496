#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class Tdata;

namespace finance {

// 新增存取款: the entry window of one bank transfer, new (empty number) or an edit of an unapproved one.
// Form: Tfrm_bank_add
class BankTransferEntryForm : public QDialog {
    Q_OBJECT
  public:
    BankTransferEntryForm(Tdata &data, const QString &number, QWidget *parent = nullptr);

  private:
    void fillLists();
    void loadStored();
    void listChanged();
    void addToLists(int page);
    void saveClicked();

    Tdata &m_data;
    QString m_number; // empty in new mode
    QString m_draft;  // a new transfer's number, kept across its tries
    QDateEdit *m_date;
    QLineEdit *m_amount;
    QComboBox *m_from;
    QComboBox *m_to;
    QLineEdit *m_reference;
    QComboBox *m_handler;
    QLineEdit *m_remark;
    bool m_filling = false;
};

} // namespace finance
