#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentKinds.h"

#include <QString>

class Tdata;

// Approval (approve) makes a stocktaking sheet's counts the stock of its location: per counted product the
// location's row becomes the counted total at 进价 and its 库存3 rows there are replaced by one row per line
// dated `moveDate`; 库存 is rebuilt from every location table (a missing row counts 0). The rows before and
// after and the removed 库存3 rows are kept (盘点前库存, 盘点前库存3), so reversal can take the approval's
// difference off the rows, write opposite 库存3 rows, restore the removed ones and rebuild 库存: postings
// made after the approval survive, and the sheet can be approved again. Expects an open transaction; a
// location that is not in 货位 or has no stock table refuses before anything is written.
Result<void> postStocktake(Tdata &data, const DocumentKindInfo &kind, const QString &number, const QString &moveDate,
                           bool approve);
