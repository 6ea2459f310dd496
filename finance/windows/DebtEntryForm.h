#pragma once

#include "finance/logic/DebtEntry.h"
#include "finance/logic/SettlementSides.h"
#include "finance/windows/SettlementSideWords.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class Tdata;

namespace finance {

// 新增/修改->应收款单据 / 应付款单据: a receivable or payable row entered by hand, or a change of the row the register
// shows. The outstanding box is always amount − waived − settled.
class DebtEntryForm : public QDialog {
    Q_OBJECT
  public:
    DebtEntryForm(Tdata &data, const SettlementSideInfo &side, QWidget *parent = nullptr);

    // A change of a stored row (the register's current row); the amount stays locked for rows from documents.
    struct Shown {
        QString code, occurred, second, amount, owed, remark, document, party, waived, settled, order;
    };
    void showRow(const Shown &row);
    void recompute(bool fromAmount);
    void save(); // 保存 (SBO1BC)

  private:
    Tdata &m_data;
    const SettlementSideInfo &m_side;
    const SettlementSideWords &m_words;
    bool m_new = true;
    QString m_draft; // a new row's 处理单据, kept across its tries
    QLabel *m_code;
    QDateEdit *m_occurred, *m_second;
    QLineEdit *m_amount, *m_waived, *m_settled, *m_owed, *m_party, *m_document, *m_order, *m_remark;
};

} // namespace finance
