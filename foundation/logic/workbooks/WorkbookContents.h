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
    QString error; // why the sheet could not be read; its rows are then empty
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

// The result of readWorkbookFile() as bytes, and back (a failure for bytes that are not such a result).
QByteArray encodeWorkbookResult(const Result<WorkbookContents> &result);
Result<WorkbookContents> decodeWorkbookResult(const QByteArray &bytes);
