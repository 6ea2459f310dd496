/*
 * Reads a workbook file of either Excel format into named sheets of rows, telling the formats
 * apart by their first bytes. It also encodes such a result for passing between processes.
 * readWorkbookFile is the work the reader process does. encodeWorkbookResult and
 * decodeWorkbookResult are the two ends of its output, so they must write and read the same fields
 * in the same order under the same magic and version.
 */
#include "foundation/logic/workbooks/WorkbookContents.h"

#include "foundation/logic/workbooks/CompoundFile.h"
#include "foundation/logic/workbooks/XlsxReader.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

namespace {

constexpr quint32 kMagic = 0x534C5742; // "SLWB"
constexpr quint32 kVersion = 2;
// Files over 1 GiB are refused before any of their bytes are read.
constexpr qint64 kMaxFile = 1024LL * 1024 * 1024;

Result<WorkbookContents> readXls(const QString &file)
{
    XlsReader reader;
    if (Result<void> opened = reader.open(file); !opened) return opened.error();
    WorkbookContents contents;
    const QStringList names = reader.sheetNames();
    // A sheet that fails to read stays in the list with its error, so the other sheets still come
    // through.
    for (int i = 0; i < names.size(); ++i) {
        Result<QList<QVariantList>> rows = reader.readRows(i);
        contents.sheets << (rows ? WorkbookSheet{names.at(i), *rows, {}, {}} : unreadSheet(names.at(i), rows.error()));
    }
    return contents;
}

} // namespace

WorkbookSheet unreadSheet(const QString &name, const AppError &failure)
{
    // The message and detail are joined by a newline; trimming drops that newline when the detail
    // is empty.
    return WorkbookSheet{name, {}, (failure.message + QLatin1Char('\n') + failure.detail).trimmed(), failure.logged};
}

XlsTable tableOfRows(QList<QVariantList> rows)
{
    XlsTable table;
    table.rows = std::move(rows);
    if (!table.rows.isEmpty()) {
        // The first row becomes the trimmed column titles and is removed from the data rows; no
        // rows means no columns.
        for (const QVariant &title : table.rows.takeFirst())
            table.columns << title.toString().trimmed();
    }
    return table;
}

Result<WorkbookContents> readWorkbookFile(const QString &file)
{
    QFile in(file);
    if (!in.exists()) return makeError(QStringLiteral("文件不存在: %1").arg(file));
    if (!in.open(QIODevice::ReadOnly))
        return makeLoggedError(QStringLiteral("无法打开文件 %1").arg(file), {}, in.errorString());
    if (in.size() > kMaxFile) return makeError(QStringLiteral("Excel文件过大,无法读取"), file);
    const QByteArray image = in.readAll();
    in.close();
    if (image.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) {
        // a workbook saved with a password is a compound file holding the encrypted package
        if (compound_file::parse(image, QStringLiteral("EncryptedPackage")))
            return makeError(QStringLiteral("该Excel文件设有密码保护,请先在Excel中取消密码后再导入"));
        return readXls(file);
    }
    // The zip local-header signature marks an .xlsx package.
    if (image.startsWith(QByteArray("PK\x03\x04", 4))) {
        Result<QHash<QString, QByteArray>> parts = xlsx::readParts(image);
        if (!parts) return parts.error();
        return xlsx::readWorkbook(*parts);
    }
    return makeError(QStringLiteral("不是有效的Excel文件(只支持.xls和.xlsx格式的Excel文件)"));
}

QByteArray encodeWorkbookResult(const Result<WorkbookContents> &result)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A fixed stream version keeps the encoding the same in both processes.
    out.setVersion(QDataStream::Qt_6_4);
    // The ok flag selects the layout that follows: the error's three texts, or a sheet count and
    // then each sheet's four fields.
    out << kMagic << kVersion << result.ok();
    if (!result) {
        out << result.error().message << result.error().detail << result.error().logged;
        return bytes;
    }
    out << qint32(result->sheets.size());
    for (const WorkbookSheet &sheet : result->sheets)
        out << sheet.name << sheet.error << sheet.logged << sheet.rows;
    return bytes;
}

Result<WorkbookContents> decodeWorkbookResult(const QByteArray &bytes)
{
    const AppError unreadable = makeError(QStringLiteral("读取Excel文件失败"), QStringLiteral("无法识别读取结果"));
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    bool ok = false;
    in >> magic >> version >> ok;
    // A wrong magic or version, as from some other program's output, reads as unreadable rather
    // than as a workbook.
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion) return unreadable;
    if (!ok) {
        AppError error;
        in >> error.message >> error.detail >> error.logged;
        if (in.status() != QDataStream::Ok) return unreadable;
        return error;
    }
    qint32 count = 0;
    in >> count;
    WorkbookContents contents;
    // Reading stops at the first stream failure, so a count larger than the data holds cannot run
    // past the bytes.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        WorkbookSheet sheet;
        in >> sheet.name >> sheet.error >> sheet.logged >> sheet.rows;
        contents.sheets << sheet;
    }
    // Leftover bytes after the last sheet also make the result unreadable.
    if (in.status() != QDataStream::Ok || !in.atEnd()) return unreadable;
    return contents;
}
