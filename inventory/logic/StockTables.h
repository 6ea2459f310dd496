#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QString>
#include <QStringList>

class Tdata;

// The only code that writes a location's stock table or 库存 (the postings call it). Every function expects
// the caller's open transaction; quantities are in the product's smallest unit.

// A product's row in one location's stock table.
struct LocationStockRow {
    bool exists = false; // false: the table holds no row for the product (it reads as 0)
    double quantity = 0;
    Money amount;
    QString combined; // 组合库存
};

// The location's stock table checked in the catalogue and quoted. A location without one is refused and
// named: "警告：下面的存放仓库--[name]已经被删除!" (NotFound).
Result<QString> LocationStockTable(const Tdata &data, const QString &location);
Result<LocationStockRow> ReadLocationStock(const Tdata &data, const QString &location, const QString &code);
// Adds the product's row at 0 (today's date) when the table has none.
Result<void> EnsureLocationStockRow(const Tdata &data, const QString &location, const QString &code);
// Replaces the row's 数量 and 金额 (the row is added when missing); 组合库存 of the new quantity.
Result<void> SetLocationStock(const Tdata &data, const QString &location, const QString &code, double quantity,
                              Money amount);
// Adds a signed quantity and amount to the row (added at 0 first when missing); 组合库存 of the new quantity.
// Returns the new quantity.
Result<double> AddLocationStock(const Tdata &data, const QString &location, const QString &code, double quantity,
                                Money amount);
// Adds a signed quantity and amount to the product's 库存 row; a product without one gets it rebuilt from
// the location tables (which already hold the move) instead.
Result<void> AddStockTotal(const Tdata &data, const QString &code, double quantity, Money amount);
// The product's 库存 row as the sum over every location's table (a missing row counts 0); the row is added
// when missing; 组合库存 of the new quantity. A location of 货位 without a stock table is refused and named.
Result<void> RebuildStockTotal(const Tdata &data, const QString &code);
// The same for several products at once (one read per location table, whatever the number of locations).
Result<void> RebuildStockTotals(const Tdata &data, const QStringList &codes);
// The 组合库存 text of a quantity of the product: FormatCombinedStock of the quantity in largest units ("" for
// a product that is not there or whose units give no combination).
Result<QString> CombinedStockText(const Tdata &data, const QString &code, double quantity);
