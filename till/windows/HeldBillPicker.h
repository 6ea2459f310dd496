#pragma once

#include "foundation/logic/operators/OperatorContext.h"

#include <QDialog>

class QTableWidget;
class Tdata;

namespace till {

// The held-bill window "取单": the cashier's held bills (grid DBGridEh1, in the focus), "退出管理" (TBO6B) and
// "删除当前单据" (TBO19C, asks first). A double click or Enter on a row chooses its number and closes.
// Form: Tfrm_get_dang
class HeldBillPicker : public QDialog {
    Q_OBJECT
  public:
    HeldBillPicker(Tdata &data, OperatorContext cashier, QWidget *parent = nullptr);
    // The number chosen, empty when the window closed without a choice.
    QString chosenNumber() const { return m_chosen; }
    // Reads the held bills into the list; false when they cannot be read (said, and the list stays). The window is
    // shown only with its list read.
    bool loadBills();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void choose();
    void deleteClicked(); // 删除当前单据

    Tdata &m_data;
    OperatorContext m_cashier;
    QString m_chosen;
    QTableWidget *m_grid;
};

} // namespace till
