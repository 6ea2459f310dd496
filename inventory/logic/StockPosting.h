#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "foundation/logic/text/Money.h"

#include <QString>

class Tdata;

// One stored line as the posting moves it: quantity in smallest units, the line's own amount.
struct StockLineMove {
    QString location; // the location's name, which names its stock table
    QString productCode;
    double quantity = 0;
    Money amount;
    QString moveDate; // the 库存3 row's 日期: the document's date
};

// Moves one line into (direction +1) or out of (-1) stock: the location's stock table (checked in the
// catalogue, then quoted), the product's 库存 row, one new 库存3 row. Expects an open transaction.
// Fails, in words, on a missing stock table, product or stock row: the caller rolls back.
Result<void> PostStockLine(const Tdata &data, const StockLineMove &move, int direction);
// Every stored line of the document in 序号 order; the kind's StockEffect gives the direction (In adds on
// approval, Out removes). Lines without a location ("" or "0") are skipped.
Result<void> postDocumentStock(const Tdata &data, const DocumentKindInfo &kind, const QString &number,
                               const QString &moveDate, bool approve);
// Marks the order the document was made from approved and finished (approve) or back to unapproved and
// unfinished; nothing for an empty order number or a kind that completes no order (nor for an order deleted
// since: the document still posts).
Result<void> CompleteLinkedOrder(const Tdata &data, const DocumentKindInfo &kind, const QString &orderNumber,
                                 bool approve);
