#pragma once

#include "foundation/windows/lists/ListEditor.h"

namespace masterdata {

class PointsGiftListModel;

// The gift list (caption "积分设置"): the gifts that points can buy. It has no entry boxes: a gift is entered
// in the gift editor dialog (PointsGiftDialog).
// Form: Tfrm_jf_set
class PointsGiftListForm : public ListEditor {
    Q_OBJECT
  public:
    explicit PointsGiftListForm(Tdata &data, QWidget *parent = nullptr);

    PointsGiftListModel *gifts() const;

  protected:
    void newEntry() override;    // 新增
    void changeEntry() override; // 修改, also a double click
    void deleteEntry() override; // 删除
    void refreshList() override; // 刷新
};

} // namespace masterdata
