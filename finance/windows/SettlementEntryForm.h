#pragma once

#include "finance/logic/SettlementPlan.h"
#include "finance/logic/SettlementSides.h"
#include "finance/windows/SettlementSideWords.h"

#include <QDialog>

class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QValidator;
class QWidget;
class Tdata;

namespace finance {

class DebtListModel;

// 销售收款操作 / 采购付款操作: a party's open rows; a double click opens the settlement panel on one row, and
// 确定收银 / 确定付款 settles it (the receipt side may pay from a member card). Closes itself once the party has
// no open row left.
class SettlementEntryForm : public QDialog {
    Q_OBJECT
  public:
    SettlementEntryForm(Tdata &data, const SettlementSideInfo &side, QWidget *parent = nullptr);

    void setParty(const QString &party);
    // LoadCustomerDebts / LoadSupplierDebts: lists the open rows of the party in Edit4.
    void LoadDebts(bool sayWhenNone = true);
    void openPanel(); // DBGrid1DblClick
    void allocate();  // Button1Click: AllocateReceipt / AllocatePayment
    DataGrid *grid() const { return m_grid; }

  private:
    void lookUpMember(); // Edit5Change

    Tdata &m_data;
    const SettlementSideInfo &m_side;
    const SettlementSideWords &m_words;
    QList<DebtRow> m_rows;
    DebtListModel *m_list;
    DataGrid *m_grid;
    QLineEdit *m_party, *m_handler, *m_remark, *m_invoice, *m_amount;
    QDateEdit *m_date;
    QComboBox *m_method, *m_account;
    QWidget *m_panel;
    QLabel *m_due, *m_waived, *m_settled, *m_occurred, *m_rest, *m_credit;
    QValidator *m_unsignedAmount, *m_signedAmount; // the amount box's keys: the second keeps a rest owed's minus
    QString m_document, m_code;                    // the row the panel settles
    QString m_restOwed;                            // its rest owed, unrounded by the shown mask
    QCheckBox *m_byCard = nullptr;
    QLineEdit *m_card = nullptr, *m_holder = nullptr, *m_balance = nullptr, *m_phone = nullptr;
};

} // namespace finance
