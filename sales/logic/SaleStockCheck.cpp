#include "sales/logic/SaleStockCheck.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/stock/CombinedStock.h"
#include "foundation/logic/stock/UnitNames.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "inventory/logic/LineFill.h"

#include <QHash>
#include <QSet>

namespace sales {
namespace {

using LineKey = std::pair<QString, QString>; // trimmed product code and location

QList<LineKey> keysOf(const QList<DocumentLine> &lines)
{
    QList<LineKey> keys;
    keys.reserve(lines.size());
    for (const DocumentLine &line : lines)
        keys.append({line.productCode.trimmed(), line.location.trimmed()});
    return keys;
}

struct UnitRow {
    ProductUnits units;
    QStringList unitNames; // 换算数
    bool found = false;
};

// A product's row in a location's stock table, with the product's units (not found: no 商品 row).
struct StockRow {
    double stock = 0;
    UnitRow product;
};

// The stock test of a sale's lines: each location's table checked once, and the rows of the lines' products in it
// read with their units in one statement per location (in slices).
class StockChecker {
  public:
    explicit StockChecker(const Tdata &data) : m_data(data) {}
    // `keys`: keysOf(lines)
    Result<std::optional<StockShortage>> check(const QList<DocumentLine> &lines, const QList<LineKey> &keys, int row);

  private:
    std::optional<QString> stockTable(const QString &location);
    Result<void> loadLocation(const QString &location, const QString &table, const QList<LineKey> &keys);

    const Tdata &m_data;
    QHash<QString, std::optional<QString>> m_tables;
    QSet<QString> m_loaded;               // locations whose rows are read
    QHash<LineKey, StockRow> m_rows;      // the rows found
    QHash<LineKey, QList<int>> m_linesOf; // the lines of each product and location, once per sale
};

// The quoted stock table of a location; none when the name is not a table name or has no table.
std::optional<QString> StockChecker::stockTable(const QString &location)
{
    if (const auto known = m_tables.constFind(location); known != m_tables.constEnd()) return *known;
    std::optional<QString> table;
    if (Result<QString> checked = checkedStockTable(m_data, location)) table = *checked;
    m_tables.insert(location, table);
    return table;
}

namespace {
// A product's units from 单位, 大包装, 小包装 and 换算数, read from `first` on.
UnitRow unitRowOf(const ReadRows &row, int first)
{
    UnitRow units;
    units.units = {row.value(first).toString(), row.value(first + 1).toString().trimmed(),
                   row.value(first + 2).toDouble()};
    units.unitNames = productUnitNames(row.value(first + 3).toString());
    units.found = true;
    return units;
}
} // namespace

// Reads the rows of every product the lines take from `location`, each with its units.
Result<void> StockChecker::loadLocation(const QString &location, const QString &table, const QList<LineKey> &keys)
{
    m_loaded.insert(location);
    QStringList codes;
    QSet<QString> seen;
    for (const auto &[code, at] : keys)
        if (at == location && !code.isEmpty() && !seen.contains(code)) {
            seen.insert(code);
            codes << code;
        }
    for (qsizetype from = 0; from < codes.size(); from += kInListSlice) {
        const QStringList slice = codes.mid(from, kInListSlice);
        Result<ReadRows> q = m_data.rows(
            QStringLiteral("select s.编码,s.数量,p.单位,p.大包装,p.小包装,p.换算数 from %1 s left join 商品 p on "
                           "p.编码=s.编码 where s.编码 in (%2)")
                .arg(table, placeholderList(slice.size())),
            QVariantList(slice.begin(), slice.end()));
        if (!q) return q.error();
        ReadRows rows = std::move(q).value();
        while (rows.next()) {
            const LineKey key{rows.value(0).toString(), location};
            if (m_rows.contains(key)) continue; // the first row of a product counts
            m_rows.insert(key,
                          StockRow{rows.value(1).toDouble(), rows.value(2).isNull() ? UnitRow{} : unitRowOf(rows, 2)});
        }
    }
    return {};
}

Result<std::optional<StockShortage>> StockChecker::check(const QList<DocumentLine> &lines, const QList<LineKey> &keys,
                                                         int row)
{
    if (row < 0 || row >= lines.size()) return std::optional<StockShortage>();
    const auto &[code, location] = keys.at(row);
    if (location.isEmpty() || location == QStringLiteral("0") || code.isEmpty()) return std::optional<StockShortage>();
    const std::optional<QString> table = stockTable(location);
    if (!table) return std::optional<StockShortage>(); // no stock table: the location is not tested
    if (!m_loaded.contains(location))
        if (Result<void> loaded = loadLocation(location, *table, keys); !loaded) return loaded.error();
    const auto found = m_rows.constFind(keys.at(row));
    if (found == m_rows.constEnd()) return std::optional<StockShortage>(); // no row in the location: not tested
    const double stock = found->stock;
    const UnitRow &product = found->product;
    if (!product.found) return std::optional<StockShortage>();
    if (m_linesOf.isEmpty())
        for (int i = 0; i < keys.size(); ++i)
            m_linesOf[keys.at(i)].append(i);
    double needed = 0;
    for (const int i : m_linesOf.value(keys.at(row))) {
        // the save's own conversion: an empty unit is the base unit; a unit it refuses is its to refuse
        const Result<double> factor = storedLineFactor(product.units, product.unitNames, lines.at(i).enteredUnit);
        if (factor) needed += lines.at(i).enteredQuantity * *factor;
    }
    if (needed <= stock) return std::optional<StockShortage>();
    const QString baseUnit = unitTextUnit(product.units.unitText);
    return std::optional<StockShortage>(
        StockShortage{row, QStringLiteral("警告:[%1]的%2商品库存已经不够你现在要出货的数量了,现在库存为：%3%4")
                               .arg(location, code, numberText(stock), baseUnit)});
}

} // namespace

Result<std::optional<StockShortage>> CheckStockAvailable(const Tdata &data, const QList<DocumentLine> &lines, int row)
{
    StockChecker checker(data);
    return checker.check(lines, keysOf(lines), row);
}

Result<std::optional<StockShortage>> firstStockShortage(const Tdata &data, const QList<DocumentLine> &lines)
{
    StockChecker checker(data);
    // every line of one product and location gets the same answer: each pair is tested at its first line
    const QList<LineKey> keys = keysOf(lines);
    QSet<LineKey> tested;
    for (int row = 0; row < lines.size(); ++row) {
        if (tested.contains(keys.at(row))) continue;
        tested.insert(keys.at(row));
        Result<std::optional<StockShortage>> r = checker.check(lines, keys, row);
        if (!r || r->has_value()) return r;
    }
    return std::optional<StockShortage>();
}

} // namespace sales
