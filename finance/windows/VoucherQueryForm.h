#pragma once

#include "finance/logic/FinanceKinds.h"

#include <QDialog>

class DataGrid;
class QComboBox;
class QDateEdit;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class Tdata;

namespace finance {

class FinanceListModel;

// The read-only query of approved other income or expenses: 明细表 (the vouchers of a period and item) or
// 汇总表 (each item's total over all dates). The kind's descriptor gives captions, columns and texts.
class VoucherQueryForm : public QDialog {
    Q_OBJECT
  public:
    VoucherQueryForm(Tdata &data, const FinanceKindInfo &kind, QWidget *parent = nullptr);

    void reload();

  private:
    void switchList();
    bool detailShown() const;

    Tdata &m_data;
    const FinanceKindInfo &m_kind;
    FinanceListModel *m_vouchers;
    FinanceListModel *m_totals;
    DataGrid *m_voucherGrid;
    DataGrid *m_totalGrid;
    QStackedWidget *m_pages;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QComboBox *m_item;
    QRadioButton *m_detail;
    QRadioButton *m_summary;
    QToolButton *m_print;
    QToolButton *m_export;
};

} // namespace finance
