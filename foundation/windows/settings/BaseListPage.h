#pragma once

#include "foundation/logic/settings/BaseLists.h"
#include "foundation/windows/lists/ListEditor.h"

// One list page of the base-settings window: the list, 增加/修改/删除 and an entry panel beside it with
// 保存/取消. Each page keeps its own entry mode, so a save acts only on the page it was started on.
class BaseListPage : public ListEditor {
    Q_OBJECT
  public:
    enum class Mode { None, Adding, Changing };

    BaseListPage(Tdata &data, BaseListKind kind, QWidget *parent = nullptr);

    BaseListKind kind() const { return m_kind; }
    Mode mode() const { return m_mode; }
    void reload();

  public slots:
    void reject() override; // a page closes the window it stands in

  protected:
    void newEntry() override;       // 增加
    void changeEntry() override;    // 修改, also a double click
    void saveEntry() override;      // 保存
    void cancelEntry() override;    // 取消
    void deleteEntry() override;    // 删除
    void rowChosen(int) override {} // the panel is filled by 增加 and 修改 only

  private:
    void closeEntry();

    BaseListKind m_kind;
    Mode m_mode = Mode::None;
};
