#include "tests/support/SmallDisk.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
const char *const kFiller = "filler";
}

SmallDisk::SmallDisk(const QString &setFile)
{
    if (::geteuid() != 0 || !m_dir.isValid()) return;
    // the copy, its -wal, -shm and the set's lock file, and room to spare for a few transactions
    const qint64 kib = QFileInfo(setFile).size() / 1024 + 1024;
    const QByteArray size = "size=" + QByteArray::number(kib) + "k";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, size.constData()) == 0;
    m_usable = m_mounted && QFile::copy(setFile, file());
}

SmallDisk::~SmallDisk()
{
    if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString SmallDisk::file() const
{
    return m_dir.filePath(QStringLiteral("KVLR.db"));
}

bool SmallDisk::fill()
{
    const int out = ::open(QFile::encodeName(m_dir.filePath(QString::fromLatin1(kFiller))).constData(),
                           O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out < 0) return false;
    // whole pages, so not even the filler's last page keeps room
    static const QByteArray page(4096, '\0');
    bool full = false;
    for (;;) {
        const ssize_t written = ::write(out, page.constData(), size_t(page.size()));
        if (written == page.size() || (written < 0 && errno == EINTR)) continue;
        full = written >= 0 || errno == ENOSPC; // a short write: no whole page was left
        break;
    }
    ::close(out);
    return full;
}

void SmallDisk::free()
{
    QFile::remove(m_dir.filePath(QString::fromLatin1(kFiller)));
}
