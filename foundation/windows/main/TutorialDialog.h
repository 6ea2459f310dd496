#pragma once

#include "foundation/logic/desktop/TutorialFiles.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;
class TutorialDownload;

namespace foundation {

// The tutorial window: downloads the two tutorials, unpacks them into the program folder and hands them to
// the desktop to open. Nothing downloaded is ever run.
// Form: Tjc_login_frm
class TutorialDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TutorialDialog(QWidget *parent = nullptr);

    void RefreshTutorialButtons();

  private:
    void startDownload(Tutorial which);
    bool FetchTutorialAddress();
    void downloadTutorial();
    void transferFinished(bool ok);
    void setBusy(bool busy);
    void stopDownload();
    void RunTutorialDemo(bool overall);
    void openWebDisk(Tutorial which);
    void resetCaptions();
    void downloadFailed();

    QString m_folder;
    QPushButton *m_close, *m_downloadStockIn, *m_openStockIn, *m_downloadOverall, *m_openOverall, *m_stop;
    QCheckBox *m_showAtStart;
    QLineEdit *m_address;
    QTimer *m_refresh;
    TutorialDownload *m_download;
    enum class Stage { Idle, Address, Tutorial };
    Stage m_stage = Stage::Idle;
    Tutorial m_loading = Tutorial::StockIn;
    bool m_busy = false;
    bool m_stopping = false;
};

} // namespace foundation
