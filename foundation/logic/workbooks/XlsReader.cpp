/*
 * Reads a .xls workbook through libfreexl and fills the cells that libfreexl leaves empty from
 * stored formula results found by a separate scan of the raw Workbook stream. open() reads that
 * stream from the compound file first, and refuses password-protected, non-BIFF8 and long-string
 * workbooks before libfreexl opens the file. It then lists the sheet names and pairs each with its
 * formula results by name. readRows() and readTable() need a successful open(). close() clears the
 * handle, names and results together, and both the destructor and every open() call it.
 */
#include "foundation/logic/workbooks/XlsReader.h"

#include "foundation/logic/workbooks/CompoundFile.h"
#include "foundation/logic/workbooks/WorkbookContents.h"

#include <QFile>

#include <freexl.h>

#include <algorithm>

namespace {

// What libfreexl refused, in words; its call and code are for the log alone.
AppError freexlError(const QString &message, const char *call, int code)
{
    // E.g. a failing freexl_open with code -3 logs "libfreexl freexl_open: -3".
    return makeLoggedError(message, QStringLiteral("文件已损坏或不是有效的Excel文件"),
                           QStringLiteral("libfreexl %1: %2").arg(QLatin1String(call)).arg(code));
}

// Integers and doubles keep their type. Every text kind, including dates and times, comes back as
// libfreexl's UTF-8 text. Any other type gives an invalid QVariant, which readRows may then fill
// from a formula result.
QVariant cellValue(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return cell.value.int_value;
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    default:
        return {};
    }
}

} // namespace

XlsReader::XlsReader() = default;

XlsReader::~XlsReader()
{
    close();
}

void XlsReader::close()
{
    // Only a held handle is closed, and the pointer is reset so a later close() or the destructor
    // does not close it again.
    if (m_handle) freexl_close(m_handle);
    m_handle = nullptr;
    m_sheetNames.clear();
    m_formulaResults.clear();
}

Result<void> XlsReader::open(const QString &file)
{
    close();
    if (!QFile::exists(file)) return makeError(QStringLiteral("文件不存在: %1").arg(file));
    // The stream tells a protected or foreign file apart before libfreexl reads it.
    Result<QByteArray> stream = compound_file::read(file, QStringLiteral("Workbook"));
    if (!stream) return stream.error();
    // Also yields the password and not-BIFF8 failures; its results are kept for pairing below.
    Result<QList<XlsSheetFormulas>> formulas = xlsFormulaResults(*stream);
    if (!formulas) return formulas.error();
    const AppError tooLong = makeError(QStringLiteral("无法读取该Excel文件的工作表"),
                                       QStringLiteral("文件中有超长的文本(约4000字以上),请在Excel中缩短后再导入"));
    if (xlsHasLongSharedStrings(*stream)) return tooLong;

    const QByteArray path = QFile::encodeName(file);
    const void *handle = nullptr;
    // libfreexl may have set a handle even on failure, so it is closed before returning.
    const int opened = freexl_open(path.constData(), &handle);
    if (opened != FREEXL_OK) {
        if (handle) freexl_close(handle);
        return freexlError(QStringLiteral("读取Excel文件失败: %1").arg(file), "freexl_open", opened);
    }
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        freexl_close(handle);
        return makeError(QStringLiteral("该Excel文件设有密码保护,请先在Excel中取消密码后再导入"));
    }
    unsigned int sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    // The raw scan found sheets but libfreexl lists none. This uses the long-text case's message
    // with another reason, and the sheet count is logged.
    if (sheets == 0 && !formulas->isEmpty()) {
        // libfreexl gives up on some workbooks it cannot read without saying why
        freexl_close(handle);
        return makeLoggedError(
            tooLong.message, QStringLiteral("本程序读不出其中的工作表"),
            QStringLiteral("libfreexl lists no worksheet of a workbook of %1 sheets").arg(formulas->size()));
    }
    // The handle is kept only after every check; before this, each failure closes it.
    m_handle = handle;
    for (unsigned int i = 0; i < sheets; ++i) {
        const char *name = nullptr;
        // A missing name becomes an empty string, so m_sheetNames keeps one entry per libfreexl
        // index.
        freexl_get_worksheet_name(handle, quint16(i), &name);
        m_sheetNames << QString::fromUtf8(name ? name : "");
    }
    // matched by name: libfreexl and the workbook need not count chart or macro sheets alike
    for (const QString &name : m_sheetNames) {
        const auto found = std::find_if(formulas->begin(), formulas->end(),
                                        [&](const XlsSheetFormulas &f) { return f.sheetName == name; });
        // An unmatched sheet gets an empty map, which keeps m_formulaResults aligned with
        // m_sheetNames.
        m_formulaResults << (found == formulas->end() ? QHash<QPair<int, int>, QVariant>() : found->results);
    }
    return {};
}

Result<QList<QVariantList>> XlsReader::readRows(int sheet) const
{
    // `sheet` counts from 0; the message counts from 1.
    if (!m_handle || sheet < 0 || sheet >= m_sheetNames.size())
        return makeError(QStringLiteral("Excel文件中没有第%1个工作表").arg(sheet + 1));
    const QString unreadable = QStringLiteral("无法读取工作表[%1]").arg(m_sheetNames.value(sheet));
    int code = freexl_select_active_worksheet(m_handle, quint16(sheet));
    if (code != FREEXL_OK) return freexlError(unreadable, "freexl_select_active_worksheet", code);
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    code = freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount);
    if (code != FREEXL_OK) return freexlError(unreadable, "freexl_worksheet_dimensions", code);
    const QHash<QPair<int, int>, QVariant> formulas = m_formulaResults.value(sheet);
    QList<QVariantList> rows;
    // E.g. cells in rows 0 and 3 with rows 1, 2, 4 and 5 empty: rows 1 and 2 are added as
    // columnCount invalid values before row 3, and rows 4 and 5 are dropped.
    int emptyRows = 0; // empty rows are added only when a later row holds a cell
    for (unsigned int r = 0; r < rowCount; ++r) {
        QVariantList row;
        row.reserve(columnCount);
        bool any = false;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            code = freexl_get_cell_value(m_handle, r, c, &cell);
            if (code != FREEXL_OK) return freexlError(unreadable, "freexl_get_cell_value", code);
            QVariant value = cellValue(cell);
            // Only a cell that libfreexl left empty takes a stored result.
            if (!value.isValid() && !formulas.isEmpty()) value = formulas.value(qMakePair(int(r), int(c)));
            any = any || value.isValid();
            row << value;
        }
        if (!any) {
            ++emptyRows;
            continue;
        }
        for (; emptyRows > 0; --emptyRows)
            rows << QVariantList(columnCount);
        rows << row;
    }
    return rows;
}

Result<XlsTable> XlsReader::readTable(int sheet) const
{
    Result<QList<QVariantList>> rows = readRows(sheet);
    if (!rows) return rows.error();
    // Moves the rows out instead of copying them.
    return tableOfRows(std::move(rows).value());
}
