#pragma once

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

// 银行现金流查询: the effective journal rows of one account or all over a period, newest written first
// (明细账), or every account's opening amount and balance (余额账). Reads only.
// Form: Tfrm_bank_xjl
class BankCashFlowForm : public QDialog {
    Q_OBJECT
  public:
    explicit BankCashFlowForm(Tdata &data, QWidget *parent = nullptr);

    void reload();

  private:
    bool detailShown() const;

    Tdata &m_data;
    FinanceListModel *m_journal;
    FinanceListModel *m_balances;
    DataGrid *m_journalGrid;
    DataGrid *m_balanceGrid;
    QStackedWidget *m_pages;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QComboBox *m_account;
    QRadioButton *m_detail;
    QRadioButton *m_summary;
    QToolButton *m_print;
    QToolButton *m_export;
};

} // namespace finance
