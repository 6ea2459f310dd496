#include "inventory/logic/StockPosting.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/StatementCache.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/CombinedStock.h"

#include <QHash>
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

// What the lines of one posting share: the statements (prepared once), the checked stock tables by location
// and the products' pack data by code. Tables and products do not change while one posting runs.
class StockPoster {
  public:
    explicit StockPoster(const Tdata &data) : m_data(data), m_statements(data) {}

    Result<void> post(const StockLineMove &move, int direction);

  private:
    Result<QString> stockTable(const QString &location);
    Result<PackData> packOf(const QString &code);
    Result<void> moveRow(const QString &table, const QString &where, const PackData &pack, const StockLineMove &move,
                         double quantity, double amount);

    const Tdata &m_data;
    StatementCache m_statements;
    QHash<QString, Result<QString>> m_tables;
    QHash<QString, PackData> m_packs;
};

Result<QString> StockPoster::stockTable(const QString &location)
{
    if (const auto known = m_tables.constFind(location); known != m_tables.constEnd()) return *known;
    const QString missing = QStringLiteral("警告：下面的存放仓库--[%1]已经被删除!").arg(location);
    Result<QString> table =
        validateStockTableName(location) ? checkedTableName(m_data, location) : Result<QString>(makeError(missing));
    if (!table) table = makeError(missing, {}, ErrorKind::NotFound);
    m_tables.insert(location, table);
    return table;
}

Result<PackData> StockPoster::packOf(const QString &code)
{
    if (const auto known = m_packs.constFind(code); known != m_packs.constEnd()) return *known;
    Result<QSqlQuery *> q =
        m_statements.run(QStringLiteral("select 小包装,柜组,换算数 from 商品 where 编码=?"), {code});
    if (!q) return q.error();
    QSqlQuery &product = **q;
    if (!product.next())
        return makeError(QStringLiteral("商品[%1]不存在,不能记账!").arg(code), {}, ErrorKind::NotFound);
    const PackData pack{product.value(0).toDouble(), product.value(1).toString(), product.value(2).toString()};
    product.finish();
    m_packs.insert(code, pack);
    return pack;
}

// Adds the signed quantity and amount to the product's row of `table` (already quoted).
Result<void> StockPoster::moveRow(const QString &table, const QString &where, const PackData &pack,
                                  const StockLineMove &move, double quantity, double amount)
{
    Result<QSqlQuery *> q =
        m_statements.run(QStringLiteral("select 数量 from %1 where 编码=?").arg(table), {move.productCode});
    if (!q) return q.error();
    QSqlQuery &row = **q;
    if (!row.next())
        return makeError(QStringLiteral("%1中没有商品[%2]的库存记录,不能记账!").arg(where, move.productCode), {},
                         ErrorKind::NotFound);
    const double newQuantity = row.value(0).toDouble() + quantity;
    row.finish();
    Result<QSqlQuery *> done =
        m_statements.run(QStringLiteral("update %1 set 数量=数量+?,金额=金额+?,组合库存=? where 编码=?").arg(table),
                         {quantity, amount, combinedText(pack, newQuantity), move.productCode});
    if (!done) return done.error();
    return {};
}

Result<void> StockPoster::post(const StockLineMove &move, int direction)
{
    Result<QString> table = stockTable(move.location);
    if (!table && !move.missingLocationLeftOut) return table.error();
    Result<PackData> pack = packOf(move.productCode);
    if (!pack) return pack.error();

    const double quantity = direction * move.quantity;
    const double amount = (direction > 0 ? move.amount : -move.amount).toDouble();
    if (table)
        if (Result<void> r =
                moveRow(*table, QStringLiteral("仓库[%1]").arg(move.location), *pack, move, quantity, amount);
            !r)
            return r;
    if (Result<void> r = moveRow(QStringLiteral("库存"), QStringLiteral("总库存"), *pack, move, quantity, amount); !r)
        return r;
    // 库存2 follows 库存 and takes its combined text; a product without a 库存2 row is not counted there
    if (move.secondTotal)
        if (Result<QSqlQuery *> done = m_statements.run(
                QStringLiteral("update 库存2 set 数量=数量+?,金额=金额+?,组合库存=(select 组合库存 from 库存 where "
                               "编码=?) where 编码=?"),
                {quantity, amount, move.productCode, move.productCode});
            !done)
            return done.error();
    Result<QSqlQuery *> row =
        m_statements.run(QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码)values(?,?,?,0,?,?)"),
                         {move.location, amount, move.moveDate, quantity, move.productCode});
    if (!row) return row.error();
    return {};
}

} // namespace

Result<void> PostStockLine(const Tdata &data, const StockLineMove &move, int direction)
{
    StockPoster poster(data);
    return poster.post(move, direction);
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
    StockPoster poster(data);
    for (const StockLineMove &move : moves)
        if (Result<void> r = poster.post(move, direction); !r) return r;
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
