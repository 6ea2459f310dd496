#pragma once

#include "foundation/logic/accountsets/AccountSetRegistry.h"
#include "foundation/windows/accountsets/AccountSetEditDialog.h"

#include <QWidget>

class QTableWidget;
class Tdata;

namespace foundation {

// The account-set chooser (caption "选择账套"), the first window of the back office and the till.
// Form: Tztao_frm
class AccountSetPicker : public QWidget {
    Q_OBJECT
  public:
    AccountSetPicker(AccountSetRegistry &registry, Tdata &data, AccountSetEditDialog::Options editorOptions = {},
                     QWidget *parent = nullptr);

    void reload();
    QList<TAccountSet> sets() const { return m_sets; }
    void selectCode(const QString &code);

  signals:
    // The set's data module is open and the chooser hidden.
    void accountSetOpened();
    // The set could not be opened ("数据库出错!" was shown); the chooser stays visible.
    void accountSetFailed();

  private:
    void addClicked();     // 新增
    void changeClicked();  // 修改
    void deleteClicked();  // 删除
    void openSetClicked(); // 确定 and a double-click
    const TAccountSet *currentSet() const;

    AccountSetRegistry &m_registry;
    Tdata &m_data;
    AccountSetEditDialog::Options m_editorOptions;
    QTableWidget *m_grid;
    QList<TAccountSet> m_sets;
};

} // namespace foundation
