/*
 * Writes and checks the SHA-256 checksum file beside a backup: fileChecksum hashes the bytes,
 * checksumLine formats them as a sha256sum line, and writeChecksumFile writes that line atomically
 * at checksumFileOf's path, which checkChecksum later reads back and compares with a fresh hash.
 */
#include "backup/logic/BackupChecksum.h"

#include "foundation/logic/text/AtomicFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace backup {

QString checksumFileOf(const QString &backupFile)
{
    return backupFile + QStringLiteral(".sha256");
}

Result<QString> fileChecksum(const QString &file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return makeLoggedError(QStringLiteral("无法读取文件 %1").arg(file), {}, input.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The hash reads the file through the open device, so a read error partway through fails
    // instead of yielding the hash of part of the file.
    if (!hash.addData(&input))
        return makeLoggedError(QStringLiteral("无法读取文件 %1").arg(file), {}, input.errorString());
    return QString::fromLatin1(hash.result().toHex());
}

QByteArray checksumLine(const QString &backupFile, const QString &checksum)
{
    // Only the file name goes in the line, two spaces after the hex, so the file still checks
    // after the backup and its checksum file are moved together.
    return checksum.toLatin1() + "  " + QFile::encodeName(QFileInfo(backupFile).fileName()) + '\n';
}

Result<void> writeChecksumFile(const QString &backupFile, const QString &checksum)
{
    return writeFileAtomically(checksumFileOf(backupFile), checksumLine(backupFile, checksum));
}

Result<ChecksumCheck> checkChecksum(const QString &backupFile)
{
    const QString path = checksumFileOf(backupFile);
    if (!QFileInfo::exists(path)) return ChecksumCheck::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeLoggedError(QStringLiteral("无法读取备份的校验文件 %1").arg(path), {}, file.errorString());
    // Only the first 1024 bytes are read; anything not starting with 64 hex digits followed by
    // whitespace counts as a damaged checksum file.
    static const QRegularExpression hex(QStringLiteral("^([0-9a-fA-F]{64})\\s"));
    const QRegularExpressionMatch stored = hex.match(QString::fromLatin1(file.read(1024)));
    if (!stored.hasMatch())
        return makeError(QStringLiteral("备份的校验文件 %1 已损坏，无法确认备份完好，不能用它还原。").arg(path), {},
                         ErrorKind::Invalid);
    Result<QString> actual = fileChecksum(backupFile);
    if (!actual) return actual.error();
    // The comparison ignores case, so a checksum stored in upper-case hex still matches the
    // lower-case hash.
    if (stored.captured(1).compare(*actual, Qt::CaseInsensitive) != 0)
        return makeError(QStringLiteral("所选备份文件与备份时的校验和不符：备份之后它被改动过或已损坏，不能用它还原。"),
                         QStringLiteral("%1\n备份时：%2\n现在：%3").arg(backupFile, stored.captured(1), *actual),
                         ErrorKind::Invalid);
    return ChecksumCheck::Matches;
}

} // namespace backup
