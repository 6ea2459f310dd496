#pragma once

#include <QDialog>

class DataGrid;
class SqlListModel;
class Tdata;

namespace sales {

// 客户商品历史出货价格: what the customer paid for one product on earlier sales; sortable, exportable.
// Form: Tfrm_history_khsj
class CustomerPriceHistoryForm : public QDialog {
    Q_OBJECT
  public:
    CustomerPriceHistoryForm(Tdata &data, SqlListModel *rows, QWidget *parent = nullptr);

    // Opens the window on the customer's sales of the product, or says "当前商品没有历史售价" when there are none.
    static void showFor(Tdata &data, const QString &customerName, const QString &productCode, QWidget *parent);

  private:
    Tdata &m_data;
    DataGrid *m_grid;
};

} // namespace sales
