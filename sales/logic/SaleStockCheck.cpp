#include "sales/logic/SaleStockCheck.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/CombinedStock.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QSqlQuery>

namespace sales {
namespace {

struct UnitRow {
    ProductUnits units;
    bool found = false;
};

Result<UnitRow> unitsOf(const Tdata &data, const QString &code)
{
    Result<QSqlQuery> q = data.run(QStringLiteral("select 单位,大包装,小包装 from 商品 where 编码=?"), {code});
    if (!q) return q.error();
    QSqlQuery row = std::move(q).value();
    if (!row.next()) return UnitRow{};
    return UnitRow{{row.value(0).toString(), row.value(1).toString().trimmed(), row.value(2).toDouble()}, true};
}

} // namespace

Result<std::optional<StockShortage>> CheckStockAvailable(const Tdata &data, const QList<DocumentLine> &lines, int row)
{
    if (row < 0 || row >= lines.size()) return std::optional<StockShortage>();
    const QString location = lines.at(row).location.trimmed();
    const QString code = lines.at(row).productCode.trimmed();
    if (location.isEmpty() || location == QStringLiteral("0") || code.isEmpty()) return std::optional<StockShortage>();
    if (!validateStockTableName(location)) return std::optional<StockShortage>();
    Result<QString> table = checkedTableName(data, location);
    if (!table) return std::optional<StockShortage>(); // no stock table: the location is not tested
    Result<QSqlQuery> q = data.run(QStringLiteral("select 数量 from %1 where 编码=?").arg(*table), {code});
    if (!q) return q.error();
    QSqlQuery stockRow = std::move(q).value();
    if (!stockRow.next()) return std::optional<StockShortage>();
    const double stock = stockRow.value(0).toDouble();

    Result<UnitRow> product = unitsOf(data, code);
    if (!product) return product.error();
    if (!product->found) return std::optional<StockShortage>();
    double needed = 0;
    for (const DocumentLine &line : lines)
        if (line.productCode.trimmed() == code && line.location.trimmed() == location)
            needed += ConvertToSmallestUnit(line.enteredQuantity, line.enteredUnit, product->units);
    if (needed <= stock) return std::optional<StockShortage>();
    const QString baseUnit = gbk::leftBytes(product->units.unitText.trimmed(), 2);
    return std::optional<StockShortage>(
        StockShortage{row, QStringLiteral("警告:[%1]的%2商品库存已经不够你现在要出货的数量了,现在库存为：%3%4")
                               .arg(location, code, numberText(stock), baseUnit)});
}

Result<std::optional<StockShortage>> firstStockShortage(const Tdata &data, const QList<DocumentLine> &lines)
{
    for (int row = 0; row < lines.size(); ++row) {
        Result<std::optional<StockShortage>> r = CheckStockAvailable(data, lines, row);
        if (!r || r->has_value()) return r;
    }
    return std::optional<StockShortage>();
}

} // namespace sales
