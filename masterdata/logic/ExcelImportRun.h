#pragma once

#include "masterdata/logic/ExcelImportKinds.h"
#include "masterdata/logic/ImportWorkbook.h"

#include "foundation/logic/Result.h"

#include <QStringList>

#include <functional>
#include <optional>

class Tdata;
struct OperatorContext;

namespace masterdata {

// Called after each row with the rows handled so far; returning false stops the import before the next row.
using ImportProgress = std::function<bool(int done, int total)>;

// What an import did. Rows written before a cancel or a failure stay.
struct ImportSummary {
    int inserted = 0;
    int existing = 0;    // passed over: the key (or product) exists already
    int missingName = 0; // passed over: the name the key is made from is empty
    QStringList refused; // rows not written, each with its sheet row and reason
    bool cancelled = false;
    std::optional<AppError> failure; // the statement that ended the import

    // The counts as lines for the closing message.
    QString text(const ImportKindInfo &kind) const;
};

// Imports customers, suppliers or salesmen, after the right of the kind's window: each row whose shorthand key
// is new becomes a row of the kind's table (customers with 性质 "售价"); a row whose key exists, also from an
// earlier row of the same sheet, is passed over. A customer or supplier row whose name another party of the side
// carries, or an earlier row of the sheet imported, is refused in words. Rows are written in batches; the import
// writes no 日志 row.
// `inserted` counts the rows stored: a failed row ends the import and the rows before it stay.
ImportSummary importPartyRows(Tdata &data, const OperatorContext &by, const ImportKindInfo &kind,
                              const ImportRows &rows, const ImportProgress &progress = {});

} // namespace masterdata
