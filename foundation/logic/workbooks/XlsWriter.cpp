/*
 * Builds a BIFF8 workbook in memory and saves it as the Workbook stream of a compound file.
 * addSheet and appendRow encode each cell at once into the current sheet's record bytes, while the
 * writer collects shared strings and number formats for the whole workbook. When a sheet reaches
 * kMaxRows, appendRow opens a continuation sheet that repeats the header. workbookStream() writes
 * the globals, appends each sheet's records, and patches each BOUNDSHEET offset once that sheet's
 * position is known. writeXlsTable is the one-sheet shortcut.
 */
#include "foundation/logic/workbooks/XlsWriter.h"

#include "foundation/logic/text/GbkCodec.h"
#include "foundation/logic/text/VariantNumbers.h"
#include "foundation/logic/workbooks/BiffRecords.h"
#include "foundation/logic/workbooks/CompoundFile.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

using biff::appendRecord;
using biff::Body;

namespace {

// xlsGlobals writes this as the default cell XF; the XFs of own number formats follow it from 16,
// matching cellFormat().
constexpr quint16 kCellXf = 15;

bool isNumber(const QVariant &value)
{
    // Booleans count as numbers, so writeCell stores them as 1 or 0 in a NUMBER record.
    return isNumericVariant(value) || value.metaType().id() == QMetaType::Bool;
}

QString cellText(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return value.toString();
}

// Numbers give their double. Other results put a kind byte first and 0xFFFF in the last two bytes.
// Non-empty text puts 0 and writeCell adds its STRING record; empty text puts 3.
QByteArray formulaResult(const QVariant &result)
{
    Body b;
    if (isNumber(result) && result.metaType().id() != QMetaType::Bool) return b.f64(result.toDouble()).data();
    if (result.metaType().id() == QMetaType::Bool)
        return b.u8(1).u8(0).u8(result.toBool() ? 1 : 0).zeros(3).u16(0xFFFF).data();
    if (!result.isValid()) return b.u8(2).u8(0).u8(0x07).zeros(3).u16(0xFFFF).data(); // #DIV/0!
    return b.u8(result.toString().isEmpty() ? 3 : 0).zeros(5).u16(0xFFFF).data();
}

// NUMBER and LABELSST records, the bulk of a sheet, written in one append each.
template <typename T>
void appendSmallRecord(QByteArray &out, quint16 type, int row, int column, T value, quint16 xf = kCellXf)
{
    // Header, then row, column and XF, then the value: 18 bytes for a double NUMBER and 14 for a
    // quint32 string index.
    char record[4 + 6 + sizeof(T)];
    const quint16 head[5] = {type, quint16(6 + sizeof(T)), quint16(row), quint16(column), xf};
    for (int i = 0; i < 5; ++i) {
        record[2 * i] = char(head[i] & 0xFF);
        record[2 * i + 1] = char(head[i] >> 8);
    }
    quint64 bits = 0;
    // An integer is widened and a double's bit pattern copied; both are then written little-endian
    // one byte at a time.
    if constexpr (std::is_integral_v<T>)
        bits = value;
    else
        std::memcpy(&bits, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i)
        record[10 + i] = char((bits >> (8 * i)) & 0xFF);
    out.append(record, qsizetype(sizeof record));
}

QString validSheetName(const QString &name)
{
    QString out = name;
    // E.g. " a/b:c " becomes "a_b_c" after replacing and trimming. The result is cut to 31
    // characters, and an empty name becomes "Sheet1".
    for (QChar &ch : out)
        if (QStringLiteral("[]:*?/\\").contains(ch)) ch = QLatin1Char('_');
    out = out.trimmed().left(31);
    return out.isEmpty() ? QStringLiteral("Sheet1") : out;
}

} // namespace

QStringList XlsWriter::sheetNames() const
{
    QStringList names;
    for (const Sheet &s : m_sheets)
        names << s.name;
    return names;
}

// Names are compared without case. E.g. with "Data" and "data (2)" taken, "DATA" tries "DATA (2)",
// then settles on "DATA (3)". The base is cut so that base plus suffix stay within 31 characters.
QString XlsWriter::uniqueName(const QString &name) const
{
    const QString base = validSheetName(name);
    const QStringList used = sheetNames();
    const auto taken = [&](const QString &n) {
        return std::any_of(used.begin(), used.end(),
                           [&](const QString &u) { return u.compare(n, Qt::CaseInsensitive) == 0; });
    };
    QString candidate = base;
    for (int n = 2; taken(candidate); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        candidate = base.left(31 - suffix.size()) + suffix;
    }
    return candidate;
}

