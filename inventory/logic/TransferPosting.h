#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "foundation/logic/documents/DocumentRecord.h"

#include <QList>
#include <QString>

class Tdata;

// Transfers between locations. Every function expects the caller's open transaction where it writes.

// A transfer's lines as they are stored (quantities in smallest units): each line names two different
// locations of 货位 that have stock tables, and no product leaves a location with more than its stock there
// (the lines of one product and out-location are summed). Refused in words; a database error refuses too.
Result<void> checkTransferLines(const Tdata &data, const QList<DocumentLine> &lines);
// The window's test of line `index` as entered (unit and quantity as typed): "" when its out-location holds
// enough for every line of that product and out-location, else the warning to show. A database error is an
// error, never "enough".
Result<QString> transferStockShortage(const Tdata &data, const QList<DocumentLine> &lines, int index);
// Approval (approve) moves every stored line's quantity at the product's 进价 out of 出货仓库 into 入库仓库
// with two 库存3 rows dated `moveDate`; reversal moves it back with two opposite rows. 库存 is not touched.
// A line whose locations are equal, unknown or without a stock table refuses the whole posting first.
Result<void> postTransfer(Tdata &data, const DocumentKindInfo &kind, const QString &number, const QString &moveDate,
                          bool approve);
