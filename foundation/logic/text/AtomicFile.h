#pragma once

#include "foundation/logic/Result.h"

#include <QByteArray>

#include <functional>

class QIODevice;

// Writes a file through a temporary file in the same folder that replaces the old one only when every byte
// was written, so the old file is never left half-written. `write` returns false to abandon the write.
// Fails with "文件无法保存: <file>" and the system's reason.
Result<void> writeFileAtomically(const QString &file, const std::function<bool(QIODevice &)> &write);
Result<void> writeFileAtomically(const QString &file, const QByteArray &bytes);
