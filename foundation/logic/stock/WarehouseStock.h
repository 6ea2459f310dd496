#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;

// A location's own stock table, named after the location.
enum class StockTableMode { Create = 1, Drop = 2, Fill = 3 };

// Creates, drops or fills (every product of 库存 at 0, today's date) the stock table `name`. The name is
// checked first: a fixed table's name or one that cannot name a table is refused. Runs inside the caller's
// transaction, so a location's row and its table are made or removed together.
// A name already used by another table, index or view is refused in words (not the driver's statement).
Result<void> MaintainWarehouseStockTable(Tdata &data, StockTableMode mode, const QString &name);

// The one statement that adds a product's row to a location's stock table (`table` checked and quoted); bind the
// location, the product's code, the quantity, the amount (rounded to the cent), the date and the combined text.
QString stockRowStatement(const QString &table);

// The name of a stock table's index on 编码: "<name>[编码]". Brackets are refused in location names, so no
// location's table can ever take the name of another location's index.
QString stockTableIndexName(const QString &name);
// The statement that makes that index (the name checked by validateStockTableName).
QString stockTableIndexStatement(const QString &name);