void XlsWriter::addSheet(const QString &name, const QVariantList &headerRow)
{
    // Resets the counter, so this sheet's continuation sheets are numbered from 2.
    m_baseName = validSheetName(name);
    m_continuation = 1;
    startSheet(m_baseName, headerRow);
}

void XlsWriter::startSheet(const QString &name, const QVariantList &headerRow)
{
    // Header cells past kMaxColumns are dropped, and a header takes row 0.
    m_sheets.append(Sheet{uniqueName(name), headerRow, {}, 0, 0});
    if (!headerRow.isEmpty()) {
        Sheet &sheet = m_sheets.last();
        for (int c = 0; c < std::min<int>(int(headerRow.size()), kMaxColumns); ++c)
            writeCell(sheet, 0, c, headerRow.at(c));
        sheet.rows = 1;
    }
}

Result<void> XlsWriter::appendRow(const QVariantList &values)
{
    // A too-wide row fails before any sheet is created or cell written.
    if (values.size() > kMaxColumns)
        return makeError(QStringLiteral("Excel文件最多只能有%1列,当前有%2列").arg(kMaxColumns).arg(values.size()));
    if (m_sheets.isEmpty()) addSheet(QStringLiteral("Sheet1"));
    if (m_sheets.last().rows >= kMaxRows) {
        // The copy is needed: a reference into m_sheets would not outlive its growth.
        const QVariantList header = m_sheets.last().headerRow; // startSheet() grows m_sheets
        // The base is cut to 24 characters before " (n)" is added; uniqueName may still change the
        // name.
        startSheet(QStringLiteral("%1 (%2)").arg(m_baseName.left(24)).arg(++m_continuation), header);
    }
    Sheet &sheet = m_sheets.last();
    for (int c = 0; c < values.size(); ++c)
        writeCell(sheet, sheet.rows, c, values.at(c));
    ++sheet.rows;
    return {};
}

quint32 XlsWriter::sharedString(const QString &text)
{
    // Every use is counted, repeats included, while each distinct text is stored once. E.g. "a",
    // "b", "a" gives 3 uses, 2 strings, and indexes 0, 1, 0.
    ++m_stringUses;
    const auto found = m_stringIndex.constFind(text);
    if (found != m_stringIndex.constEnd()) return *found;
    const quint32 index = quint32(m_strings.size());
    m_strings << text;
    m_stringIndex.insert(text, index);
    return index;
}

quint16 XlsWriter::cellFormat(const QString &numberFormat)
{
    // Each distinct format gets one XF: 16 for the first, 17 for the second, and so on.
    if (numberFormat.isEmpty()) return kCellXf;
    qsizetype index = m_numberFormats.indexOf(numberFormat);
    if (index < 0) {
        index = m_numberFormats.size();
        m_numberFormats << numberFormat;
    }
    return quint16(kCellXf + 1 + index);
}

void XlsWriter::writeCell(Sheet &sheet, int row, int column, const QVariant &value)
{
    const int type = value.metaType().id();
    // Null values write no cell, but the formula and formatted-number types always go on to their
    // branches.
    if (value.isNull() && type != qMetaTypeId<XlsFormula>() && type != qMetaTypeId<XlsFormattedNumber>()) return;
    if (type == qMetaTypeId<XlsFormattedNumber>()) {
        const XlsFormattedNumber number = value.value<XlsFormattedNumber>();
        // NaN and infinities write no cell.
        if (!std::isfinite(number.value)) return;
        appendSmallRecord(sheet.cells, biff::kNumber, row, column, number.value, cellFormat(number.numberFormat));
    } else if (type == qMetaTypeId<XlsFormula>()) {
        const XlsFormula formula = value.value<XlsFormula>();
        Body cell;
        cell.u16(quint16(row)).u16(quint16(column)).u16(cellFormat(formula.numberFormat));
        // The body holds row, column and XF, then the 8-byte result, a 16-bit and a 32-bit zero
        // field, then the token length and tokens.
        cell.bytes(formulaResult(formula.result))
            .u16(0)
            .u32(0)
            .u16(quint16(formula.tokens.size()))
            .bytes(formula.tokens);
        appendRecord(sheet.cells, biff::kFormula, cell);
        const QString text = formula.result.toString();
        // Only a non-empty text result gets a STRING record, cut to 4000 characters.
        if (formula.result.metaType().id() == QMetaType::QString && !text.isEmpty())
            appendRecord(sheet.cells, biff::kString, Body().longString(text.left(4000)));
    } else if (isNumber(value)) {
        const double number = value.toDouble();
        if (!std::isfinite(number)) return;
        appendSmallRecord(sheet.cells, biff::kNumber, row, column, number);
    } else {
        QString text = cellText(value).left(kMaxCellText);
        // Text that is empty after the cut, or empty to begin with, writes no cell.
        if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1); // no half character at the cut
        if (text.isEmpty()) return;
        appendSmallRecord(sheet.cells, biff::kLabelSst, row, column, sharedString(text));
    }
    // Feeds DIMENSIONS; the callers advance `rows`.
    sheet.columns = std::max(sheet.columns, column + 1);
}

