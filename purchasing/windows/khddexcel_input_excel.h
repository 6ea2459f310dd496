#pragma once

#include <QDialog>

class DataGrid;
class QComboBox;
class QDateEdit;
class QLineEdit;
class SqlListModel;
class Tdata;

// 导入进货订单: the purchase orders neither approved nor finished; "<导入进货" hands the chosen one back.
class Tfrm_khddexcel_input_excel : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrm_khddexcel_input_excel(Tdata &data, QWidget *parent = nullptr);

    // 执行查询: the open orders of the filters.
    void BitBtn1Click();
    // The number of the order chosen by "<导入进货" (the dialog then closes accepted).
    QString chosenOrder() const { return m_chosen; }

  private:
    void showLines();
    void importCurrent();

    Tdata &m_data;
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
    QString m_chosen;
};
