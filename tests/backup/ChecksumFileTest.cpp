// The checksum file beside a backup is written whole or stays as it was.
#include "backup/logic/BackupChecksum.h"
#include "tests/support/SmallDisk.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

// Qt's QSaveFile said done when its last flush found the disk full and left the .sha256 empty: the write now fails in
// the full-disk words and the checksum written before stays byte for byte.
TEST(BackupChecksum, OntoAFullDiskTheChecksumFileIsSaidFullAndStaysAsItWas)
{
    SmallDisk disk(256 * 1024);
    if (!disk.usable()) GTEST_SKIP() << "no tmpfs of our own can be mounted here";
    const QString backupFile = disk.folder() + QStringLiteral("备份.db");
    {
        QFile old(backup::checksumFileOf(backupFile));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(64, 'a') + "  " + QFile::encodeName(QStringLiteral("备份.db")) + '\n');
    }
    std::optional<Result<void>> written;
    writeOntoFullDisk(disk, backup::checksumFileOf(backupFile),
                      [&] { written = backup::writeChecksumFile(backupFile, QString(64, QLatin1Char('b'))); });
    ASSERT_TRUE(written.has_value());
    ASSERT_FALSE(written->ok());
    expectFullDiskWords(written->error());
}
