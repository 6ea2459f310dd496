#pragma once

#include "inventory/logic/StockAlerts.h"

#include <QDialog>

class DataGrid;
class QComboBox;
class QStandardItemModel;
class Tdata;

namespace inventory {

// 库存报警管理: the products whose whole stock (all locations or the chosen one) lies below their lower
// limit, rebuilt on showing, on 刷新, on a change of location and before printing (which prints the rows of that
// rebuild); every row is painted yellow with red text. Sort, print, export.
// Form: Tfrm_kcbj
class StockAlertForm : public QDialog {
    Q_OBJECT
  public:
    explicit StockAlertForm(Tdata &data, QWidget *parent = nullptr);
    void refreshClicked(); // 刷新
    void printClicked();   // 打印
    void exportClicked();  // 导出
    DataGrid *grid() const { return m_grid; }

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    bool rebuild(); // false after the error was shown
    Tdata &m_data;
    QComboBox *m_locationBox;
    DataGrid *m_grid;
    QStandardItemModel *m_model;
    QList<StockAlertRow> m_rows; // the last rebuild's rows, as shown
    bool m_shown = false;
};

// 生产日期过期警示: the products past their shelf life on the clock's today; 刷新, sort, export.
// Form: Tfrm_bsqshow
class ExpiryAlertForm : public QDialog {
    Q_OBJECT
  public:
    explicit ExpiryAlertForm(Tdata &data, QWidget *parent = nullptr);
    void refreshClicked();
    DataGrid *grid() const { return m_grid; }

  private:
    Tdata &m_data;
    DataGrid *m_grid;
    QStandardItemModel *m_model;
};

} // namespace inventory
