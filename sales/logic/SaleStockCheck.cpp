#include "sales/logic/SaleStockCheck.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/StatementCache.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/stock/CombinedStock.h"
#include "foundation/logic/text/GbkCodec.h"
#include "inventory/logic/LineFill.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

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

// The stock test of a sale's lines: statements prepared once, each location's table checked once, each
// product's units read once.
class StockChecker {
  public:
    explicit StockChecker(const Tdata &data) : m_data(data), m_statements(data) {}
    // `keys`: keysOf(lines)
    Result<std::optional<StockShortage>> check(const QList<DocumentLine> &lines, const QList<LineKey> &keys, int row);

  private:
    std::optional<QString> stockTable(const QString &location);
    Result<UnitRow> unitsOf(const QString &code);

    const Tdata &m_data;
    StatementCache m_statements;
    QHash<QString, std::optional<QString>> m_tables;
    QHash<QString, UnitRow> m_units;
};

// The quoted stock table of a location; none when the name is not a table name or has no table.
std::optional<QString> StockChecker::stockTable(const QString &location)
{
    if (const auto known = m_tables.constFind(location); known != m_tables.constEnd()) return *known;
    std::optional<QString> table;
    if (validateStockTableName(location))
        if (Result<QString> checked = checkedTableName(m_data, location)) table = *checked;
    m_tables.insert(location, table);
    return table;
}

namespace {
// A product's units from 单位, 大包装, 小包装 and 换算数, read from `first` on.
UnitRow unitRowOf(const QSqlQuery &row, int first)
{
    UnitRow units;
    units.units = {row.value(first).toString(), row.value(first + 1).toString().trimmed(),
                   row.value(first + 2).toDouble()};
    for (const QChar ch : row.value(first + 3).toString().trimmed())
        if (!ch.isSpace()) units.unitNames << QString(ch);
    units.found = true;
    return units;
}
} // namespace

Result<UnitRow> StockChecker::unitsOf(const QString &code)
{
    if (const auto known = m_units.constFind(code); known != m_units.constEnd()) return *known;
    Result<QSqlQuery *> q =
        m_statements.run(QStringLiteral("select 单位,大包装,小包装,换算数 from 商品 where 编码=?"), {code});
    if (!q) return q.error();
    QSqlQuery &row = **q;
    const UnitRow units = row.next() ? unitRowOf(row, 0) : UnitRow{};
    row.finish();
    m_units.insert(code, units);
    return units;
}

Result<std::optional<StockShortage>> StockChecker::check(const QList<DocumentLine> &lines, const QList<LineKey> &keys,
                                                         int row)
{
    if (row < 0 || row >= lines.size()) return std::optional<StockShortage>();
    const auto &[code, location] = keys.at(row);
    if (location.isEmpty() || location == QStringLiteral("0") || code.isEmpty()) return std::optional<StockShortage>();
    const std::optional<QString> table = stockTable(location);
    if (!table) return std::optional<StockShortage>(); // no stock table: the location is not tested
    // the product's units with its row in the location, in one read (a product already read keeps its units)
    Result<QSqlQuery *> q =
        m_statements.run(QStringLiteral("select s.数量,p.单位,p.大包装,p.小包装,p.换算数 from %1 s left join 商品 p on "
                                        "p.编码=s.编码 where s.编码=?")
                             .arg(*table),
                         {code});
    if (!q) return q.error();
    QSqlQuery &stockRow = **q;
    if (!stockRow.next()) return std::optional<StockShortage>(); // no row in the location: not tested
    const double stock = stockRow.value(0).toDouble();
    if (!m_units.contains(code)) m_units.insert(code, stockRow.value(1).isNull() ? UnitRow{} : unitRowOf(stockRow, 1));
    stockRow.finish();

    Result<UnitRow> product = unitsOf(code);
    if (!product) return product.error();
    if (!product->found) return std::optional<StockShortage>();
    double needed = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (keys.at(i) != keys.at(row)) continue;
        // the save's own conversion: an empty unit is the base unit; a unit it refuses is its to refuse
        const Result<double> factor = storedLineFactor(product->units, product->unitNames, lines.at(i).enteredUnit);
        if (factor) needed += lines.at(i).enteredQuantity * *factor;
    }
    if (needed <= stock) return std::optional<StockShortage>();
    const QString baseUnit = gbk::leftBytes(product->units.unitText.trimmed(), 2);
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
