#pragma once

#include <QDialog>

class DataGrid;
class QLineEdit;
class QPushButton;
class SqlListModel;
class Tdata;

// 借货人资料管理: the borrowers of lent goods, kept by code.
class Tfrm_jhrzlgl : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrm_jhrzlgl(Tdata &data, QWidget *parent = nullptr);
    void BitBtn1Click(); // 开始
    void BitBtn2Click(); // 完成
    void BitBtn3Click(); // 删除
    void BitBtn4Click(); // 保存
    DataGrid *grid() const { return m_grid; }

  private:
    void reload();
    void setBoxesEnabled(bool enabled);
    void showRow(int row);

    Tdata &m_data;
    QLineEdit *m_code, *m_name, *m_address, *m_phone; // Edit1 Edit2 Edit3 Edit4
    QPushButton *m_save;                              // BitBtn4
    DataGrid *m_grid;                                 // DBGrid1
    SqlListModel *m_model;
};
