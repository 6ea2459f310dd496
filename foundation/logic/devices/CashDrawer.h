#pragma once

#include "foundation/logic/Result.h"

#include <QByteArray>
#include <QString>

// ESC "p" 0 60 255: pulse drawer pin 2 for 120 ms on, 510 ms off.
inline QByteArray cashDrawerCommand()
{
    return QByteArray("\x1bp\x00\x3c\xff", 5);
}

// Writes the drawer command to the port named by 打印机端口 (default "LPT1") of the folder's posset.ini, through
// the device map. A port outside "LPT1"…"LPT4", "COM1"…"COM4" (an empty value included) opens nothing and fails;
// so does a device that cannot be opened or does not take the five bytes in time.
Result<void> OpenCashDrawer(const QString &folder);
