#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/workbooks/WorkbookContents.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// Office Open XML workbooks (.xlsx): the zip through libarchive, the parts through QXmlStreamReader.
namespace xlsx {

// The XML parts of a zip file (names as stored, without a leading "/"), each no larger than a limit.
// Fails for a file that is no zip, a damaged one, or one whose parts are too large to be a workbook.
Result<QHash<QString, QByteArray>> readParts(const QByteArray &zip);

// The worksheets in workbook order: shared and inline strings as text, numbers as double, numbers under a date
// or time format as their text (as XlsReader gives them), booleans as bool, formula cells as their stored result,
// errors and empty cells as an invalid QVariant. Every row holds as many values as the widest row.
Result<WorkbookContents> readWorkbook(const QHash<QString, QByteArray> &parts);

} // namespace xlsx
