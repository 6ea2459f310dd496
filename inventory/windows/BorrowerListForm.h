#pragma once

#include "foundation/windows/lists/ListEditor.h"

namespace inventory {

// 借货人资料管理: the borrowers of lent goods, kept by code; the list editor with 开始, 完成, 删除, 保存 and 关闭
// under the boxes beside the list.
// Form: Tfrm_jhrzlgl
class BorrowerListForm : public ListEditor {
    Q_OBJECT
  public:
    explicit BorrowerListForm(Tdata &data, QWidget *parent = nullptr);

  protected:
    void newEntry() override;    // 开始
    void cancelEntry() override; // 完成
    void saveEntry() override;   // 保存
    void deleteEntry() override; // 删除
    void refreshList() override;
};

} // namespace inventory
