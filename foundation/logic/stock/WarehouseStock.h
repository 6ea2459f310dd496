#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;

// A location's own stock table, named after the location.
enum class StockTableMode { Create = 1, Drop = 2, Fill = 3 };

// Creates, drops or fills (every product of 库存 at 0, today's date) the stock table `name`. The name is
// checked first: a fixed table's name or one that cannot name a table is refused, and a new table's name as a new
// location's (validateNewStockTableName). Runs inside the caller's transaction, so a location's row and its table are
// made or removed together.
// A name already used by another table, index or view is refused in words (not the driver's statement).
Result<void> MaintainWarehouseStockTable(Tdata &data, StockTableMode mode, const QString &name);

// The name of a location's stock table: the location's own, but for a location an earlier version let take the name of
// a fixed table a later version added (schema::laterTableNames), whose table the upgrade moved aside to
// "<name>[库存]" (brackets are refused in location names, so no other location's table can take that name).
QString stockTableName(const QString &location);
// A location's stock table, quoted: the name checked (validateStockTableName) and the table found in the catalogue.
Result<QString> checkedStockTable(const Tdata &data, const QString &location);

// Makes the stock table of a location a set holds with its index, as the program makes a new location's and as the
// upgrade leaves one an earlier version made, whose longer name (validateStockTableName) a new location may no longer
// take: what a set of these locations holds, for the restore to compare a backup with.
Result<void> makeStockTableOf(Tdata &data, const QString &name);

// The one statement that adds a product's row to a location's stock table (`table` checked and quoted); bind the
// location, the product's code, the quantity, the amount (rounded to the cent), the date and the combined text.
QString stockRowStatement(const QString &table);

// The name of a stock table's index on 编码: "<name>[编码]"; where that would pass kLongestIdentifierBytes (a name an
// earlier version allowed) the name's beginning and a mark of the whole name, "<beginning>[编码-1a2b3c4d]", so that two
// names beginning alike keep two indexes. Brackets are refused in location names, so no location's table can ever
// take the name of another location's index, nor a shortened name the name of another's whole one.
QString stockTableIndexName(const QString &name);
// Whether that index carries the name whole.
bool stockTableIndexNamedWhole(const QString &name);
// The statement that makes that index (the name checked by validateStockTableName).
QString stockTableIndexStatement(const QString &name);
