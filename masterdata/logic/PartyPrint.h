#pragma once

#include "masterdata/logic/PartyTable.h"

#include "foundation/logic/Result.h"
#include "foundation/logic/products/ProductSearch.h"

#include <QString>

#include <optional>

class Tdata;
struct OperatorContext;

namespace masterdata {

// The printout of a master-data list.
struct PartyPrint {
    QString right;        // empty: no right needed
    QString logText;      // the 日志 row of a print
    QString columns;      // the printed columns
    QString templateFile; // under the program folder's qmfrf/
    QString title;
    bool previewPageSetup = true; // the preview offers 页面设置 (else zoom, print and close only)
};
const PartyPrint &customerPrint();
const PartyPrint &supplierPrint();

// The printed rows: those of the last search, or every row by name descending before any search.
SqlStatement partyPrintStatement(const PartyPrint &p, const PartyTable &t,
                                 const std::optional<SqlStatement> &lastSearch);
// Checks the operator's print right and writes the print's 日志 row (one transaction).
Result<void> startPartyPrint(Tdata &data, const OperatorContext &by, const PartyPrint &p);

} // namespace masterdata
