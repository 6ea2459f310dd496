#pragma once

#include "finance/logic/SettlementSides.h"
#include "finance/windows/SettlementSideWords.h"

#include <QDialog>

class DataGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class Tdata;

namespace finance {

class DebtListModel;

// 销售应收款管理 / 采购应付款管理: the receivable or payable rows with their filters; rows entered by hand, changed or
// deleted while open; a double click settles the row (receipt or payment windows); its goods lines; print, export.
class DebtRegisterForm : public QDialog {
    Q_OBJECT
  public:
    // `manager`: the query view, without 新增, 修改 and 删除.
    DebtRegisterForm(Tdata &data, const SettlementSideInfo &side, bool manager = false, QWidget *parent = nullptr);

    void refresh();   // SpeedButton2
    void newRow();    // SpeedButton7
    void changeRow(); // SpeedButton6
    void deleteRow(); // SpeedButton9
    void settleRow(); // DBGrid1DblClick, pop-up 收款 / 付款
    void showLines(); // 查看明细...
    DataGrid *grid() const { return m_grid; }
    QDateEdit *fromBox() const { return m_from; }
    QDateEdit *toBox() const { return m_to; }

  private:
    QString text(int row, QStringView column) const;
    void shapeColumns(); // the grid's order and shown columns over the list's

    Tdata &m_data;
    const SettlementSideInfo &m_side;
    const SettlementSideWords &m_words;
    DebtListModel *m_model;
    DataGrid *m_grid;
    QDateEdit *m_from, *m_to;
    QLineEdit *m_order, *m_document, *m_party, *m_code;
    QComboBox *m_state;
};

} // namespace finance
