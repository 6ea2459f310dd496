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
    // The till's rules: 库存2 moves with 库存 (taking 库存's 组合库存; a product without a 库存2 row is left out
    // there), and a location without a stock table posts the totals and 库存3 only.
    bool secondTotal = false;
    bool missingLocationLeftOut = false;
};

// Moves one line into (direction +1) or out of (-1) stock through the stock-table services: the location's
// stock table (a product without a row there gets one at 0 first), the product's 库存 row, one new 库存3 row.
// Expects an open transaction. Fails, in words, on a missing stock table (unless the move leaves it out) or
// product: the caller rolls back. 组合库存 follows the new quantity.
Result<void> PostStockLine(Tdata &data, const StockLineMove &move, int direction);
// The column expression of the value a stored line moves: its own 金额, or for a kind that moves goods at cost
// the 记账金额 its approval keeps (quantity × the product's 进价 then, to the cent), so that a reversal posts
// back exactly what the approval posted. On approval (approve) the lines' 记账金额 is written first.
Result<QString> postedLineValue(Tdata &data, const DocumentKindInfo &kind, const QString &number, bool approve);
// Every stored line of the document in 序号 order; the kind's StockEffect gives the direction (In adds on
// approval, Out removes). Lines without a location ("" or "0") are skipped.
Result<void> postDocumentStock(Tdata &data, const DocumentKindInfo &kind, const QString &number,
                               const QString &moveDate, bool approve);
// Marks the order the document was made from approved and finished (approve) or back to unapproved and
// unfinished, the latter only while no other approved document delivers it; nothing for an empty order number or
// a kind that completes no order (nor for an order deleted since: the document still posts).
Result<void> CompleteLinkedOrder(Tdata &data, const DocumentKindInfo &kind, const QString &orderNumber, bool approve);
