#include "foundation/windows/dialogs/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>

namespace {

// Icons and type names from the name alone (see keepFileDialogsOffFileContents).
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
        if (!info.isFile()) return QFileIconProvider::type(info); // folders and drives: read from the name
        const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(info.fileName());
        if (!types.isEmpty() && !types.first().comment().isEmpty()) return types.first().comment();
        return info.suffix().isEmpty() ? QStringLiteral("文件") : QStringLiteral("%1 文件").arg(info.suffix());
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
        dialog.setAcceptMode(mode);
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (dialog.exec() != QDialog::Accepted) return {};
        return dialog.selectedFiles().value(0);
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
