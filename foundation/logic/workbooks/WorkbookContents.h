#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/workbooks/XlsReader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// Every sheet of a workbook as rows of values (see XlsTable for the values), read at once.
struct WorkbookSheet {
    QString name;
    QList<QVariantList> rows;
    QString error;  // why the sheet could not be read, in words; its rows are then empty
    QString logged; // what the parser said of it, for the log alone
};
struct WorkbookContents {
    QList<WorkbookSheet> sheets;
};

// The rows with the first taken as column names (trimmed).
XlsTable tableOfRows(QList<QVariantList> rows);

// Reads an Excel 97-2003 (.xls) or Office Open XML (.xlsx) workbook in this process, told apart by content.
// Fails for a missing file, a file that is neither, a damaged one, or one protected by a password.
// Untrusted files are read through readWorkbookContained() instead.
Result<WorkbookContents> readWorkbookFile(const QString &file);

// The sheet, empty, that could not be read for `failure` (its words as the error, its `logged` text kept).
WorkbookSheet unreadSheet(const QString &name, const AppError &failure);

// The result of readWorkbookFile() as bytes, and back (a failure for bytes that are not such a result); a failure
// keeps its `logged` text, so that what the reader said reaches the log of the program that asked.
QByteArray encodeWorkbookResult(const Result<WorkbookContents> &result);
Result<WorkbookContents> decodeWorkbookResult(const QByteArray &bytes);
