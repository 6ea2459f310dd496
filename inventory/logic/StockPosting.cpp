/*
 * Posts a document's stock effect on approval and reverses it on un-approval. postDocumentStock
 * turns the kind's stock effect into a direction, and hands transfers and stocktakes to their own
 * posting. It reads every line with its pack data and 库存 quantity in one joined query, and seeds a
 * StockTableSession with what it read. loadDocumentRows loads the rest, and postLine moves each
 * line through the location table, 库存, optionally 库存2 and one 库存3 row. postedLineValue decides the
 * money each line posts. CompleteLinkedOrder closes or reopens the order a document delivers. None
 * of these functions opens a transaction itself.
 */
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
    // A missing location table is tolerated only for a line marked missingLocationLeftOut with a
    // NotFound error. That line still updates 库存 and 库存3.
    if (!table && (!move.missingLocationLeftOut || table.error().kind != ErrorKind::NotFound)) return table.error();

    Result<std::optional<StockPack>> product = tables.packOf(move.productCode);
    if (!product) return product.error();
    // A product the session knows as absent stops the posting with its code named.
    if (!product->has_value())
        return makeError(QStringLiteral("商品[%1]不存在,不能记账!").arg(move.productCode), {}, ErrorKind::NotFound);

    // Example: a receipt of 5 worth 50 posts +5 and +50 on approval, and -5 and -50 on reversal.
    // The sign applies to quantity and amount alike.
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
    // One 库存3 row is written per line with 标记 0 and the signed numbers, under move.location even
    // when that location had no table.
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
    // `codes` may repeat. `locations` keeps each location once, in first-seen order, with its
    // product codes grouped in byLocation.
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
            // NotFound locations are skipped here, and postLine decides whether the line may go
            // without its table.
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
    // A fresh session with nothing preloaded, so each read happens inside postLine. The default
    // noun 存放仓库 is used.
    StockTableSession tables(data);
    return postLine(tables, move, direction);
}

Result<QString> postedLineValue(Tdata &data, const DocumentKindInfo &kind, const QString &number, bool approve)
{
    const QString table = kind.lineTable.toString();
    // Kinds not held at purchase price post the line's own 金额.
    if (!kind.stockAtPurchasePrice) return table + QStringLiteral(".金额");
    const QString atCost =
        QStringLiteral("%1.数量*coalesce((select 进价 from 商品 where 商品.编码=%1.编码),0)").arg(table);
    // a line approved before its value was kept goes back at today's 进价
    if (!approve) return QStringLiteral("coalesce(%1.记账金额,%2)").arg(table, atCost);
    // On approval the cost is stored, rounded to 2 places, so a later reversal takes back exactly
    // what was posted. Example: 数量 4 × 进价 2.555 stores 10.22.
    if (Result<int> kept = data.write(
            QStringLiteral("update %1 set 记账金额=round(cast(%2 as numeric),2) where 单号=?").arg(table, atCost),
            {number});
        !kept)
        return kept.error();
    return table + QStringLiteral(".记账金额");
}

Result<void> postDocumentStock(Tdata &data, const DocumentKindInfo &kind, const QString &number,
                               const QString &moveDate, bool approve)
{
    // In: approve +1, reverse -1. Out: approve -1, reverse +1. None posts nothing, and the
    // remaining effects are handed over.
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
    // the lines with their products' pack data and 库存 quantities, in one read
    Result<ReadRows> q = data.rows(
        QStringLiteral("select %1.%2,%1.编码,%1.数量,%3,p.编码,p.小包装,p.柜组,p.换算数,k.编码,k.数量 from %1 "
                       "left join 商品 p on p.编码=%1.编码 left join 库存 k on k.编码=%1.编码 "
                       "where %1.单号=? order by %1.序号")
            .arg(kind.lineTable.toString(), kind.lineLocationColumn.toString(), *value),
        {number});
    if (!q) return q.error();
    ReadRows lines = std::move(q).value();
    StockTableSession tables(data);
    QList<StockLineMove> moves;
    moves.reserve(lines.size());
    while (lines.next()) {
        const QString location = lines.value(0).toString().trimmed();
        // Lines with an empty location or "0" are neither posted nor written to 库存3.
        if (location.isEmpty() || location == QStringLiteral("0")) continue;
        const QString stored = lines.value(1).toString(), code = stored.trimmed();
        moves << StockLineMove{location, code, lines.value(2).toDouble(), Money::fromDouble(lines.value(3).toDouble()),
                               moveDate};
        if (stored != code) continue; // the move's code is not the one joined: the session reads it
        // A null p.编码 means no product. It is remembered as absent, so postLine reports it without
        // a second read.
        tables.rememberPack(code, lines.value(4).isNull() ? std::nullopt
                                                          : std::optional<StockPack>(StockPack{
                                                                lines.value(5).toDouble(), lines.value(6).toString(),
                                                                lines.value(7).toString()}));
        // A null k.编码 means no 库存 row, remembered as absent rather than as 0.
        tables.rememberTotal(code,
                             lines.value(8).isNull() ? std::nullopt : std::optional<double>(lines.value(9).toDouble()));
    }
    // Only what the join could not seed is read here, a few statements for all lines.
    if (Result<void> r = loadDocumentRows(tables, moves, kind.locationNoun); !r) return r;
    for (const StockLineMove &move : moves)
        if (Result<void> r = postLine(tables, move, direction, kind.locationNoun); !r) return r;
    return {};
}

Result<void> CompleteLinkedOrder(Tdata &data, const DocumentKindInfo &kind, const QString &orderNumber, bool approve)
{
    const QString order = orderNumber.trimmed();
    // Nothing happens without an order number or for a kind that completes no orders.
    if (order.isEmpty() || !kind.completes) return {};
    const QString table = documentKind(*kind.completes).numberTable.toString();
    if (approve) {
        Result<QSqlQuery> done =
            data.run(QStringLiteral("update %1 set 审核标志=1,完成标志='已完成',日期=? where 单号=?").arg(table),
                     {todayText(), order});
        if (!done) return done.error();
        return {};
    }
    // reopened only while no other approved document (of any kind that completes such orders) still delivers it;
    // the reversed document's own flag is already 0
    QStringList delivering;
    // The distinct head tables of every kind that completes the same order kind, each checked
    // once.
    for (const DocumentKindInfo &other : DocumentNumberPrefixes())
        if (other.completes == kind.completes && !delivering.contains(other.numberTable.toString()))
            delivering << other.numberTable.toString();
    QStringList stillDelivered;
    QVariantList values;
    for (const QString &head : delivering) {
        stillDelivered << QStringLiteral("exists(select 1 from %1 where 发票号=? and 审核标志=1)").arg(head);
        values << order;
    }
    // The order goes first for 单号=?, followed by one copy per exists clause. With two head tables
    // the values are the order three times.
    values.prepend(order);
    // When any approved document still delivers the order, the update matches no row and the order
    // stays completed.
    Result<QSqlQuery> done =
        data.run(QStringLiteral("update %1 set 审核标志=0,完成标志='未完成' where 单号=? and not (%2)")
                     .arg(table, stillDelivered.join(QStringLiteral(" or "))),
                 values);
    if (!done) return done.error();
    return {};
}
