#pragma once

#include "foundation/logic/operators/OperatorContext.h"

#include <QDialog>

class QTableWidget;
class Tdata;

// The held-bill window "取单": the cashier's held bills (grid DBGridEh1, in the focus), "退出管理" (TBO6B) and
// "删除当前单据" (TBO19C, asks first). A double click or Enter on a row chooses its number and closes.
class Tfrm_get_dang : public QDialog {
    Q_OBJECT
  public:
    Tfrm_get_dang(Tdata &data, OperatorContext cashier, QWidget *parent = nullptr);
    // The number chosen, empty when the window closed without a choice.
    QString chosenNumber() const { return m_chosen; }

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void FormShow();
    void choose();
    void TBO19CClick(); // 删除当前单据

    Tdata &m_data;
    OperatorContext m_cashier;
    QString m_chosen;
    QTableWidget *m_grid;
};
