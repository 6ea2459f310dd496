#pragma once

#include "finance/logic/FinanceKinds.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class Tdata;

namespace finance {

// The entry window of other income or other expenses: a new voucher (empty number) or an edit of an
// unapproved one. The kind's descriptor gives its caption, labels, item list and texts.
class VoucherEntryForm : public QDialog {
    Q_OBJECT
  public:
    VoucherEntryForm(Tdata &data, const FinanceKindInfo &kind, const QString &number, QWidget *parent = nullptr);

  private:
    QList<QComboBox *> lists() const;
    void fillLists();
    void loadStored();
    void listChanged();
    void addToLists(int page);
    void pickParty(bool supplier);
    void saveClick();

    Tdata &m_data;
    const FinanceKindInfo &m_kind;
    QString m_number;
    QString m_draft; // a new voucher's number, kept across its tries
    QDateEdit *m_date;
    QLineEdit *m_amount;
    QComboBox *m_item;
    QComboBox *m_method;
    QLineEdit *m_reference;
    QComboBox *m_handler;
    QLineEdit *m_remark;
    QComboBox *m_account;
    QLineEdit *m_customer;
    bool m_filling = false;
};

} // namespace finance
