#pragma once

#include "finance/logic/FinanceKinds.h"
#include "finance/logic/FinanceQueries.h"

#include <QDialog>

class DataGrid;
class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class Tdata;

namespace finance {

class FinanceListModel;

// The register of one kind of money voucher (transfers, other income, other expenses): filters, the list with
// its footers and yellow approved rows, 新增/修改/删除/审核/(反审)/打印/导出/刷新. Each button reads the current
// row, calls one logic action and reloads.
class FinanceRegisterForm : public QDialog {
    Q_OBJECT
  public:
    FinanceRegisterForm(Tdata &data, const FinanceKindInfo &kind, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    FinanceListModel *model() const { return m_model; }
    void reload();

  protected:
    // Shows the entry window: new mode for an empty number, else edit mode on that voucher.
    virtual void runEntry(const QString &number) = 0;
    Tdata &m_data;
    const FinanceKindInfo &m_kind;

  private:
    QWidget *buildFilters();
    RegisterFilter filter() const;
    QString currentNumber() const;
    bool currentApproved() const;
    void setButtonsForCurrentRow();
    void newClick();
    void editClick();
    void deleteClick();
    void approveClick(bool forward);

    FinanceListModel *m_model;
    DataGrid *m_grid;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QComboBox *m_choice;
    QComboBox *m_state;
    QLineEdit *m_remark;
    QRadioButton *m_outgoing = nullptr;
    QRadioButton *m_incoming = nullptr;
    QLabel *m_choiceLabel;
    QToolButton *m_approve;
    QToolButton *m_reverse = nullptr;
    QAction *m_approveAction = nullptr;
    QAction *m_reverseAction = nullptr;
};

} // namespace finance
