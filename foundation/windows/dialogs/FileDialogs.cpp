#include "foundation/windows/dialogs/FileDialogs.h"

#include <QFileDialog>

namespace {

class QtFileDialogs : public FileDialogs {
  public:
    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &proposedName,
                            const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, proposedName, filter);
    }
    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                            const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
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
