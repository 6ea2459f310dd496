#include "foundation/windows/dialogs/FileDialogs.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/dialogs/Prompts.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include <sys/stat.h>

namespace {

// Icons and type names from the name alone (see keepFileDialogsOffFileContents), the type in our words.
class NameOnlyIconProvider : public QFileIconProvider {
  public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isRoot()) return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo &info) const override
    {
        if (info.isRoot()) return QStringLiteral("磁盘");
        if (info.isDir()) return QStringLiteral("文件夹");
        return info.suffix().isEmpty() ? QStringLiteral("文件") : QStringLiteral("%1 文件").arg(info.suffix());
    }
};

// A file's size in our words: whole bytes below a kilobyte, else one decimal of the largest unit it reaches.
QString sizeInWords(qint64 bytes)
{
    if (bytes < 1024) return QStringLiteral("%1 字节").arg(bytes);
    static const char *const units[] = {"千字节", "兆字节", "吉字节", "太字节"};
    double size = double(bytes) / 1024;
    int unit = 0;
    for (; size >= 1024 && unit < 3; ++unit)
        size /= 1024;
    return QStringLiteral("%1 %2").arg(QLocale::c().toString(size, 'f', 1), QString::fromUtf8(units[unit]));
}

// What a file dialog's list shows of a file: its size and time in our words (Qt's own are the system locale's, "KiB"
// and "AM"), its type from the name-only provider.
class FileListInWords : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files || role != Qt::DisplayRole || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        if (index.column() == 3)
            return QLocale::c().toString(files->lastModified(file), QStringLiteral("yyyy-MM-dd hh:mm"));
        return files->isDir(file) ? QString() : sizeInWords(files->size(file));
    }
};

NameOnlyIconProvider &nameOnlyIcons()
{
    static NameOnlyIconProvider icons;
    return icons;
}

// Gives the file models of a dialog about to be shown the name-only provider, before their first listing arrives.
class FileModelGuard : public QObject {
  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && qobject_cast<QDialog *>(watched))
            for (QFileSystemModel *model : watched->findChildren<QFileSystemModel *>())
                if (model->iconProvider() != &nameOnlyIcons()) model->setIconProvider(&nameOnlyIcons());
        return false;
    }
};

// Whether `path` is one of the open set's database files (compared by the file itself, never opened): only SQLite
// reads or writes them.
bool isOpenSetDatabaseFile(const QString &path)
{
    const QString folder = openAccountSet().AccountSetFolder;
    struct stat chosen {};
    if (folder.isEmpty() || ::stat(QFile::encodeName(path).constData(), &chosen) != 0) return false;
    for (const char *name : {"KVLR.db", "KVLR.db-wal", "KVLR.db-shm", "KVLR.db-journal"}) {
        struct stat own {};
        if (::stat(QFile::encodeName(folder + QLatin1String(name)).constData(), &own) == 0 &&
            own.st_dev == chosen.st_dev && own.st_ino == chosen.st_ino)
            return true;
    }
    return false;
}

class QtFileDialogs : public FileDialogs {
  public:
    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &proposedName,
                            const QString &filter) override
    {
        return run(parent, caption, proposedName, filter, QFileDialog::AcceptSave);
    }
    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                            const QString &filter) override
    {
        return run(parent, caption, folder, filter, QFileDialog::AcceptOpen);
    }

  private:
    static QString run(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                       QFileDialog::AcceptMode mode)
    {
        QFileDialog dialog(parent, caption, start, filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setIconProvider(&nameOnlyIcons());
        dialog.setProxyModel(new FileListInWords(&dialog));
        // the detail list's size, type and time as wide as what they show: our words are longer than Qt's
        if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
            for (int column = 1; column <= 3; ++column)
                details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        dialog.setAcceptMode(mode);
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (dialog.exec() != QDialog::Accepted) return {};
        const QString chosen = dialog.selectedFiles().value(0);
        if (isOpenSetDatabaseFile(chosen)) {
            prompts().warning(
                promptTitle(),
                QStringLiteral("%1 是账套正在使用的数据库文件，不能在这里打开或写入，请另选文件。").arg(chosen));
            return {};
        }
        return chosen;
    }
};

FileDialogs *&current()
{
    static FileDialogs *d = nullptr;
    return d;
}

} // namespace

FileDialogs &fileDialogs()
{
    static QtFileDialogs dialogs;
    return current() ? *current() : dialogs;
}

void setFileDialogs(FileDialogs *replacement)
{
    current() = replacement;
}

void keepFileDialogsOffFileContents()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    static FileModelGuard *guard = nullptr;
    if (guard) return;
    guard = new FileModelGuard;
    guard->setParent(qApp);
    qApp->installEventFilter(guard);
}
