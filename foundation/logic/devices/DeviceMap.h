#pragma once

#include "foundation/logic/Result.h"

#include <QByteArray>
#include <QString>

// The ports a setting may name ("LPT1"…"LPT4", "COM1"…"COM4") and the per-machine device map that turns them
// into device paths: "devices.ini" beside the data-source file, section "devices", one key per port.
namespace devices {
QString deviceMapPath();
// The port a setting names, blanks dropped and upper-cased; empty for anything but the eight ports.
QString portName(const QString &setting);
// The device path of a port: the map's entry when present (an empty entry switches the port off), else
// /dev/ttyS(n-1) for COMn and /dev/usb/lp(n-1) for LPTn. Fails for any other setting.
Result<QString> devicePath(const QString &setting);
// Opens a device (never creating a file) with `flags` (O_CLOEXEC added) and gives its descriptor. Only a character
// device, a FIFO or a socket is opened: a regular file (the set's KVLR.db) or a folder is refused in words and
// nothing of it is opened, since writing a device command into a file destroys it.
Result<int> openDevice(const QString &path, int flags);
// Opens an existing device for writing (openDevice), writes the bytes in one write that must be ready within
// timeoutMs, and closes it. Fails when the device cannot be opened, is busy or takes fewer bytes.
Result<void> writeToDevice(const QString &path, const QByteArray &bytes, int timeoutMs = 2000);
} // namespace devices
