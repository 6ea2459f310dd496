/*
 * Reads a chosen workbook whole into memory, hands out its sheets as tables, and turns sheet cells
 * into the text the import writes. importCellText is the single conversion: importRowsOf uses it
 * for the kind's columns, and distinctRows uses it to compare rows.
 */
#include "masterdata/logic/ImportWorkbook.h"

#include "foundation/logic/workbooks/ContainedWorkbook.h"
#include "foundation/logic/workbooks/XlsWriter.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace masterdata {

Result<void> ImportWorkbook::open(const QString &file)
{
    // Closing first makes a failed open leave no workbook open, not the previous one.
    close();
    Result<WorkbookContents> read = contained_workbook::read(file);
    if (!read) return withWords(QStringLiteral("打开excel 表出错"), read.error());
    m_contents = std::move(read).value();
    m_file = file;
    return {};
}

void ImportWorkbook::close()
{
    m_contents.reset();
    m_file.clear();
}

QStringList ImportWorkbook::sheetNames() const
{
    QStringList names;
    if (m_contents)
        for (const WorkbookSheet &s : m_contents->sheets)
            names << s.name;
    std::sort(names.begin(), names.end());
    return names;
}

Result<XlsTable> ImportWorkbook::sheet(const QString &name) const
{
    if (!m_contents) return makeError(QStringLiteral("打开文件出错!"));
    for (const WorkbookSheet &s : m_contents->sheets) {
        if (s.name != name) continue;
        // A sheet the reader could not read carries its own error, and it is reported only when
        // that sheet is asked for.
        if (!s.error.isEmpty()) return makeLoggedError(QStringLiteral("打开文件出错!"), s.error, s.logged);
        return tableOfRows(s.rows);
    }
    return makeError(QStringLiteral("打开文件出错!"), QStringLiteral("没有工作表[%1]").arg(name));
}

QString importCellText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // NaN and infinities give an empty cell.
        if (!std::isfinite(v)) return QString();
        // A whole double prints as digits, so 13800138000.0 becomes "13800138000". The 1e18 limit
        // keeps the value inside qint64.
        if (v == std::trunc(v) && std::fabs(v) < 1e18) return QString::number(qint64(v));
        // Ten places, then the trailing zeros and a bare point are stripped: 2.5 gives
        // "2.5000000000", then "2.5".
        QString text = QString::number(v, 'f', 10);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
        return text;
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return value.isValid() ? value.toString().trimmed() : QString();
    }
}

Result<ImportRows> importRowsOf(const ImportKindInfo &kind, const XlsTable &sheet)
{
    const int wanted = int(kind.columns.size());
    ImportRows result;
    result.columns = kind.displayNames();
    // Row 1 is the title row, so the first data row is numbered 2. Blank rows still advance the
    // counter, which keeps the numbers true to the sheet.
    int sheetRow = 1;
    for (const QVariantList &row : sheet.rows) {
        ++sheetRow;
        QStringList cells;
        bool any = false;
        for (int c = 0; c < wanted; ++c) {
            // A row shorter than the kind's columns gets an invalid QVariant for each missing
            // cell, and so empty text.
            cells << importCellText(row.value(c));
            any = any || !cells.last().isEmpty();
        }
        if (!any) continue;
        result.rows << cells;
        result.sheetRows << sheetRow;
    }
    // The empty check comes first, so a sheet with no data rows reports that even when it also has
    // too few columns.
    if (result.rows.isEmpty()) return makeError(QStringLiteral("当前无数据可导入!"));
    if (sheet.columns.size() < wanted)
        return makeError(QStringLiteral("你选择要导入的列数量和现在选择的excel表格文件列数不对称!"));
    return result;
}

Result<void> writeSampleWorkbook(const ImportKindInfo &kind, const QString &file)
{
    XlsWriter writer;
    QVariantList titles;
    for (const QString &name : kind.displayNames())
        titles << name;
    writer.addSheet(QStringLiteral("Sheet1"), titles);
    return writer.save(file);
}

QList<QVariantList> distinctRows(const QList<QVariantList> &rows)
{
    QList<QVariantList> out;
    QSet<QString> seen;
    for (const QVariantList &row : rows) {
        QStringList key;
        for (const QVariant &v : row)
            key << importCellText(v);
        // The 0x1F separator keeps ["a","bc"] and ["ab","c"] apart. Comparing text forms makes 5
        // and 5.0 the same row.
        if (seen.contains(key.join(QChar(0x1F)))) continue;
        seen.insert(key.join(QChar(0x1F)));
        out << row;
    }
    return out;
}

} // namespace masterdata
