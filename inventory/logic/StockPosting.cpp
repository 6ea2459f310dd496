#include "inventory/logic/StockPosting.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/CombinedStock.h"

#include <QSqlQuery>

namespace {

struct PackData {
    double packSize = 0;
    QString ratios, units;
};

QString combinedText(const PackData &p, double quantity)
{
    return combinedStockOfSmallest(quantity, p.packSize, p.ratios, p.units);
}

// Adds the signed quantity and amount to the product's row of `table` (already quoted).
Result<void> moveRow(const Tdata &data, const QString &table, const QString &where, const PackData &pack,
                     const StockLineMove &move, double quantity, double amount)
{
    Result<QSqlQuery> q = data.run(QStringLiteral("select 数量 from %1 where 编码=?").arg(table), {move.productCode});
    if (!q) return q.error();
    QSqlQuery row = std::move(q).value();
    if (!row.next())
        return makeError(QStringLiteral("%1中没有商品[%2]的库存记录,不能记账!").arg(where, move.productCode), {},
                         ErrorKind::NotFound);
    const double newQuantity = row.value(0).toDouble() + quantity;
    Result<QSqlQuery> done =
        data.run(QStringLiteral("update %1 set 数量=数量+?,金额=金额+?,组合库存=? where 编码=?").arg(table),
                 {quantity, amount, combinedText(pack, newQuantity), move.productCode});
    if (!done) return done.error();
    return {};
}

// 库存2 follows 库存 and takes its combined text; a product without a 库存2 row is not counted there.
Result<void> moveSecondTotal(const Tdata &data, const QString &code, double quantity, double amount)
{
    Result<QSqlQuery> done = data.run(
        QStringLiteral("update 库存2 set 数量=数量+?,金额=金额+?,组合库存=(select 组合库存 from 库存 where 编码=?) "
                       "where 编码=?"),
        {quantity, amount, code, code});
    if (!done) return done.error();
    return {};
}

} // namespace

Result<void> PostStockLine(const Tdata &data, const StockLineMove &move, int direction)
{
    const QString missingLocation = QStringLiteral("警告：下面的存放仓库--[%1]已经被删除!").arg(move.location);
    Result<QString> table = validateStockTableName(move.location) ? checkedTableName(data, move.location)
                                                                  : Result<QString>(makeError(missingLocation));
    if (!table && !move.missingLocationLeftOut) return makeError(missingLocation, {}, ErrorKind::NotFound);

    Result<QSqlQuery> q =
        data.run(QStringLiteral("select 小包装,柜组,换算数 from 商品 where 编码=?"), {move.productCode});
    if (!q) return q.error();
    QSqlQuery product = std::move(q).value();
    if (!product.next())
        return makeError(QStringLiteral("商品[%1]不存在,不能记账!").arg(move.productCode), {}, ErrorKind::NotFound);
    const PackData pack{product.value(0).toDouble(), product.value(1).toString(), product.value(2).toString()};

    const double quantity = direction * move.quantity;
    const double amount = (direction > 0 ? move.amount : -move.amount).toDouble();
    if (table)
        if (Result<void> r =
                moveRow(data, *table, QStringLiteral("仓库[%1]").arg(move.location), pack, move, quantity, amount);
            !r)
            return r;
    if (Result<void> r = moveRow(data, QStringLiteral("库存"), QStringLiteral("总库存"), pack, move, quantity, amount);
        !r)
        return r;
    if (move.secondTotal)
        if (Result<void> r = moveSecondTotal(data, move.productCode, quantity, amount); !r) return r;
    Result<QSqlQuery> row =
        data.run(QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码)values(?,?,?,0,?,?)"),
                 {move.location, amount, move.moveDate, quantity, move.productCode});
    if (!row) return row.error();
    return {};
}

Result<void> postDocumentStock(const Tdata &data, const DocumentKindInfo &kind, const QString &number,
                               const QString &moveDate, bool approve)
{
    int direction = 0;
    if (kind.stock == StockEffect::In)
        direction = approve ? +1 : -1;
    else if (kind.stock == StockEffect::Out)
        direction = approve ? -1 : +1;
    else if (kind.stock == StockEffect::None)
        return {};
    else
        return makeError(QStringLiteral("此类单据的库存记账尚未提供"));

    // A kind that moves goods at cost values each line at the product's current 进价, not at its own amount.
    const QString value = kind.stockAtPurchasePrice
                              ? QStringLiteral("数量*coalesce((select 进价 from 商品 where 商品.编码=l.编码),0)")
                              : QStringLiteral("金额");
    Result<QSqlQuery> q = data.run(QStringLiteral("select %1,编码,数量,%2 from %3 l where 单号=? order by 序号")
                                       .arg(kind.lineLocationColumn.toString(), value, kind.lineTable.toString()),
                                   {number});
    if (!q) return q.error();
    QSqlQuery lines = std::move(q).value();
    QList<StockLineMove> moves;
    while (lines.next()) {
        const QString location = lines.value(0).toString().trimmed();
        if (location.isEmpty() || location == QStringLiteral("0")) continue;
        moves << StockLineMove{location, lines.value(1).toString().trimmed(), lines.value(2).toDouble(),
                               Money::fromDouble(lines.value(3).toDouble()), moveDate};
    }
    for (const StockLineMove &move : moves)
        if (Result<void> r = PostStockLine(data, move, direction); !r) return r;
    return {};
}

Result<void> CompleteLinkedOrder(const Tdata &data, const DocumentKindInfo &kind, const QString &orderNumber,
                                 bool approve)
{
    const QString order = orderNumber.trimmed();
    if (order.isEmpty() || !kind.completes) return {};
    const QString table = documentKind(*kind.completes).numberTable.toString();
    Result<QSqlQuery> done =
        approve
            ? data.run(QStringLiteral("update %1 set 审核标志=1,完成标志='已完成',日期=? where 单号=?").arg(table),
                       {todayText(), order})
            : data.run(QStringLiteral("update %1 set 审核标志=0,完成标志='未完成' where 单号=?").arg(table), {order});
    if (!done) return done.error();
    return {};
}
