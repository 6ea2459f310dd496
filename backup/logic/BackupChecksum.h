#pragma once

#include "foundation/logic/Result.h"

#include <QString>

namespace backup {

// The checksum of a backup's bytes, written beside it at backup time as "<backup>.sha256": one line
// "<SHA-256 in hex>  <file name>", as the sha256sum tool writes and checks it.
QString checksumFileOf(const QString &backupFile);
// The SHA-256 of a file's bytes in lower-case hex.
Result<QString> fileChecksum(const QString &file);
// The checksum file's line of `checksum` for `backupFile`.
QByteArray checksumLine(const QString &backupFile, const QString &checksum);
// Writes `checksum` for `backupFile` (replacing a file written before, atomically).
Result<void> writeChecksumFile(const QString &backupFile, const QString &checksum);

enum class ChecksumCheck {
    Matches,
    Missing, // a backup made before backups carried checksums (or copied without its checksum file)
};
// Compares a backup with its checksum file. A checksum that differs (the backup changed or was damaged since) or a
// checksum file that cannot be read is refused in words.
Result<ChecksumCheck> checkChecksum(const QString &backupFile);

} // namespace backup
