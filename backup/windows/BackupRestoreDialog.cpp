/*
 * Backs up or restores one set, chosen by the Mode given at construction: the dialog shows a clock
 * ticking twice a second, a read-only path field that only the browse button fills, and one action
 * button wired to backupClicked or restoreClicked. Each action repeats its first check
 * (checkBackupSource or checkRestoreFiles) and closes with reject when it fails; otherwise it
 * passes the path, the back-office ender and, for a backup, the protected folders to backupSet or
 * restoreSet. A failure is shown by showFailure and leaves the dialog open; a success closes it
 * with accept.
 */
#include "backup/windows/BackupRestoreDialog.h"

#include "backup/logic/BackupChecksum.h"
#include "backup/logic/SetCopy.h"
#include "foundation/logic/Clock.h"
#include "foundation/windows/dialogs/FileDialogs.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace backup {

namespace {

// The filter for a set kept in a local file, used by both the save and the open dialog.
const QString kFilter = QStringLiteral("*.db (*.db)");
// a set on a server is backed up as a pg_dump file, no SQLite database
const QString kServerFilter = QStringLiteral("服务器账套备份 (*.dump)");
// a server set's backups made before they were named .dump
const QString kServerRestoreFilter = kServerFilter + QStringLiteral(";;所有文件 (*)");

// Each widget gets an object name so it can be found by name, for example with findChild.
QPushButton *button(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel *label(const QString &text, const char *name)
{
    auto *l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// The timer is parented to the dialog; the labels, buttons and line edit are created without a
// parent and become the dialog's children once their layouts are set on it.
BackupRestoreDialog::BackupRestoreDialog(Mode mode, QString setFolder, backup::ProtectedFolders kept,
                                         backup::BackOfficeEnder endBackOffices, QWidget *parent)
    : QDialog(parent), BackupSetFolder(std::move(setFolder)), m_mode(mode), m_kept(std::move(kept)),
      m_endBackOffices(std::move(endBackOffices)), m_clock(label(QString(), "Label_time")), m_path(new QLineEdit),
      m_clockTimer(new QTimer(this))
{
    const bool backup = mode == Mode::Backup;
    setObjectName(QStringLiteral("frm_safekeep"));
    setWindowTitle(backup ? QStringLiteral("数据库备份") : QStringLiteral("数据库还原"));
    auto *notice = label(backup ? QStringLiteral("注意：在备份数据库之前请关闭所有的程序窗口")
                                : QStringLiteral("注意：在还原数据库之前请关闭所有的程序窗口"),
                         "Label_notice");
    notice->setStyleSheet(QStringLiteral("color: #b00000;"));
    auto *caption = label(backup ? QStringLiteral("数据备份目的路径") : QStringLiteral("数据还原路径"), "Label_path");
    m_path->setObjectName(QStringLiteral("Edit_path"));
    // Read-only, so a path only ever comes from the file dialog in browseClicked.
    m_path->setReadOnly(true);
    m_path->setMinimumWidth(360);
    auto *browse = button(QStringLiteral("浏览..."), "RzBitBtn2");
    auto *action = backup ? button(QStringLiteral("备份"), "BackData") : button(QStringLiteral("还原"), "bakresort");
    auto *close = button(QStringLiteral("关闭"), "RzBitBtn1");

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browse);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(action);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_clock);
    layout->addWidget(notice);
    layout->addSpacing(8);
    layout->addWidget(caption);
    layout->addLayout(pathRow);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, &BackupRestoreDialog::browseClicked);
    connect(action, &QPushButton::clicked, this,
            backup ? &BackupRestoreDialog::backupClicked : &BackupRestoreDialog::restoreClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_clockTimer, &QTimer::timeout, this, &BackupRestoreDialog::showClock);
    // A tick every 500 ms keeps the shown seconds within half a second of the clock; the direct
    // call below fills the label before the first tick.
    m_clockTimer->start(500);
    showClock();
}

