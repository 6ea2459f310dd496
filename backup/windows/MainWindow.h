#pragma once

#include "backup/logic/ProcessTermination.h"
#include "backup/windows/BackupRestoreDialog.h"
#include "foundation/logic/accountsets/AccountSetRegistry.h"

#include <QWidget>

class QTableWidget;

namespace backup {

// The backup program's main window (caption "Qorvel进销存数据备份"): the account sets, 备份, 还原, 关闭.
// Form: TForm1
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(AccountSetRegistry &registry,
                        backup::BackOfficeEnder endBackOffices = backup::endRunningBackOffices,
                        QWidget *parent = nullptr);

    QList<TAccountSet> sets() const { return m_sets; }

  private:
    void backupClicked();  // 备份
    void restoreClicked(); // 还原
    void openCopyWindow(BackupRestoreDialog::Mode mode);
    void listSets();

    AccountSetRegistry &m_registry;
    backup::BackOfficeEnder m_endBackOffices;
    QTableWidget *m_grid;
    QList<TAccountSet> m_sets;
};

} // namespace backup
