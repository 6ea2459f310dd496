#include "inventory/logic/StockPosting.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/CombinedStock.h"

#include <QSqlQuery>

#include <optional>

namespace inventory {

namespace {

struct ProductCost {
    double purchasePrice = 0;
    double packSize = 0;
    QString ratios; // 柜组
    QString units;  // 换算数
};

Result<std::optional<ProductCost>> productCost(const Tdata &data, const QString &code)
{
    Result<QSqlQuery> q = data.run(QStringLiteral("select 进价,小包装,柜组,换算数 from 商品 where 编码=?"), {code});
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    if (!query.next()) return std::optional<ProductCost>();
    return std::optional<ProductCost>(ProductCost{query.value(0).toDouble(), query.value(1).toDouble(),
                                                  query.value(2).toString(), query.value(3).toString()});
}

// The back office's rule: the unit combination of the quantity in largest units.
QString combinedStockText(const ProductCost &product, double quantity)
{
    return combinedStockOfSmallest(quantity, product.packSize, product.ratios, product.units);
}

// A number in the shortest form the statements write, so 3 × 10.1 is stored as 30.3.
double shortest(double value)
{
    return numberText(value).toDouble();
}

// Moves one stock row (table already quoted) and sets its combined text; empty when the row is not there.
Result<std::optional<QString>> moveRow(const Tdata &data, const QString &table, const QString &code, double change,
                                       double value, const ProductCost &product)
{
    Result<QSqlQuery> moved = data.run(QStringLiteral("update %1 set 数量=数量+?,金额=金额+? where 编码=?").arg(table),
                                       {change, value, code});
    if (!moved) return moved.error();
    if (moved->numRowsAffected() < 1) return std::optional<QString>();
    Result<QVariant> quantity = data.scalar(QStringLiteral("select 数量 from %1 where 编码=?").arg(table), {code});
    if (!quantity) return quantity.error();
    const QString text = combinedStockText(product, quantity->toDouble());
    Result<QSqlQuery> combined =
        data.run(QStringLiteral("update %1 set 组合库存=? where 编码=?").arg(table), {text, code});
    if (!combined) return combined.error();
    return std::optional<QString>(text);
}

// The location's own table, or nothing when the location names none (a missing table is left out).
Result<std::optional<QString>> locationTable(const Tdata &data, const QString &location)
{
    if (!validateStockTableName(location)) return std::optional<QString>();
    Result<QString> table = checkedTableName(data, location);
    if (!table) {
        if (table.error().statement.isEmpty() && table.error().detail.isEmpty()) return std::optional<QString>();
        return table.error();
    }
    return std::optional<QString>(*table);
}

} // namespace

Result<StockPosted> PostStockLine(const Tdata &data, const StockLine &line, StockTotals totals)
{
    StockPosted posted;
    const QString location = line.location.trimmed();
    const QString code = line.code.trimmed();
    if (location.isEmpty() || location == QLatin1String("0") || code.isEmpty()) return posted;
    Result<std::optional<ProductCost>> product = productCost(data, code);
    if (!product) return product.error();
    if (!product->has_value()) return posted;
    const ProductCost &cost = **product;
    const double change = shortest(line.change);
    const double value = shortest(line.change * cost.purchasePrice);

    Result<std::optional<QString>> table = locationTable(data, location);
    if (!table) return table.error();
    posted.locationMissing = !table->has_value();
    if (table->has_value())
        if (auto moved = moveRow(data, **table, code, change, value, cost); !moved) return moved.error();

    Result<std::optional<QString>> total = moveRow(data, QStringLiteral("库存"), code, change, value, cost);
    if (!total) return total.error();
    if (totals == StockTotals::MainAndSecond && total->has_value()) {
        Result<QSqlQuery> second =
            data.run(QStringLiteral("update 库存2 set 数量=数量+?,金额=金额+?,组合库存=? where 编码=?"),
                     {change, value, **total, code});
        if (!second) return second.error();
    }

    Result<QSqlQuery> move =
        data.run(QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码) values(?,?,?,0,?,?)"),
                 {location, value, line.date, change, code});
    if (!move) return move.error();
    posted.posted = true;
    return posted;
}

} // namespace inventory
