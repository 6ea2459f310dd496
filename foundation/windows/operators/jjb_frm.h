#pragma once

#include <QDialog>

class DataGrid;
class QDateEdit;
class SqlListModel;
class Tdata;

// 前台POS交接班数据查询: the till's shift handovers of a date range, newest first.
class Tfrm_jjb : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrm_jjb(Tdata &data, QWidget *parent = nullptr);

  private:
    void refreshClick();

    Tdata &m_data;
    SqlListModel *m_model;
    DataGrid *m_grid;
    QDateEdit *m_from;
    QDateEdit *m_to;
};
