// Hand-built: gifts are entered in the gift editor dialog (Tfrm_jf_add), not in boxes over the list.
#pragma once

#include <QDialog>

class DataGrid;
class Tdata;

namespace masterdata {

class PointsGiftListModel;

// The gift list (caption "积分设置"): the gifts that points can buy.
class Tfrm_jf_set : public QDialog {
    Q_OBJECT
  public:
    explicit Tfrm_jf_set(Tdata &data, QWidget *parent = nullptr);

    PointsGiftListModel *gifts() const { return m_gifts; }

  private:
    void ToolButton2Click(); // 新增
    void ToolButton3Click(); // 修改, also a double click
    void ToolButton4Click(); // 删除
    void ToolButton5Click(); // 刷新

    Tdata &m_data;
    PointsGiftListModel *m_gifts;
    DataGrid *m_grid;
};

} // namespace masterdata
