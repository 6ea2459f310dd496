#pragma once

#include <QDialog>
#include <QPointer>

class DataGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class SqlListModel;
class Tdata;

namespace purchasing {

class PurchaseReceiptForm;

// 导入进货订单: the purchase orders neither approved nor finished, their lines, the detail print, and
// "<导入进货", which makes the chosen order a new unsaved receipt in the receipt window.
// Form: Tfrm_khddexcel_input_excel
class OpenOrderImportForm : public QDialog {
    Q_OBJECT
  public:
    // `receipt`: the receipt window the import writes into (nullptr when none is open: nothing is imported).
    OpenOrderImportForm(Tdata &data, PurchaseReceiptForm *receipt, QWidget *parent = nullptr);

    // 执行查询 (also "$" in 供商名称): the open orders of the filters.
    void queryClicked();
    // The receipt window that is open, if any.
    static PurchaseReceiptForm *openReceiptWindow();

  private:
    void showLines();
    void importCurrent(); // "<导入进货"
    void printCurrent();  // 明细打印
    void pickSupplier();  // 查找客户
    QString currentOrder() const;

    Tdata &m_data;
    QPointer<PurchaseReceiptForm> m_receipt;
    QLineEdit *m_number;
    QLineEdit *m_note;
    QLineEdit *m_partyName;
    QLineEdit *m_partyCode;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QComboBox *m_sort;
    DataGrid *m_orders;
    DataGrid *m_lines;
    SqlListModel *m_orderModel;
    SqlListModel *m_lineModel;
};

} // namespace purchasing
