/*
 * Maps each tutorial to its archive, its unpack folder and its remote name, reads the download
 * addresses from two ini files, and unpacks archives with libarchive. unpackArchive reads one
 * entry at a time and normalises its path with safeRelativePath. Folders are made, regular files
 * are streamed from the reader through writeEntry, and all else is skipped. The first failing
 * entry stops the unpack, and files already written stay in place.
 */
#include "foundation/logic/desktop/TutorialFiles.h"

#include "foundation/logic/settings/IniFile.h"
#include "foundation/logic/text/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <optional>

namespace {

const QString kSection = QStringLiteral("currensys");

// A relative path inside the target, or empty when the entry points outside it.
QString safeRelativePath(QString path)
{
    // Backslashes become slashes first, so a Windows-style entry such as "..\x" is checked like
    // "../x".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An absolute path or a drive-letter path ("C:/x") is refused outright instead of being made
    // relative.
    if (path.startsWith(QLatin1Char('/')) || (path.size() > 1 && path.at(1) == QLatin1Char(':'))) return {};
    QStringList parts;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        // Any ".." is refused, even one that would stay inside the target such as "a/../b".
        if (part == QLatin1String("..")) return {};
        parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

QString entryPath(archive_entry *entry)
{
    // The UTF-8 name is preferred; the raw name is read in the local encoding only when no UTF-8
    // form is given.
    if (const char *utf8 = archive_entry_pathname_utf8(entry)) return QString::fromUtf8(utf8);
    if (const char *raw = archive_entry_pathname(entry)) return QString::fromLocal8Bit(raw);
    return {};
}

Result<void> writeEntry(archive *reader, const QString &file)
{
    std::optional<AppError> unreadable;
    Result<void> written = writeFileAtomically(
        file,
        [&](QIODevice &out) {
            char buffer[64 * 1024];
            for (;;) {
                const la_ssize_t n = archive_read_data(reader, buffer, sizeof buffer);
                if (n == 0) return true;
                if (n < 0) {
                    // Kept apart from the write's own result, so the archive's reason wins over a
                    // generic write failure; returning false leaves the target file as it was.
                    unreadable = makeLoggedError(QStringLiteral("解压失败!"), {},
                                                 QString::fromLocal8Bit(archive_error_string(reader)));
                    return false;
                }
                if (out.write(buffer, n) != n) return false;
            }
        },
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (unreadable) return *unreadable;
    return written;
}

} // namespace

TutorialPaths tutorialPaths(const QString &programFolder, Tutorial which)
{
    const QString base = which == Tutorial::StockIn ? QStringLiteral("入库操作演示") : QStringLiteral("整体操作演示");
    return {programFolder + base + QStringLiteral(".rar"), programFolder + base + QLatin1Char('/'),
            which == Tutorial::StockIn ? QStringLiteral("rk.rar") : QStringLiteral("zt.rar")};
}

bool tutorialInstalled(const QString &programFolder, Tutorial which)
{
    QDir folder(tutorialPaths(programFolder, which).folder);
    // Any entry counts, a subfolder as much as a file.
    return folder.exists() && !folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

QString tutorialOpenTarget(const QString &programFolder, Tutorial which)
{
    const QString folder = tutorialPaths(programFolder, which).folder;
    for (const char *index : {"index.html", "index.htm"})
        if (QFileInfo::exists(folder + QLatin1String(index))) return folder + QLatin1String(index);
    return folder;
}

QString tutorialIndexPrefix(const QString &programFolder)
{
    return IniFile(programFolder + QStringLiteral("bdchange.ini"))
        .readString(kSection, QStringLiteral("xzdz"))
        .trimmed();
}

QString tutorialArchivePrefix(const QString &programFolder)
{
    return IniFile(programFolder + QStringLiteral("yswjurl.ini"))
        .readString(kSection, QStringLiteral("xzdz"))
        .trimmed();
}

QString tutorialWebDiskAddress(const QString &programFolder, Tutorial which)
{
    const QString key =
        which == Tutorial::StockIn ? QStringLiteral("入库教程网盘地址") : QStringLiteral("整体教程网盘地址");
    return IniFile(programFolder + QStringLiteral("bdchange.ini")).readString(kSection, key).trimmed();
}

Result<QStringList> unpackArchive(const QString &archiveFile, const QString &targetFolder)
{
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), &archive_read_free);
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_all(reader.get());
    // A missing, unreadable or unknown archive fails here, with libarchive's text for the log.
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archiveFile).constData(), 64 * 1024) != ARCHIVE_OK)
        return makeLoggedError(QStringLiteral("解压失败!"), {},
                               QString::fromLocal8Bit(archive_error_string(reader.get())));
    QDir target(targetFolder);
    if (!target.mkpath(QStringLiteral("."))) return makeError(QStringLiteral("无法建立文件夹[%1]!").arg(targetFolder));
    QStringList written;
    archive_entry *entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        // ARCHIVE_WARN still goes on with the entry; only worse statuses stop the unpack.
        if (status < ARCHIVE_WARN)
            return makeLoggedError(QStringLiteral("解压失败!"), {},
                                   QString::fromLocal8Bit(archive_error_string(reader.get())));
        const QString relative = safeRelativePath(entryPath(entry));
        if (relative.isEmpty()) {
            // Only "" and "./" are skipped as the archive's root. Every other path that normalises
            // to nothing is refused, a bare "." as much as "../x" or "/etc/x".
            if (entryPath(entry).isEmpty() || entryPath(entry) == QLatin1String("./")) continue;
            return makeError(QStringLiteral("压缩文件中有不安全的路径[%1]，已停止解压!").arg(entryPath(entry)));
        }
        const mode_t type = archive_entry_filetype(entry);
        const QString path = target.filePath(relative);
        if (type == AE_IFDIR) {
            target.mkpath(relative);
            continue;
        }
        if (type != AE_IFREG) continue; // links and devices are left out
        // The file's folder is made here too, for archives whose folder entry comes later or not
        // at all.
        target.mkpath(QFileInfo(relative).path());
        // Stops at the first file that cannot be read or written.
        if (Result<void> done = writeEntry(reader.get(), path); !done) return done.error();
        written << path;
    }
    return written;
}
