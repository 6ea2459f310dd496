#pragma once

#include <QSize>
#include <QString>

class QImage;
class QWidget;

// Pictures to look at, off by default: with STORELEDGER_PICTURES naming a folder, each is kept there as
// <name>.png; without it nothing is drawn or written.
bool picturesWanted();
void keepPicture(QWidget *widget, const QString &name);
// The widget resized to `size` and shown first: a window as it is looked at.
void keepPicture(QWidget *widget, const QString &name, QSize size);
void keepPicture(const QImage &image, const QString &name);
