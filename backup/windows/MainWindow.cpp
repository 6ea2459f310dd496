/*
 * Builds the backup program's main window: a read-only grid of the registry's account sets, where
 * one whole row is selected at a time, with 备份, 还原 and 关闭 buttons. listSets copies the sets into
 * m_sets, so grid row n shows m_sets[n]. Both copy buttons go through openCopyWindow, which asks
 * for confirmation, collects from a fresh listing the folders a backup must not write into, and
 * runs a modal BackupRestoreDialog on the chosen set's folder.
 */
#include "backup/windows/MainWindow.h"

#include "foundation/windows/dialogs/Prompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace backup {

// m_grid is made without a parent; the group box's layout below gives it one, so Qt deletes it
// with the window.
MainWindow::MainWindow(AccountSetRegistry &registry, backup::BackOfficeEnder endBackOffices, QWidget *parent)
    : QWidget(parent), m_registry(registry), m_endBackOffices(std::move(endBackOffices)), m_grid(new QTableWidget(0, 2))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Qorvel进销存数据备份"));
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("账套编码"), QStringLiteral("账套名称")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    auto *group = new QGroupBox(QStringLiteral("选择需要操作的账套"));
    group->setObjectName(QStringLiteral("RzGroupBox1"));
    (new QVBoxLayout(group))->addWidget(m_grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Each entry gives a button's object name, its caption and the member it calls; the buttons
    // appear in this order, left of 关闭.
    const struct {
        const char *name;
        QString caption;
        void (MainWindow::*slot)();
    } entries[] = {
        {"RzBitBtn4", QStringLiteral("备份"), &MainWindow::backupClicked},
        {"RzBitBtn3", QStringLiteral("还原"), &MainWindow::restoreClicked},
    };
    for (const auto &e : entries) {
        auto *b = new QPushButton(e.caption);
        b->setObjectName(QString::fromLatin1(e.name));
        connect(b, &QPushButton::clicked, this, e.slot);
        buttons->addWidget(b);
    }
    auto *close = new QPushButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("RzBitBtn1"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(440, 320);
    // Called last so the grid already has its columns and settings when the rows are filled.
    listSets();
}

void MainWindow::listSets()
{
    // A failed open or listing only warns and returns, leaving the grid and m_sets empty, so the
    // copy buttons then do nothing.
    if (Result<void> opened = m_registry.open(); !opened)
        return prompts().warning(promptTitle(), opened.error().message);
    Result<QList<TAccountSet>> listed = m_registry.list();
    if (!listed) return prompts().warning(promptTitle(), listed.error().message);
    m_sets = *listed;
    m_grid->setRowCount(int(m_sets.size()));
    for (int row = 0; row < m_sets.size(); ++row) {
        m_grid->setItem(row, 0, new QTableWidgetItem(m_sets[row].ztcode));
        m_grid->setItem(row, 1, new QTableWidgetItem(m_sets[row].ztname));
    }
    // Preselecting the first row lets 备份 or 还原 act without a click; with no sets currentRow stays
    // -1.
    if (!m_sets.isEmpty()) m_grid->selectRow(0);
}

void MainWindow::backupClicked()
{
    openCopyWindow(BackupRestoreDialog::Mode::Backup);
}

void MainWindow::restoreClicked()
{
    openCopyWindow(BackupRestoreDialog::Mode::Restore);
}

void MainWindow::openCopyWindow(BackupRestoreDialog::Mode mode)
{
    const int row = m_grid->currentRow();
    // Returns when nothing is selected (-1) or the row lies beyond m_sets.
    if (row < 0 || row >= m_sets.size()) return;
    const TAccountSet &set = m_sets[row];
    const bool backup = mode == BackupRestoreDialog::Mode::Backup;
    const QString question = (backup ? QStringLiteral("现在备份套账:[ ") : QStringLiteral("现在还原套账:[ ")) +
                             set.ztname + QStringLiteral(" ] 数据吗？");
    // a restore replaces the set's data: No is the default answer there
    if (!prompts().warningQuestion(warningTitle(), question, !backup)) return;
    // read again: the back office may have added a set since this window listed them
    backup::ProtectedFolders kept{m_registry.programFolder()};
    // If listing again fails, the folders of the sets shown in the grid are protected instead.
    for (const TAccountSet &registered : m_registry.list().valueOr(m_sets))
        kept.setFolders << m_registry.folderOf(registered);
    BackupRestoreDialog window(mode, m_registry.folderOf(set), kept, m_endBackOffices, this);
    window.exec();
}

} // namespace backup
