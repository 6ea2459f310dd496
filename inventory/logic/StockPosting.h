#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;

namespace inventory {

// One line's movement of stock: `change` smallest units into stock (negative: out of it) at `location`.
struct StockLine {
    QString location; // the location whose stock table is posted; empty or "0": the line posts nothing
    QString code;     // 编码
    double change = 0;
    QString date; // 库存3.日期
};

// Which totals a posting moves besides the location's table and 库存.
enum class StockTotals {
    Main,          // 库存 (the back office's documents)
    MainAndSecond, // 库存 and 库存2, whose 组合库存 is copied from 库存 (the till)
};

// What one posting touched, for callers that report a missing location table.
struct StockPosted {
    bool posted = false;          // the product exists, so the totals and 库存3 were posted
    bool locationMissing = false; // no stock table for the location: that table was left out
};

// Posts one line inside the caller's transaction: the location's table, 库存 (and 库存2) move by the quantity
// and its value at the product's current 进价, each by a relative update of a row that exists (rows are never
// created); their 组合库存 is the new quantity ÷ 小包装 as the unit combination; one signed row goes to 库存3.
// A product no longer in 商品 posts nothing. Any failing statement fails the posting.
Result<StockPosted> PostStockLine(const Tdata &data, const StockLine &line, StockTotals totals);

} // namespace inventory
