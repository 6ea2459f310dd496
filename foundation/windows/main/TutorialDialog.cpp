/*
 * Drives the tutorial window. A download first fetches an index archive from the configured prefix
 * and unpacks it to learn the tutorial address, which is kept in a hidden line edit. Later
 * downloads skip that step while the address is set. The chosen tutorial archive is then fetched
 * and unpacked into its folder. Transfers run through TutorialDownload; its finished signal
 * re-enters transferFinished, and m_stage tells which step ended. A 500 ms timer keeps the
 * download and open buttons in line with what is installed, except while busy.
 */
#include "foundation/windows/main/TutorialDialog.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/logic/settings/StartupPrompts.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/main/TutorialDownload.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace foundation {

namespace {
// Shown when a transfer fails for a reason other than a file that could not be written.
const QString kFailed = QStringLiteral("下载失败,请检查一下您的电脑是否能连上互联网!或点击上面[进入百度网盘下载]按钮");

// Base caption of a download button; the progress text is appended to it, and resetCaptions
// restores it.
QString downloadCaption(Tutorial which)
{
    return which == Tutorial::StockIn ? QStringLiteral("下载采购入库教程") : QStringLiteral("下载整体介绍教程");
}

// Object names come from Latin-1 C strings.
QPushButton *button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

TutorialDialog::TutorialDialog(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint), m_folder(ProgramFolder()),
      m_close(button(QStringLiteral("关 闭"), "RzButton1")),
      m_downloadStockIn(button(downloadCaption(Tutorial::StockIn), "RzButton2")),
      m_openStockIn(button(QStringLiteral("打开采购入库教程"), "RzButton3")),
      m_downloadOverall(button(downloadCaption(Tutorial::Overall), "RzButton4")),
      m_openOverall(button(QStringLiteral("打开整体介绍教程"), "RzButton5")),
      m_stop(button(QStringLiteral("终止下载"), "RzButton6")),
      m_showAtStart(new QCheckBox(QStringLiteral("每次启动显示本窗"))), m_address(new QLineEdit),
      m_refresh(new QTimer(this)), m_download(new TutorialDownload(this))
{
    setObjectName(QStringLiteral("jc_login_frm"));
    setWindowTitle(QStringLiteral("教程"));
    m_showAtStart->setObjectName(QStringLiteral("CheckBox1"));
    m_address->setObjectName(QStringLiteral("Edit1"));
    m_address->hide();
    m_stop->hide();
    auto *webDisk1 = button(QStringLiteral("进入百度网盘下载(推荐:快)"), "RzButton7");
    auto *webDisk2 = button(QStringLiteral("进入百度网盘下载(推荐:快)"), "RzButton8");

    auto *grid = new QGridLayout;
    grid->addWidget(m_downloadStockIn, 0, 0);
    grid->addWidget(m_openStockIn, 0, 1);
    grid->addWidget(webDisk1, 0, 2);
    grid->addWidget(m_downloadOverall, 1, 0);
    grid->addWidget(m_openOverall, 1, 1);
    grid->addWidget(webDisk2, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("    数据库有演示资料，推荐用现有资料试用，正式使用前\n再输入您的实际资料")));
    layout->addWidget(new QLabel(QStringLiteral("推荐从采购入库开始试用,对进销存不熟悉的话可以下载教程：")));
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("下载不成功时，请向您的软件供应商索取教程文件。")));
    layout->addWidget(m_stop);
    layout->addWidget(m_showAtStart);
    layout->addWidget(m_address);
    layout->addWidget(m_close);

    // The show-at-start choice lives in the open account set's settings; each click reopens them,
    // and a failed save is shown to the user.
    TAccountSettings settings(openAccountSet().AccountSetFolder);
    m_showAtStart->setChecked(showsTutorialAtStart(settings));
    connect(m_showAtStart, &QCheckBox::clicked, this, [](bool on) {
        TAccountSettings s(openAccountSet().AccountSetFolder);
        if (Result<void> done = setShowsTutorialAtStart(s, on); !done) showError(done.error());
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_downloadStockIn, &QPushButton::clicked, this, [this] { startDownload(Tutorial::StockIn); });
    connect(m_downloadOverall, &QPushButton::clicked, this, [this] { startDownload(Tutorial::Overall); });
    connect(m_openStockIn, &QPushButton::clicked, this, [this] { RunTutorialDemo(false); });
    connect(m_openOverall, &QPushButton::clicked, this, [this] { RunTutorialDemo(true); });
    connect(m_stop, &QPushButton::clicked, this, &TutorialDialog::stopDownload);
    connect(webDisk1, &QPushButton::clicked, this, [this] { openWebDisk(Tutorial::StockIn); });
    connect(webDisk2, &QPushButton::clicked, this, [this] { openWebDisk(Tutorial::Overall); });
    connect(m_download, &TutorialDownload::finished, this, &TutorialDialog::transferFinished);
    connect(m_download, &TutorialDownload::progress, this, [this](qint64 received, qint64 total) {
        // Only the button of the tutorial being loaded shows progress. Example: 3,000,000 of
        // 12,000,000 bytes shows " (25 %)"; with no announced size (-1), 51,200 bytes shows " (50
        // KB)".
        QPushButton *b = m_loading == Tutorial::StockIn ? m_downloadStockIn : m_downloadOverall;
        const QString amount = total > 0 ? QString::number(received * 100 / total) + QStringLiteral(" %")
                                         : QString::number(received / 1024) + QStringLiteral(" KB");
        b->setText(downloadCaption(m_loading) + QStringLiteral(" (") + amount + QStringLiteral(")"));
    });
    connect(m_refresh, &QTimer::timeout, this, &TutorialDialog::RefreshTutorialButtons);
    m_refresh->start(500);
    // The first call sets the buttons at once instead of waiting for the first tick.
    RefreshTutorialButtons();
}

