/*
 * Builds a small disk for tests that must run out of room: a tmpfs mounted on a temporary folder,
 * sized from a set's file or given in bytes, and lazily unmounted when the object dies. One filler
 * file fills every free page, leaveRoom shrinks it to hand back whole pages, and free deletes it.
 * writeOntoFullDisk records a file's bytes and its folder's listing, fills the disk, runs the
 * write, frees the room and compares. expectFullDiskWords checks how a full-disk error is split
 * between what the person sees and what is logged.
 */
#include "tests/support/SmallDisk.h"

#include "foundation/logic/database/Tdata.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
// The one filler file that fill, leaveRoom and free all work on.
const char *const kFiller = "filler";
}

// The size is the file's whole KiB plus 1024 KiB: a 3,000,000-byte file gives 2929 + 1024 = 3953
// KiB, 4,047,872 bytes. The copy is only tried once the mount succeeded.
SmallDisk::SmallDisk(const QString &setFile)
{
    // the copy, its -wal, -shm and the set's lock file, and room to spare for a few transactions
    m_usable = mount((QFileInfo(setFile).size() / 1024 + 1024) * 1024) && QFile::copy(setFile, file());
}

SmallDisk::SmallDisk(qint64 bytes)
{
    m_usable = mount(bytes);
}

bool SmallDisk::mount(qint64 bytes)
{
    // Mounting needs root, so any other user, or a folder that could not be made, leaves m_mounted
    // and usable() false.
    if (::geteuid() != 0 || !m_dir.isValid()) return false;
    const QByteArray size = "size=" + QByteArray::number(bytes);
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, size.constData()) == 0;
    return m_mounted;
}

SmallDisk::~SmallDisk()
{
    // Only a disk that was mounted is unmounted; MNT_DETACH lets this go through even while a file
    // on it is still open.
    if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString SmallDisk::file() const
{
    return m_dir.filePath(QStringLiteral("KVLR.db"));
}

QString SmallDisk::folder() const
{
    return m_dir.path() + QLatin1Char('/');
}

bool SmallDisk::fill()
{
    // O_APPEND makes a later fill grow the filler left by an earlier one instead of writing over
    // it.
    const int out = ::open(QFile::encodeName(m_dir.filePath(QString::fromLatin1(kFiller))).constData(),
                           O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out < 0) return false;
    // whole pages, so not even the filler's last page keeps room
    static const QByteArray page(4096, '\0');
    bool full = false;
    for (;;) {
        const ssize_t written = ::write(out, page.constData(), size_t(page.size()));
        // A whole page, or a write cut off by a signal, means there may be more room, so it writes
        // again.
        if (written == page.size() || (written < 0 && errno == EINTR)) continue;
        // A short write or ENOSPC counts as full; any other error ends with false.
        full = written >= 0 || errno == ENOSPC; // a short write: no whole page was left
        break;
    }
    ::close(out);
    return full;
}

bool SmallDisk::leaveRoom(qint64 room)
{
    constexpr qint64 kPage = 4096;
    const QString filler = m_dir.filePath(QString::fromLatin1(kFiller));
    // Rounded up to whole pages: 5000 bytes gives 2 pages, so 8192 bytes are cut off the filler.
    const qint64 pages = (room + kPage - 1) / kPage;
    // False when the filler holds fewer bytes than the pages asked for, since the disk then had
    // less room than that to begin with.
    return fill() && QFileInfo(filler).size() >= pages * kPage &&
           ::truncate(QFile::encodeName(filler).constData(), QFileInfo(filler).size() - pages * kPage) == 0;
}

void SmallDisk::free()
{
    // Only the filler goes; the set's copy stays on the disk.
    QFile::remove(m_dir.filePath(QString::fromLatin1(kFiller)));
}

void writeOntoFullDisk(SmallDisk &disk, const QString &file, const std::function<void()> &write)
{
    const QDir folder = QFileInfo(file).absoluteDir();
    // Hidden entries are listed too, so a leftover -wal, -shm or temporary file left by the write
    // is caught.
    const auto entries = [&] { return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    const QStringList before = entries();
    QFile old(file);
    // A file that cannot be opened counts as missing, and its bytes stay empty.
    const bool existed = old.open(QIODevice::ReadOnly);
    const QByteArray bytes = existed ? old.readAll() : QByteArray();
    old.close();
    // On failure the assertion returns at once, so `write` never runs on a disk that is not full.
    ASSERT_TRUE(disk.fill());
    write();
    disk.free();
    EXPECT_EQ(QFileInfo::exists(file), existed);
    if (existed && old.open(QIODevice::ReadOnly)) {
        EXPECT_EQ(old.readAll(), bytes);
    }
    EXPECT_EQ(entries(), before);
}

// The message must be the full-disk sentence itself, and message plus detail must hold no Latin
// letter, so no English system text reaches the person; the system's own ENOSPC text, in the local
// encoding, must appear in `logged`.
void expectFullDiskWords(const AppError &error)
{
    EXPECT_EQ(error.message, fullDiskSentence());
    const QString shown = error.message + error.detail;
    EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
    const QString system = QString::fromLocal8Bit(std::strerror(ENOSPC));
    EXPECT_TRUE(error.logged.contains(system)) << error.logged.toStdString();
}
