/*
 * Saves pictures as PNG files in the folder that STORELEDGER_PICTURES names. Every keepPicture
 * checks picturesWanted first, so when that variable is unset or empty nothing is grabbed or
 * written.
 */
#include "tests/support/Pictures.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {
QString pictureFile(const QString &name)
{
    const QDir folder(qEnvironmentVariable("STORELEDGER_PICTURES"));
    // The folder is made on first use, so a path that does not exist yet still receives pictures.
    folder.mkpath(QStringLiteral("."));
    return folder.filePath(name + QStringLiteral(".png"));
}
} // namespace

bool picturesWanted()
{
    return !qEnvironmentVariable("STORELEDGER_PICTURES").isEmpty();
}

void keepPicture(QWidget *widget, const QString &name)
{
    if (picturesWanted()) widget->grab().save(pictureFile(name));
}

void keepPicture(QWidget *widget, const QString &name, QSize size)
{
    if (!picturesWanted()) return;
    widget->resize(size);
    widget->show();
    keepPicture(widget, name);
}

void keepPicture(const QImage &image, const QString &name)
{
    if (picturesWanted()) image.save(pictureFile(name));
}
