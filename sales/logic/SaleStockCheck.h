#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentRecord.h"

#include <QList>
#include <QString>

#include <optional>

class Tdata;

namespace sales {

// A line whose location holds less of its product than the document's lines of that product and location
// together need.
struct StockShortage {
    int row = -1; // index into the lines
    QString message; // "警告:[一号库]的S1商品库存已经不够你现在要出货的数量了,现在库存为：3个"
};

// The stock test of line `row`: sums, in smallest units, every line of the same product and the same location
// and compares the sum with that location's stock. A location without a stock table, a product without a
// row there, or a line without product or location passes.
Result<std::optional<StockShortage>> CheckStockAvailable(const Tdata &data, const QList<DocumentLine> &lines, int row);
// The test of every line in order; the first shortage, or nullopt when every line passes.
Result<std::optional<StockShortage>> firstStockShortage(const Tdata &data, const QList<DocumentLine> &lines);

} // namespace sales