QByteArray XlsWriter::sheetStream(const Sheet &sheet, bool first) const
{
    QByteArray out;
    appendRecord(out, biff::kBof, biff::bofBody(biff::kWorksheetSubstream));
    appendRecord(out, 0x000D, Body().u16(1));             // CALCMODE: automatic
    appendRecord(out, 0x000C, Body().u16(100));           // CALCCOUNT
    appendRecord(out, 0x000F, Body().u16(1));             // REFMODE: A1
    appendRecord(out, 0x0011, Body().u16(0));             // ITERATION
    appendRecord(out, 0x0010, Body().f64(0.001));         // DELTA
    appendRecord(out, 0x005F, Body().u16(1));             // SAVERECALC
    appendRecord(out, 0x002A, Body().u16(0));             // PRINTHEADERS
    appendRecord(out, 0x002B, Body().u16(0));             // PRINTGRIDLINES
    appendRecord(out, 0x0082, Body().u16(1));             // GRIDSET
    appendRecord(out, 0x0080, Body().zeros(8));           // GUTS
    appendRecord(out, 0x0225, Body().u16(0).u16(0x00FF)); // DEFAULTROWHEIGHT
    appendRecord(out, 0x0081, Body().u16(0x04C1));        // WSBOOL
    appendRecord(out, 0x0055, Body().u16(10));            // DEFCOLWIDTH
    // columns as wide as their titles, within reason
    for (int c = 0; c < std::min<int>(int(sheet.headerRow.size()), kMaxColumns); ++c) {
        // The GBK byte length plus 2, kept between 10 and 50, is written in 1/256 of a character.
        // E.g. a four-character Chinese title (8 bytes) gives 10, so 2560, and "Name" gives 6,
        // raised to 10.
        const int chars = std::clamp(gbk::byteLength(cellText(sheet.headerRow.at(c))) + 2, 10, 50);
        appendRecord(out, 0x007D,
                     Body().u16(quint16(c)).u16(quint16(c)).u16(quint16(chars * 256)).u16(kCellXf).u16(0).u16(0));
    }
    appendRecord(
        out, biff::kDimensions,
        Body().u32(0).u32(quint32(sheet.cells.isEmpty() ? 0 : sheet.rows)).u16(0).u16(quint16(sheet.columns)).u16(0));
    out.append(sheet.cells);
    appendRecord(out, 0x023E, Body().u16(first ? 0x06B6 : 0x00B6).u16(0).u16(0).u16(0x40).u16(0).u16(0).u16(0).u32(0));
    appendRecord(out, biff::kEof, QByteArray());
    return out;
}

QByteArray XlsWriter::workbookStream() const
{
    // Works on a copy, so a writer with no sheets still saves one empty "Sheet1" without changing
    // m_sheets.
    QList<Sheet> sheets = m_sheets;
    if (sheets.isEmpty()) sheets.append(Sheet{QStringLiteral("Sheet1"), {}, {}, 0, 0});
    QStringList names;
    for (const Sheet &s : sheets)
        names << s.name;
    QList<qsizetype> offsetFields;
    // For each sheet, xlsGlobals returns the stream position of its BOUNDSHEET offset field, which
    // it left at 0.
    QByteArray stream = xlsGlobals(names, m_strings, m_stringUses, m_numberFormats, offsetFields);
    for (int i = 0; i < sheets.size(); ++i) {
        // A sheet's BOF position is known only after the globals and the earlier sheets are
        // appended.
        const quint32 offset = quint32(stream.size());
        for (int b = 0; b < 4; ++b)
            stream[offsetFields.at(i) + b] = char((offset >> (8 * b)) & 0xFF);
        stream.append(sheetStream(sheets.at(i), i == 0));
    }
    return stream;
}

Result<void> XlsWriter::save(const QString &file) const
{
    // The whole stream is built again on each save.
    return compound_file::write(file, QStringLiteral("Workbook"), workbookStream());
}

Result<void> writeXlsTable(const QString &file, const QString &sheetName, const QStringList &titles,
                           const QList<QVariantList> &rows)
{
    // Titles become the header row; the first failing row stops the write, and no file is saved.
    XlsWriter writer;
    QVariantList header;
    for (const QString &title : titles)
        header << title;
    writer.addSheet(sheetName, header);
    for (const QVariantList &row : rows)
        if (Result<void> added = writer.appendRow(row); !added) return added;
    return writer.save(file);
}
