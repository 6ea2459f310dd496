#pragma once

#include "finance/logic/DebtQueries.h"
#include "finance/logic/SettlementSides.h"
#include "finance/windows/SettlementSideWords.h"

#include <QDialog>

class DataGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QToolButton;
class Tdata;

namespace finance {

class FinanceListModel;

// 销售收款管理 / 采购付款管理: the receipts or payments with their filters; 新增 opens the entry window, 审核
// approves (receipts: the selected rows or every unapproved one), 删除 deletes one; print and export.
class SettlementRegisterForm : public QDialog {
    Q_OBJECT
  public:
    // `manager`: the query view, without 新增, 删除 and 审核.
    SettlementRegisterForm(Tdata &data, const SettlementSideInfo &side, bool manager = false,
                           QWidget *parent = nullptr);

    // The filters an opener sets before the list is read: the document box and the dates.
    void setFilters(const QString &document, const QDate &from, const QDate &to);
    void refresh(); // SpeedButton2
    DataGrid *grid() const { return m_grid; }

    void approveSelected(); // N1: 审核当前选中记录
    void approveAll();      // N3: 审核全部未审核记录
    void approveCurrent();  // TBO17C without its menu: the current row
    void deleteCurrent();   // SpeedButton9

  private:
    QString numberAt(int row) const;
    void approve(const QStringList &numbers);
    void newEntry();

    Tdata &m_data;
    const SettlementSideInfo &m_side;
    const SettlementSideWords &m_words;
    FinanceListModel *m_model;
    DataGrid *m_grid;
    QDateEdit *m_from, *m_to;
    QLineEdit *m_party, *m_handler, *m_remark, *m_document, *m_code;
    QComboBox *m_state;
    QMenu *m_approveMenu = nullptr;
};

} // namespace finance
