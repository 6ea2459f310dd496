/*
 * Writes a file by way of a hidden temporary file in the same folder. start() resolves the target
 * through any symbolic link, refuses anything that is not a regular file, and creates the
 * temporary file exclusively. The writes then go straight to its descriptor through writeData,
 * which keeps the first system error. commit() syncs, checks the size on disk, closes, renames
 * over the target and syncs the folder. Every error passes through failure(), which discards the
 * temporary file first, so the target is only ever replaced by a whole rename.
 */
#include "foundation/logic/text/AtomicFile.h"

#include "foundation/logic/database/Tdata.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Maps each Qt permission flag to its POSIX bit; ReadOwner|WriteOwner|ReadGroup gives 0640.
mode_t modeOf(QFileDevice::Permissions p)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH}};
    for (const auto &[permission, bit] : bits)
        if (p.testFlag(permission)) mode |= bit;
    return mode;
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes the folder's entries (a rename) durable; a folder that cannot be synced leaves the file in place all the same.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

AtomicFile::AtomicFile(QString file, std::optional<QFileDevice::Permissions> permissions)
    : m_file(std::move(file)), m_permissions(permissions)
{}

AtomicFile::~AtomicFile()
{
    discard();
}

AppError AtomicFile::failure(int error, const QString &what)
{
    // Discarding before the error is built means no failing path leaves a temporary file or an
    // open descriptor behind.
    discard();
    const QString logged = m_file + QStringLiteral(": ") + (what.isEmpty() ? systemText(error) : what);
    if (error == ENOSPC || error == EDQUOT) return makeLoggedError(fullDiskSentence(), {}, logged);
    return makeLoggedError(QStringLiteral("文件无法保存: %1").arg(m_file), {}, logged);
}

void AtomicFile::discard()
{
    if (m_descriptor >= 0) ::close(m_descriptor);
    m_descriptor = -1;
    // Only a temporary file that is still set is unlinked; commit clears the name after the
    // rename, so the finished file is never removed.
    if (!m_temporary.isEmpty()) ::unlink(QFile::encodeName(m_temporary).constData());
    m_temporary.clear();
    if (isOpen()) QIODevice::close();
}

Result<void> AtomicFile::start()
{
    // Calling start again abandons the previous attempt and resets the byte count and the error.
    discard();
    m_written = 0;
    m_writeError = 0;
    const QFileInfo info(m_file);
    // An existing link resolves to the canonical file; a dangling one resolves to the path it
    // names. Either way the link stays and the file it points to is replaced.
    m_target = !info.isSymLink() ? info.absoluteFilePath()
               : info.exists()   ? info.canonicalFilePath()
                                 : info.symLinkTarget();
    const QFileInfo target(m_target);
    struct stat old;
    const bool replacing = ::stat(QFile::encodeName(m_target).constData(), &old) == 0;
    // A directory or device is refused with EISDIR before any temporary file exists.
    if (replacing && !S_ISREG(old.st_mode)) return failure(EISDIR, QStringLiteral("not a regular file"));
    // a new file takes the usual mode of new files (the process's umask applies); any other mode is set exactly
    const bool exact = m_permissions || replacing;
    // A replaced file with mode 0644 keeps 0644, and setuid and sticky bits are kept too; a new
    // file without permissions passes 0666 to open, and the umask trims it.
    const mode_t mode = m_permissions ? modeOf(*m_permissions) : replacing ? mode_t(old.st_mode & 07777) : 0666;
    for (int tries = 0;; ++tries) {
        const QString temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.') +
                                  QString::number(QRandomGenerator::global()->generate(), 16) + QStringLiteral(".tmp");
        m_descriptor = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              exact ? S_IRUSR | S_IWUSR : mode);
        if (m_descriptor >= 0) {
            m_temporary = temporary;
            break;
        }
        // Only a name collision is retried, with a fresh random name; the 17th EEXIST (tries 0 to
        // 16) is reported. Any other error fails at once.
        if (errno != EEXIST || tries == 16) return failure(errno);
    }
    if (exact && ::fchmod(m_descriptor, mode) != 0) return failure(errno);
    // Unbuffered makes each QIODevice::write call writeData immediately, so m_writeError is
    // current when commit or cancel looks at it.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return {};
}

int writeAllTo(int descriptor, const char *data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t put = ::write(descriptor, data + done, size_t(size - done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        // The loop resumes after partial writes and retries EINTR.
        if (put == 0) return ENOSPC; // a write that takes nothing of a regular file has no room for it
        done += put;
    }
    return 0;
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    // Once a write has failed, every later write fails without touching the file, so m_writeError
    // keeps the first cause.
    if (m_descriptor < 0 || m_writeError != 0) return -1;
    if ((m_writeError = writeAllTo(m_descriptor, data, size)) != 0) {
        setErrorString(systemText(m_writeError));
        return -1;
    }
    m_written += size;
    return size;
}

Result<void> AtomicFile::commit()
{
    // A commit without a successful start is reported as EBADF.
    if (m_descriptor < 0) return failure(EBADF, QStringLiteral("no file being written"));
    if (m_writeError != 0) return failure(m_writeError);
    if (::fsync(m_descriptor) != 0) return failure(errno);
    struct stat written;
    if (::fstat(m_descriptor, &written) != 0) return failure(errno);
    // For example, 100 bytes counted but 90 reported by fstat fails with EIO and "100 bytes
    // written, 90 on disk".
    if (written.st_size != m_written)
        return failure(EIO, QStringLiteral("%1 bytes written, %2 on disk").arg(m_written).arg(written.st_size));
    const int descriptor = m_descriptor;
    // The descriptor is cleared before close so that failure's discard cannot close it a second
    // time.
    m_descriptor = -1;
    if (::close(descriptor) != 0) return failure(errno);
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0)
        return failure(errno);
    m_temporary.clear();
    QIODevice::close();
    // The folder sync makes the rename durable; if it fails, the new file is still in place.
    syncFolder(QFileInfo(m_target).absolutePath());
    return {};
}

Result<void> AtomicFile::cancel()
{
    // An earlier write error is reported here, and failure discards the temporary file as well.
    if (m_writeError != 0) return failure(m_writeError);
    discard();
    return {};
}

Result<void> writeFileAtomically(const QString &file, const std::function<bool(QIODevice &)> &write,
                                 std::optional<QFileDevice::Permissions> permissions)
{
    AtomicFile out(file, permissions);
    if (Result<void> started = out.start(); !started) return started;
    if (!write(out)) {
        // a write the system refused says why; otherwise the writer stopped by itself
        if (Result<void> cancelled = out.cancel(); !cancelled) return cancelled;
        return makeError(QStringLiteral("文件无法保存: %1").arg(file), QStringLiteral("写入中断"));
    }
    return out.commit();
}

Result<void> writeFileAtomically(const QString &file, const QByteArray &bytes,
                                 std::optional<QFileDevice::Permissions> permissions)
{
    return writeFileAtomically(
        file, [&](QIODevice &device) { return device.write(bytes) == bytes.size(); }, permissions);
}
