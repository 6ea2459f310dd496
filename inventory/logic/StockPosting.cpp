#include "inventory/logic/StockPosting.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "inventory/logic/StockTables.h"
#include "inventory/logic/StocktakePosting.h"
#include "inventory/logic/TransferPosting.h"

#include <QHash>
#include <QSqlQuery>

namespace {

// One line through the posting's session: its location table, 库存, 库存2 where asked, one 库存3 row.
Result<void> postLine(StockTableSession &tables, const StockLineMove &move, int direction,
                      QStringView locationNoun = u"存放仓库")
{
    Result<QString> table = tables.locationTable(move.location, locationNoun);
    if (!table && (!move.missingLocationLeftOut || table.error().kind != ErrorKind::NotFound)) return table.error();

    Result<std::optional<StockPack>> product = tables.packOf(move.productCode);
    if (!product) return product.error();
    if (!product->has_value())
        return makeError(QStringLiteral("商品[%1]不存在,不能记账!").arg(move.productCode), {}, ErrorKind::NotFound);

    const double quantity = direction * move.quantity;
    const Money amount = direction > 0 ? move.amount : -move.amount;
    if (table)
        if (Result<double> r = tables.addLocationStock(move.location, move.productCode, quantity, amount); !r)
            return r.error();
    if (Result<void> r = tables.addStockTotal(move.productCode, quantity, amount); !r) return r;
    // 库存2 follows 库存 and takes its combined text; a product without a 库存2 row is not counted there
    if (move.secondTotal)
        if (Result<int> done = tables.write(
                QStringLiteral("update 库存2 set 数量=数量+?,金额=round(cast(金额+? as numeric),2),组合库存=(select "
                               "组合库存 from 库存 where "
                               "编码=?) where 编码=?"),
                {quantity, amount.toDouble(), move.productCode, move.productCode});
            !done)
            return done.error();
    Result<int> row =
        tables.write(QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码)values(?,?,?,0,?,?)"),
                     {move.location, amount.toDouble(), move.moveDate, quantity, move.productCode});
    if (!row) return row.error();
    return {};
}

// The pack data and the stock rows of every line, read in a few statements before the lines move; a location
// without its table is left to the line, which names it.
Result<void> loadDocumentRows(StockTableSession &tables, const QList<StockLineMove> &moves, QStringView locationNoun)
{
    QStringList codes, locations;
    QHash<QString, QStringList> byLocation;
    for (const StockLineMove &move : moves) {
        codes << move.productCode;
        if (!byLocation.contains(move.location)) locations << move.location;
        byLocation[move.location] << move.productCode;
    }
    if (Result<void> r = tables.loadPacks(codes); !r) return r;
    for (const QString &location : locations) {
        Result<QString> table = tables.locationTable(location, locationNoun);
        if (!table) {
            if (table.error().kind == ErrorKind::NotFound) continue;
            return table.error();
        }
        if (Result<void> r = tables.loadQuantities(location, byLocation.value(location)); !r) return r;
    }
    return {};
}

} // namespace

Result<void> PostStockLine(Tdata &data, const StockLineMove &move, int direction)
{
    StockTableSession tables(data);
    return postLine(tables, move, direction);
}

Result<QString> postedLineValue(Tdata &data, const DocumentKindInfo &kind, const QString &number, bool approve)
{
    if (!kind.stockAtPurchasePrice) return QStringLiteral("金额");
    const QString table = kind.lineTable.toString();
    const QString atCost =
        QStringLiteral("数量*coalesce((select 进价 from 商品 where 商品.编码=%1.编码),0)").arg(table);
    // a line approved before its value was kept goes back at today's 进价
    if (!approve) return QStringLiteral("coalesce(记账金额,%1)").arg(atCost);
    if (Result<int> kept = data.write(
            QStringLiteral("update %1 set 记账金额=round(cast(%2 as numeric),2) where 单号=?").arg(table, atCost),
            {number});
        !kept)
        return kept.error();
    return QStringLiteral("记账金额");
}

Result<void> postDocumentStock(Tdata &data, const DocumentKindInfo &kind, const QString &number,
                               const QString &moveDate, bool approve)
{
    int direction = 0;
    if (kind.stock == StockEffect::In)
        direction = approve ? +1 : -1;
    else if (kind.stock == StockEffect::Out)
        direction = approve ? -1 : +1;
    else if (kind.stock == StockEffect::None)
        return {};
    else if (kind.stock == StockEffect::Transfer)
        return postTransfer(data, kind, number, moveDate, approve);
    else
        return postStocktake(data, kind, number, moveDate, approve);

    Result<QString> value = postedLineValue(data, kind, number, approve);
    if (!value) return value.error();
    Result<QSqlQuery> q = data.read(QStringLiteral("select %1,编码,数量,%2 from %3 where 单号=? order by 序号")
                                        .arg(kind.lineLocationColumn.toString(), *value, kind.lineTable.toString()),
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
    StockTableSession tables(data);
    if (Result<void> r = loadDocumentRows(tables, moves, kind.locationNoun); !r) return r;
    for (const StockLineMove &move : moves)
        if (Result<void> r = postLine(tables, move, direction, kind.locationNoun); !r) return r;
    return {};
}

Result<void> CompleteLinkedOrder(Tdata &data, const DocumentKindInfo &kind, const QString &orderNumber, bool approve)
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
