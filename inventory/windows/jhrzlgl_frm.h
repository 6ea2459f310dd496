#pragma once

#include "foundation/windows/lists/ListEditor.h"

// 借货人资料管理: the borrowers of lent goods, kept by code; the list editor with 开始, 完成, 删除, 保存 and 关闭
// under the boxes beside the list.
class Tfrm_jhrzlgl : public ListEditor {
    Q_OBJECT
  public:
    explicit Tfrm_jhrzlgl(Tdata &data, QWidget *parent = nullptr);
    void BitBtn1Click() { newEntry(); }
    void BitBtn4Click() { saveEntry(); }

  protected:
    void newEntry() override;    // 开始
    void cancelEntry() override; // 完成
    void saveEntry() override;   // 保存
    void deleteEntry() override; // 删除
    void refreshList() override;
};
