#pragma once

#include "foundation/logic/Result.h"

#include <QByteArray>
#include <QString>

// The OLE2 compound file that holds an Excel 97-2003 workbook (version 3, 512-byte sectors).
namespace compound_file {

// The file image holding one stream under the root. Streams below 4096 bytes are padded with zeros to that size,
// so they live in ordinary sectors; FAT sectors past the header's 109 get DIFAT sectors.
QByteArray build(const QString &streamName, const QByteArray &stream);
// Writes build() to a file whole (writeFileAtomically): on failure the old file stays as it was.
Result<void> write(const QString &file, const QString &streamName, const QByteArray &stream);
// Reads a stream of the root storage (ordinary or mini stream); the name is matched without regard to case.
// Fails when the file is no compound file, is damaged or lacks the stream.
Result<QByteArray> read(const QString &file, const QString &streamName);
Result<QByteArray> parse(const QByteArray &image, const QString &streamName);

} // namespace compound_file
