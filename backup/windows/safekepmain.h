/*
 * Declares a main window over an account set registry that lists the sets in a grid and opens a
 * Tfrm_safekeep copy window in backup or restore mode for the chosen one.
 */
#pragma once

#include "backup/logic/ProcessTermination.h"
#include "backup/windows/safekeep_frm.h"
#include "foundation/logic/accountsets/AccountSetRegistry.h"

#include <QWidget>

class QTableWidget;

// The backup program's main window (caption "Qorvel进销存数据备份"): the account sets, 备份, 还原, 关闭.
class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(AccountSetRegistry &registry,
                    backup::BackOfficeEnder endBackOffices = backup::endRunningBackOffices, QWidget *parent = nullptr);

    QList<TAccountSet> sets() const { return m_sets; }

  private:
    void RzBitBtn4Click(); // 备份
    void RzBitBtn3Click(); // 还原
    void openCopyWindow(Tfrm_safekeep::Mode mode);
    void FormCreate();

    // Held by reference, so the registry must outlive the window.
    AccountSetRegistry &m_registry;
    backup::BackOfficeEnder m_endBackOffices;
    QTableWidget *m_grid;
    QList<TAccountSet> m_sets;
};
