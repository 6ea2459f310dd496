#pragma once

#include <QDialog>

class DataGrid;
class QDateEdit;
class QLineEdit;
class Tdata;

namespace masterdata {

class PointsHistoryModel;

// The points history (caption "积分明细"): every redemption and adjustment, searchable by date and member.
class Tfrm_jf_mx_loc : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrm_jf_mx_loc(Tdata &data, QWidget *parent = nullptr);

    PointsHistoryModel *history() const { return m_history; }

  private:
    void ToolButton2Click(); // 刷新
    void BitBtn1Click();     // 查 询

    Tdata &m_data;
    PointsHistoryModel *m_history;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QLineEdit *m_filter;
    DataGrid *m_grid;
};

} // namespace masterdata
