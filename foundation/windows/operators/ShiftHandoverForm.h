#pragma once

#include <QDialog>

class DataGrid;
class QDateEdit;
class SqlListModel;
class Tdata;

namespace foundation {

// 前台POS交接班数据查询: the till's shift handovers of a date range, newest first.
// Form: Tfrm_jjb
class ShiftHandoverForm : public QDialog {
    Q_OBJECT
  public:
    explicit ShiftHandoverForm(Tdata &data, QWidget *parent = nullptr);

  private:
    void refreshClicked();

    Tdata &m_data;
    SqlListModel *m_model;
    DataGrid *m_grid;
    QDateEdit *m_from;
    QDateEdit *m_to;
};

} // namespace foundation
