#pragma once

#include "backup/logic/ProcessTermination.h"
#include "backup/logic/SetCopy.h"
#include "foundation/logic/Result.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace backup {

// The backup window (caption "数据库备份") or restore window ("数据库还原") of one account set.
// Form: Tfrm_safekeep
class BackupRestoreDialog : public QDialog {
    Q_OBJECT
  public:
    enum class Mode { Backup, Restore };
    // `kept`: the program folder and every registered set's folder, which a backup never writes into.
    BackupRestoreDialog(Mode mode, QString setFolder, backup::ProtectedFolders kept,
                        backup::BackOfficeEnder endBackOffices, QWidget *parent = nullptr);

    const QString BackupSetFolder; // the set's folder while the window is open

  private:
    void browseClicked();  // 浏览...
    void backupClicked();  // 备份
    void restoreClicked(); // 还原
    void showClock();
    void showFailure(const AppError &error);

    Mode m_mode;
    backup::ProtectedFolders m_kept;
    backup::BackOfficeEnder m_endBackOffices;
    QLabel *m_clock;
    QLineEdit *m_path;
    QTimer *m_clockTimer;
};

} // namespace backup
