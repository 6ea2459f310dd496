#pragma once

#include <QDialog>

class DataGrid;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class SqlListModel;
class Tdata;
class Tfrm_input_modi;

// 盘点机数据导入: reads a collector's text file into input_pdj_tab, then feeds its rows into the receipt's lines.
class Tinput_pdj_frm : public QDialog {
    Q_OBJECT
  public:
    Tinput_pdj_frm(Tdata &data, Tfrm_input_modi &receipt, QWidget *parent = nullptr);

    void chooseFile(); // 选择文件...
    void readFile();   // 读取数据
    void importRows(); // 导入数据
    void setFile(const QString &path);

  private:
    void reloadRows();
    void columnChanged(QComboBox *changed, int &remembered);

    Tdata &m_data;
    Tfrm_input_modi &m_receipt;
    QLineEdit *m_file;
    QComboBox *m_separator;
    QComboBox *m_barcodeColumn;
    QComboBox *m_quantityColumn;
    QButtonGroup *m_mode;
    DataGrid *m_rows;
    SqlListModel *m_rowModel;
    QLabel *m_count;
    int m_barcodeIndex = 0;
    int m_quantityIndex = 1;
};
