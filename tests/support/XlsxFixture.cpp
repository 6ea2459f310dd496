/*
 * Builds small .xlsx packages in memory for tests. workbookParts assembles the XML parts from
 * sheets, shared strings, number formats and cell formats. rowsXml produces what goes inside one
 * sheet's sheetData. zip packs name/bytes parts into one archive through libarchive. Because the
 * parts are a plain list, a test can add, drop or change one between workbookParts and zip;
 * writeRows chains all of it with writeFile for a single sheet of plain values.
 */
#include "XlsxFixture.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace xlsx_fixture {

namespace {

// Qt's HTML escaping covers <, >, & and the double quote, which is enough for the text nodes and
// the double-quoted attributes written here.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Bijective base 26 from a 0-based index: 0 gives A and 25 gives Z. 26 runs c = 27 → A, then c = 1
// → A, giving AA, and 27 gives AB.
QString columnName(int column)
{
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar('A' + (c - 1) % 26));
    return name;
}

} // namespace

Parts workbookParts(const QList<Sheet> &sheets, const QStringList &sharedStrings, const QList<int> &cellFormatIds,
                    const QList<QPair<int, QString>> &numberFormats, bool date1904)
{
    const QString relNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    const QString mainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    QString types = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                   "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    QString rootRels = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                                      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                      "<Relationship Id=\"rId1\" Type=\"%1/officeDocument\" "
                                      "Target=\"xl/workbook.xml\"/></Relationships>")
                           .arg(relNs);
    QString workbook = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"%1\" "
                                      "xmlns:r=\"%2\"><workbookPr date1904=\"%3\"/><sheets>")
                           .arg(mainNs, relNs, date1904 ? QStringLiteral("1") : QStringLiteral("0"));
    QString workbookRels = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                                          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    Parts parts;
    // Sheet i gets sheetId i + 1, relationship rId(i + 1) and part sheet(i + 1).xml; the styles
    // and strings relationships use other ids, so they never collide with these.
    for (int i = 0; i < sheets.size(); ++i) {
        workbook += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>")
                        .arg(escaped(sheets.at(i).name))
                        .arg(i + 1);
        workbookRels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2/worksheet\" "
                                       "Target=\"worksheets/sheet%1.xml\"/>")
                            .arg(i + 1)
                            .arg(relNs);
        parts << qMakePair(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                           QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"%1\">"
                                          "<sheetData>%2</sheetData></worksheet>")
                               .arg(mainNs, sheets.at(i).sheetData)
                               .toUtf8());
    }
    workbook += QStringLiteral("</sheets></workbook>");
    workbookRels +=
        QStringLiteral("<Relationship Id=\"rStyles\" Type=\"%1/styles\" Target=\"styles.xml\"/>").arg(relNs);
    if (!sharedStrings.isEmpty()) {
        workbookRels += QStringLiteral("<Relationship Id=\"rStrings\" Type=\"%1/sharedStrings\" "
                                       "Target=\"/xl/sharedStrings.xml\"/>")
                            .arg(relNs);
        QString sst = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"%1\">").arg(mainNs);
        // An entry starting with '<' is taken as ready-made <si> content, such as rich text runs,
        // and left unescaped; any other entry becomes one escaped text node that keeps its spaces.
        for (const QString &s : sharedStrings)
            sst += s.startsWith(QLatin1Char('<'))
                       ? QStringLiteral("<si>%1</si>").arg(s)
                       : QStringLiteral("<si><t xml:space=\"preserve\">%1</t></si>").arg(escaped(s));
        parts << qMakePair(QStringLiteral("xl/sharedStrings.xml"), (sst + QStringLiteral("</sst>")).toUtf8());
    }
    workbookRels += QStringLiteral("</Relationships>");
    QString styles =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"%1\"><numFmts>").arg(mainNs);
    for (const auto &[id, code] : numberFormats)
        styles += QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>").arg(id).arg(escaped(code));
    styles += QStringLiteral("</numFmts><cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs><cellXfs>");
    // A cell's s attribute indexes this list in order, so with the default {0}, s="0" is the only
    // format.
    for (int id : cellFormatIds)
        styles += QStringLiteral("<xf numFmtId=\"%1\" xfId=\"0\"/>").arg(id);
    styles += QStringLiteral("</cellXfs></styleSheet>");
    // Prepending in reverse puts the content types, root relationships, workbook, workbook
    // relationships and styles ahead of the sheets and shared strings appended in the loop above.
    parts.prepend(qMakePair(QStringLiteral("xl/styles.xml"), styles.toUtf8()));
    parts.prepend(qMakePair(QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels.toUtf8()));
    parts.prepend(qMakePair(QStringLiteral("xl/workbook.xml"), workbook.toUtf8()));
    parts.prepend(qMakePair(QStringLiteral("_rels/.rels"), rootRels.toUtf8()));
    parts.prepend(qMakePair(QStringLiteral("[Content_Types].xml"), types.toUtf8()));
    return parts;
}

QString rowsXml(const QList<QVariantList> &rows)
{
    QString xml;
    for (int r = 0; r < rows.size(); ++r) {
        xml += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QVariant &v = rows.at(r).at(c);
            const QString ref = columnName(c) + QString::number(r + 1);
            // The reference is built before the skip, so {"a", QVariant(), 5} as the first row
            // gives cells A1 and C1.
            if (!v.isValid()) continue;
            // Only Double and Int become numbers, written with 17 significant digits so a double
            // reads back unchanged; every other type, bool included, is written as inline text
            // through toString.
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int)
                xml += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref, QString::number(v.toDouble(), 'g', 17));
            else
                xml += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>")
                           .arg(ref, escaped(v.toString()));
        }
        xml += QStringLiteral("</row>");
    }
    return xml;
}

QByteArray zip(const Parts &parts)
{
    // libarchive writes into fixed memory, so the buffer is sized up front: 1024 bytes plus twice
    // the sum over parts of data size, name length and 200. One 100-byte part with a 10-character
    // name gets 1024 + 2 × 310 = 1644 bytes.
    QByteArray out(
        1024 + 2 *
                   [&] {
                       qsizetype n = 0;
                       for (const auto &p : parts)
                           n += p.second.size() + p.first.size() + 200;
                       return n;
                   }(),
        '\0');
    size_t used = 0;
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), &archive_write_free);
    archive_write_set_format_zip(writer.get());
    // Otherwise libarchive pads the last block with zeros up to its block size and counts that
    // padding in `used`.
    archive_write_set_bytes_in_last_block(writer.get(), 1);
    if (archive_write_open_memory(writer.get(), out.data(), size_t(out.size()), &used) != ARCHIVE_OK) return {};
    for (const auto &[name, data] : parts) {
        archive_entry *entry = archive_entry_new();
        const QByteArray path = name.toUtf8();
        archive_entry_set_pathname(entry, path.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, data.size());
        archive_write_header(writer.get(), entry);
        archive_write_data(writer.get(), data.constData(), size_t(data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(writer.get());
    // `used` now holds the bytes libarchive wrote, so truncating drops the spare end of the
    // buffer.
    out.truncate(qsizetype(used));
    return out;
}

bool writeFile(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    // True only if the file opened, with its old content truncated, and every byte was written.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

bool writeRows(const QString &file, const QString &sheetName, const QList<QVariantList> &rows)
{
    return writeFile(file, zip(workbookParts({{sheetName, rowsXml(rows)}})));
}

} // namespace xlsx_fixture