void TutorialDialog::RefreshTutorialButtons()
{
    // While busy, setBusy owns the buttons, so the timer must not re-enable them.
    if (m_busy) return;
    const bool stockIn = tutorialInstalled(m_folder, Tutorial::StockIn);
    const bool overall = tutorialInstalled(m_folder, Tutorial::Overall);
    // Each tutorial offers either download or open, depending on whether its files are installed.
    m_downloadStockIn->setEnabled(!stockIn);
    m_openStockIn->setEnabled(stockIn);
    m_downloadOverall->setEnabled(!overall);
    m_openOverall->setEnabled(overall);
}

void TutorialDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_stop->setVisible(busy);
    m_close->setEnabled(!busy);
    if (busy) {
        m_downloadStockIn->setEnabled(false);
        m_downloadOverall->setEnabled(false);
        (m_loading == Tutorial::StockIn ? m_openOverall : m_openStockIn)->setEnabled(false);
        return;
    }
    // Leaving busy ends any stage, restores the captions left by progress and recomputes the
    // buttons from the files on disk.
    m_stage = Stage::Idle;
    resetCaptions();
    RefreshTutorialButtons();
}

void TutorialDialog::resetCaptions()
{
    m_downloadStockIn->setText(downloadCaption(Tutorial::StockIn));
    m_downloadOverall->setText(downloadCaption(Tutorial::Overall));
}

void TutorialDialog::startDownload(Tutorial which)
{
    // Ignores a second click while a transfer runs.
    if (m_busy) return;
    m_loading = which;
    setBusy(true);
    // A known address skips the index fetch.
    if (!m_address->text().trimmed().isEmpty()) return downloadTutorial();
    if (!FetchTutorialAddress()) downloadFailed();
}

// Fetches "yswjurl.rar" from the configured prefix; the transfer's end continues in transferFinished.
bool TutorialDialog::FetchTutorialAddress()
{
    // The address is cleared first, so a failed fetch never leaves an old address to reuse.
    m_address->clear();
    m_stage = Stage::Address;
    const QString prefix = tutorialIndexPrefix(m_folder);
    // An empty prefix, or a start that is refused, returns false, and startDownload reports the
    // failure.
    return !prefix.isEmpty() &&
           m_download->start(prefix + QStringLiteral("yswjurl.rar"), m_folder + QStringLiteral("yswjurl.rar"));
}

void TutorialDialog::downloadTutorial()
{
    m_stage = Stage::Tutorial;
    const TutorialPaths paths = tutorialPaths(m_folder, m_loading);
    // The remote file is the kept address plus the tutorial's remote name, saved to its archive
    // path.
    if (!m_download->start(m_address->text().trimmed() + paths.remoteName, paths.archive)) downloadFailed();
}

void TutorialDialog::transferFinished(bool ok)
{
    // The finished signal caused by stopDownload's abort is swallowed here, so a stop shows no
    // failure message.
    if (m_stopping) {
        m_stopping = false;
        return;
    }
    if (!ok) return downloadFailed();
    if (m_stage == Stage::Address) {
        // The index archive is unpacked into the program folder, and the tutorial prefix is read
        // from what it left there. An unpack error or an empty prefix counts as a failed download.
        Result<QStringList> unpacked = unpackArchive(m_folder + QStringLiteral("yswjurl.rar"), m_folder);
        m_address->setText(tutorialArchivePrefix(m_folder));
        if (!unpacked || m_address->text().isEmpty()) return downloadFailed();
        return downloadTutorial();
    }
    const TutorialPaths paths = tutorialPaths(m_folder, m_loading);
    // A failed unpack of the tutorial is shown with its own error instead of the download message.
    if (Result<QStringList> unpacked = unpackArchive(paths.archive, paths.folder); !unpacked) {
        setBusy(false);
        return showError(unpacked.error());
    }
    setBusy(false);
}

// A failed transfer or a missing address: told once (a file that could not be written by its cause), and the window
// is ready for another try.
void TutorialDialog::downloadFailed()
{
    // setBusy(false) comes first, so the buttons are ready again before any message box is shown.
    setBusy(false);
    // A file-write cause takes precedence over the generic network message.
    if (const std::optional<AppError> &file = m_download->fileFailure()) return showError(*file);
    prompts().warning(promptTitle(), kFailed);
}

void TutorialDialog::stopDownload()
{
    if (m_download->running()) {
        // The flag is set before abort, so the failure is caught even if finished arrives during
        // the abort call itself.
        m_stopping = true;
        m_download->abort();
    }
    setBusy(false);
}

void TutorialDialog::RunTutorialDemo(bool overall)
{
    const QString target = tutorialOpenTarget(m_folder, overall ? Tutorial::Overall : Tutorial::StockIn);
    // The unpacked tutorial is opened by whatever program the desktop associates with it; this
    // dialog only asks the desktop to open the path.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(target)))
        prompts().warning(promptTitle(), QStringLiteral("无法打开教程，请检查系统是否有可以打开它的程序!"));
}

void TutorialDialog::openWebDisk(Tutorial which)
{
    const QString address = tutorialWebDiskAddress(m_folder, which);
    // An empty web-disk address is reported instead of opening anything.
    if (address.isEmpty()) return prompts().information(promptTitle(), QStringLiteral("没有设置网盘下载地址!"));
    if (!QDesktopServices::openUrl(QUrl(address)))
        prompts().warning(promptTitle(), QStringLiteral("无法打开下载网页!"));
}

} // namespace foundation