void BackupRestoreDialog::showClock()
{
    const QDateTime now = clock_seam::now();
    // the programs' own date format, never the machine's locale (which may spell the month in English)
    m_clock->setText(QStringLiteral("操作时间：") + now.date().toString(QStringLiteral("yyyy-MM-dd")) +
                     QLatin1Char(' ') + now.time().toString(QStringLiteral("hh:mm:ss")));
}

void BackupRestoreDialog::browseClicked()
{
    const QString suffix = backup::backupSuffix(BackupSetFolder);
    // backupSuffix gives ".dump" for a set on a server, so any suffix other than ".db" means a
    // server set.
    const bool server = suffix != QLatin1String(".db");
    // A saved name without a suffix gets the set's suffix, so "monday" becomes "monday.db" or
    // "monday.dump", while "monday.bak" stays as typed; opening a server set's backup also offers
    // all files.
    const QString chosen =
        m_mode == Mode::Backup
            ? backup::withDatabaseSuffix(fileDialogs().getSaveFileName(this, QStringLiteral("数据库备份"),
                                                                       m_path->text(),
                                                                       server ? kServerFilter : kFilter),
                                         suffix)
            : fileDialogs().getOpenFileName(this, QString(), m_path->text(), server ? kServerRestoreFilter : kFilter);
    // A cancelled dialog returns an empty name, which keeps the previous path.
    if (!chosen.isEmpty()) m_path->setText(chosen);
}

void BackupRestoreDialog::showFailure(const AppError &error)
{
    // the reason beneath the words, in our words; what an engine, the system or a client tool said of it (a failed
    // statement's reason too) goes to the program's log alone. A backup or a restore refused for another program's
    // hold says so beneath: backupSet and restoreSet keep no engine text in any detail.
    QString text = errorText(error);
    // The detail is added only when the message does not already contain it, so the same sentence
    // never appears twice.
    if (error.kind == ErrorKind::Busy && !error.detail.isEmpty() && !error.message.contains(error.detail))
        text += QStringLiteral("\n\n") + error.detail;
    prompts().error(promptTitle(), text);
}

void BackupRestoreDialog::backupClicked()
{
    // Checked again at the click, since the set's files may have changed while the dialog stood
    // open.
    if (Result<void> found = backup::checkBackupSource(BackupSetFolder); !found) {
        prompts().warning(promptTitle(), found.error().message);
        return reject();
    }
    const Result<backup::SetCopyReport> done =
        backup::backupSet(BackupSetFolder, m_path->text(), m_endBackOffices, m_kept);
    // The dialog stays open after a failure, so another path can be chosen.
    if (!done) return showFailure(done.error());
    prompts().information(promptTitle(), QStringLiteral("数据备份成功!"));
    accept();
}

void BackupRestoreDialog::restoreClicked()
{
    if (Result<void> found = backup::checkRestoreFiles(BackupSetFolder, m_path->text()); !found) {
        prompts().warning(promptTitle(), found.error().message);
        return reject();
    }
    backup::UncheckedBackup unchecked = backup::UncheckedBackup::Refuse;
    // a backup made before backups carried a checksum: the user decides (a mismatch is refused by the restore)
    const Result<backup::ChecksumCheck> checksum = backup::checkChecksum(m_path->text().trimmed());
    if (checksum && *checksum == backup::ChecksumCheck::Missing) {
        // Answering no returns without restoring and leaves the dialog open.
        if (!prompts().questionDefaultNo(
                promptTitle(), QStringLiteral("所选备份文件旁没有它的校验文件(较早的备份都没有)，无法确认它在备份之后"
                                              "没有被改动或损坏。\n仍然用它还原吗？")))
            return;
        // Without this, restoreSet refuses a backup that has no checksum file.
        unchecked = backup::UncheckedBackup::Restore;
    }
    const Result<backup::SetCopyReport> done =
        backup::restoreSet(BackupSetFolder, m_path->text(), m_endBackOffices, unchecked);
    if (!done) return showFailure(done.error());
    prompts().information(promptTitle(), QStringLiteral("数据还原成功!"));
    accept();
}

} // namespace backup
