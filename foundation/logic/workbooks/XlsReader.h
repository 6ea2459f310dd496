#pragma once

#include "foundation/logic/Result.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

// One sheet as rows of values: numbers as double (whole numbers stored as such as int), text as QString,
// dates as their "yyyy-mm-dd" / "hh:mm:ss" text, empty cells (and formula errors) as an invalid QVariant.
// With the first row taken as column names, `columns` holds its texts and `rows` the rows below it.
struct XlsTable {
    QStringList columns;
    QList<QVariantList> rows;
};

// Reads Excel 97-2003 workbooks through libfreexl, adding the stored results of formula cells.
class XlsReader {
  public:
    XlsReader();
    ~XlsReader();
    XlsReader(const XlsReader &) = delete;
    XlsReader &operator=(const XlsReader &) = delete;

    // Fails for a file that is missing, no Excel 97-2003 workbook, or protected by a password.
    Result<void> open(const QString &file);
    void close();
    bool isOpen() const { return m_handle != nullptr; }

    QStringList sheetNames() const { return m_sheetNames; }
    // Every row of a sheet, from the first row to the last that holds a cell.
    Result<QList<QVariantList>> readRows(int sheet) const;
    // The sheet with its first row as column names.
    Result<XlsTable> readTable(int sheet) const;

  private:
    const void *m_handle = nullptr;
    QStringList m_sheetNames;
    // per sheet, in the order of m_sheetNames: (row, column) -> the stored formula result
    QList<QHash<QPair<int, int>, QVariant>> m_formulaResults;
};

// The stored results of the formula cells of one sheet.
struct XlsSheetFormulas {
    QString sheetName;
    QHash<QPair<int, int>, QVariant> results; // (row, column) -> number, text or bool
};
// The formula results of every sheet of a BIFF8 workbook stream, in the order of its sheets.
// Fails for a protected (FILEPASS) workbook or a stream that is no BIFF8 workbook.
Result<QList<XlsSheetFormulas>> xlsFormulaResults(const QByteArray &workbookStream);

// Whether a shared string of a BIFF8 workbook stream goes on across two or more CONTINUE records (text of some
// 4,000 characters and more), which libfreexl misreads.
bool xlsHasLongSharedStrings(const QByteArray &workbookStream);
