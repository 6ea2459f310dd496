/*
 * Unpacks a zip held in memory into a map from part name to bytes, keeping only regular files
 * ending in .xml or .rels. libarchive hands over one entry header at a time, and each kept entry
 * is read in 64 KiB chunks. The entry count, each part's size and the total size of the kept parts
 * are all capped, so a zip that inflates far beyond its own size is refused before it fills
 * memory. Leading slashes are stripped so names match how relationships refer to parts.
 */
#include "foundation/logic/workbooks/XlsxReader.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace xlsx {

namespace {

// A sheet part of a full 65,536-row list stays far below these; a zip that inflates beyond is refused.
constexpr qint64 kMaxPart = 256LL * 1024 * 1024;
constexpr qint64 kMaxTotal = 768LL * 1024 * 1024;
// Counts every header read, skipped entries included, so a zip of many tiny non-XML entries is
// refused as well.
constexpr int kMaxEntries = 10000;

bool isXmlPart(const QString &name)
{
    return name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral(".rels"), Qt::CaseInsensitive);
}

} // namespace

Result<QHash<QString, QByteArray>> readParts(const QByteArray &zip)
{
    const AppError damaged = makeError(QStringLiteral("文件已损坏或不是有效的Excel文件"));
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), &archive_read_free);
    if (!reader) return makeError(QStringLiteral("内存不足,无法读取Excel文件"));
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_memory(reader.get(), zip.constData(), size_t(zip.size())) != ARCHIVE_OK)
        return makeLoggedError(QStringLiteral("不是有效的Excel文件"), {},
                               QString::fromUtf8(archive_error_string(reader.get())));
    QHash<QString, QByteArray> parts;
    qint64 total = 0;
    archive_entry *entry = nullptr;
    // The count is checked before the entry is used, so header number 10,001 fails even when it is
    // well formed.
    for (int count = 0;; ++count) {
        const int next = archive_read_next_header(reader.get(), &entry);
        if (next == ARCHIVE_EOF) break;
        if (next != ARCHIVE_OK || count >= kMaxEntries)
            return makeLoggedError(damaged.message, {}, QString::fromUtf8(archive_error_string(reader.get())));
        const char *rawName = archive_entry_pathname(entry);
        QString name = QString::fromUtf8(rawName ? rawName : "");
        while (name.startsWith(QLatin1Char('/')))
            name.remove(0, 1);
        if (!isXmlPart(name) || archive_entry_filetype(entry) != AE_IFREG) continue;
        QByteArray data;
        char buffer[65536];
        for (;;) {
            const la_ssize_t n = archive_read_data(reader.get(), buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0)
                return makeLoggedError(damaged.message, {}, QString::fromUtf8(archive_error_string(reader.get())));
            total += n;
            // The part limit is checked before appending, so a part of exactly 256 MiB is still
            // accepted; total grows only for kept parts, since skipped entries are never read.
            if (data.size() + n > kMaxPart || total > kMaxTotal)
                return makeError(QStringLiteral("Excel文件过大,无法读取"), name);
            data.append(buffer, n);
        }
        parts.insert(name, data);
    }
    // A zip with no XML part at all cannot hold a workbook.
    if (parts.isEmpty()) return makeError(QStringLiteral("不是有效的Excel文件"));
    return parts;
}

} // namespace xlsx
