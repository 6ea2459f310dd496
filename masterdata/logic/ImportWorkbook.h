#pragma once

#include "masterdata/logic/ExcelImportKinds.h"

#include "foundation/logic/Result.h"
#include "foundation/logic/workbooks/WorkbookContents.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace masterdata {

// The rows an import takes: the cells of the kind's columns as trimmed text, in the kind's column order, and
// for each row its row number in the sheet (the title row is row 1), for messages. Rows with no text are left out.
struct ImportRows {
    QStringList columns; // the kind's display names
    QList<QStringList> rows;
    QList<int> sheetRows;
};

// A workbook chosen for an import (.xls or .xlsx; formula cells give their stored results), read whole in a
// reader process of its own, so a damaged file cannot take the program down.
class ImportWorkbook {
  public:
    // Fails with "打开excel 表出错" and the reason (missing file, no Excel workbook, password, a damaged file);
    // a failed open leaves no workbook open.
    Result<void> open(const QString &file);
    void close();
    QString fileName() const { return m_file; }
    bool isOpen() const { return m_contents.has_value(); }
    // The sheet names, sorted, as the sheet list offers them.
    QStringList sheetNames() const;
    // The sheet of exactly this name (blanks included) with its first row as column names; fails with
    // "打开文件出错!".
    Result<XlsTable> sheet(const QString &name) const;

  private:
    std::optional<WorkbookContents> m_contents;
    QString m_file;
};

// A cell as the import writes it: trimmed text; whole numbers as plain digits (bar codes and telephone numbers
// keep every digit, with no exponent and no ".0"), other numbers without trailing zeros; empty for no value.
QString importCellText(const QVariant &value);

// The sheet's rows under the kind's columns, the first columns of the sheet in order (further columns are
// ignored). Fails with "当前无数据可导入!" for a sheet without rows and with
// "你选择要导入的列数量和现在选择的excel表格文件列数不对称!" when the sheet has fewer columns than the kind takes.
Result<ImportRows> importRowsOf(const ImportKindInfo &kind, const XlsTable &sheet);

// Writes the kind's sample workbook: one sheet whose first row holds the kind's column names in order.
Result<void> writeSampleWorkbook(const ImportKindInfo &kind, const QString &file);

// The rows without repeats, first occurrence kept (what the sheet grid shows for a chosen sheet).
QList<QVariantList> distinctRows(const QList<QVariantList> &rows);

} // namespace masterdata
