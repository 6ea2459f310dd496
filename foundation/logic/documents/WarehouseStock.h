#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;

// A location's own stock table, named after the location.
enum class StockTableMode { Create = 1, Drop = 2, Fill = 3 };

// Creates, drops or fills (every product of 库存 at 0, today's date) the stock table `name`. The name is
// checked first: a fixed table's name or one that cannot name a table is refused. Runs inside the caller's
// transaction, so a location's row and its table are made or removed together.
Result<void> MaintainWarehouseStockTable(const Tdata &data, StockTableMode mode, const QString &name);
