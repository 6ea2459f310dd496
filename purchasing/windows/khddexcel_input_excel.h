#pragma once

#include <QDialog>
#include <QPointer>

class DataGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class SqlListModel;
class Tdata;
class Tfrm_input_modi;

// 导入进货订单: the purchase orders neither approved nor finished, their lines, the detail print, and
// "<导入进货", which makes the chosen order a new unsaved receipt in the receipt window.
class Tfrm_khddexcel_input_excel : public QDialog {
    Q_OBJECT
  public:
    // `receipt`: the receipt window the import writes into (nullptr when none is open: nothing is imported).
    Tfrm_khddexcel_input_excel(Tdata &data, Tfrm_input_modi *receipt, QWidget *parent = nullptr);

    // 执行查询 (also "$" in 供商名称): the open orders of the filters.
    void BitBtn1Click();
    // The receipt window that is open, if any.
    static Tfrm_input_modi *openReceiptWindow();

  private:
    void showLines();
    void importCurrent(); // "<导入进货"
    void printCurrent();  // 明细打印
    void pickSupplier();  // 查找客户
    QString currentOrder() const;

    Tdata &m_data;
    QPointer<Tfrm_input_modi> m_receipt;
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
