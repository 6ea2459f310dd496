#pragma once

#include "foundation/logic/accountsets/AccountSetRegistry.h"
#include "foundation/windows/accountsets/add_frm.h"

#include <QWidget>

class QTableWidget;
class Tdata;

// The account-set chooser (caption "选择账套"), the first window of the back office and the till.
class Tztao_frm : public QWidget {
    Q_OBJECT
  public:
    Tztao_frm(AccountSetRegistry &registry, Tdata &data, Tadd_frm::Options editorOptions = {},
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
    void RzBitBtn1Click();    // 新增
    void RzBitBtn2Click();    // 修改
    void RzBitBtn3Click();    // 删除
    void DBGridEh1DblClick(); // 确定 and a double-click
    const TAccountSet *currentSet() const;

    AccountSetRegistry &m_registry;
    Tdata &m_data;
    Tadd_frm::Options m_editorOptions;
    QTableWidget *m_grid;
    QList<TAccountSet> m_sets;
};
