#pragma once

#include "finance/logic/SettlementSides.h"
#include "finance/windows/SettlementSideWords.h"

#include <QDialog>

class DataGrid;
class SqlListModel;
class Tdata;

namespace finance {

// 客户应收款汇总 / 供应商应付款汇总: one line per party with the sums over every receivable or payable row; leads
// on to the register.
class DebtBalanceForm : public QDialog {
    Q_OBJECT
  public:
    DebtBalanceForm(Tdata &data, const SettlementSideInfo &side, QWidget *parent = nullptr);
    void refresh(); // SBO2BC
    DataGrid *grid() const { return m_grid; }

  private:
    Tdata &m_data;
    const SettlementSideInfo &m_side;
    const SettlementSideWords &m_words;
    SqlListModel *m_model;
    DataGrid *m_grid;
};

} // namespace finance
