/*
 * Posts or reverses a stocktaking sheet against the stock of its one location. postStocktake opens
 * one StockTableSession and checks the sheet's location before anything else. It then either reads
 * the counted lines and approves them, or undoes an earlier approval. Approval sums the lines per
 * product and moves each product's existing 库存3 rows at the location into 盘点前库存3 as '移除'. It then
 * sets the location row to the counted total, records the row before and after in 盘点前库存, and
 * writes one 库存3 row per line, also kept as '写入'. Reversal depends on those records, written under
 * the same 单号.
 */
#include "inventory/logic/StocktakePosting.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/stock/UnitNames.h"
#include "inventory/logic/LineFill.h"
#include "inventory/logic/StockTables.h"

#include <QSqlQuery>

namespace {

// Trims the head's 货位 and refuses unless it is non-empty and found in 货位. Asking the session for
// its locationTable also refuses a listed location that has no stock table, so a bad sheet stops
// before any write.
Result<QString> sheetLocation(const Tdata &data, StockTableSession &tables, const DocumentKindInfo &kind,
                              const QString &number)
{
    Result<QVariant> location =
        data.scalar(QStringLiteral("select 货位 from %1 where 单号=?").arg(kind.numberTable.toString()), {number});
    if (!location) return location.error();
    const QString name = location->toString().trimmed();
    Result<QVariant> listed = data.scalar(QStringLiteral("select 货位名称 from 货位 where 货位名称=?"), {name});
    if (!listed) return listed.error();
    if (name.isEmpty() || !listed->isValid())
        return makeError(QStringLiteral("盘点仓库[%1]不存在!").arg(name), {}, ErrorKind::NotFound);
    if (Result<QString> table = tables.locationTable(name); !table) return table.error();
    return name;
}

// One counted sheet line, already converted to the product's smallest unit.
struct CountedLine {
    QString code;
    double quantity = 0; // smallest units
    Money amount;        // quantity × 进价
};

// The sheet's lines in smallest units; a line whose product is gone posts nothing. The products' pack data
// read with them is handed to `tables`, so 商品 is read once.
Result<QList<CountedLine>> countedLines(const Tdata &data, StockTableSession &tables, const DocumentKindInfo &kind,
                                        const QString &number)
{
    // The inner join drops lines whose product is not in 商品, and 编码<>'' drops empty lines.
    // Ordering by 序号 makes an error name the first bad line.
    Result<QSqlQuery> q = data.read(
        QStringLiteral("select l.编码,l.单位,l.盘存数量,p.单位,p.大包装,p.小包装,p.换算数,p.进价,l.序号,p.柜组 "
                       "from %1 l join 商品 p on p.编码=l.编码 where l.单号=? and l.编码<>'' order by l.序号")
            .arg(kind.lineTable.toString()),
        {number});
    if (!q) return q.error();
    QSqlQuery rows = std::move(q).value();
    QList<CountedLine> lines;
    while (rows.next()) {
        const QString code = rows.value(0).toString().trimmed();
        // Passes the product's 小包装, 柜组 and 换算数 columns for every row read, so the session needs no
        // second read of 商品.
        tables.rememberPack(code,
                            StockPack{rows.value(5).toDouble(), rows.value(9).toString(), rows.value(6).toString()});
        const QString where = QStringLiteral("第%1行[%2]: ").arg(rows.value(8).toInt()).arg(code);
        Result<double> counted = parseNumberText(rows.value(2).toString(), QStringLiteral("盘存数量"));
        // Errors carry the line's place, e.g. "第3行[A01]: " followed by the parse message.
        if (!counted) return withKind(makeError(where + counted.error().message), ErrorKind::Invalid);
        const ProductUnits units{rows.value(3).toString(), rows.value(4).toString().trimmed(),
                                 rows.value(5).toDouble()};
        const QStringList names = productUnitNames(rows.value(6).toString());
        QString unit = rows.value(1).toString().trimmed();
        // An empty unit means the count is already in smallest units. Otherwise, 2 counted in a
        // unit with factor 12 becomes 24, valued at 24 × 进价.
        Result<double> factor = unit.isEmpty() ? Result<double>(1.0) : lineUnitFactor(units, names, unit);
        if (!factor) return withKind(makeError(where + factor.error().message), ErrorKind::Invalid);
        const double quantity = *counted * *factor;
        lines << CountedLine{code, quantity, Money::fromDouble(quantity * rows.value(7).toDouble())};
    }
    return lines;
}

Result<void> run(StockTableSession &tables, const QString &sql, const QVariantList &values)
{
    Result<int> done = tables.write(sql, values);
    if (!done) return done.error();
    return {};
}

Result<void> approveSheet(StockTableSession &tables, const QString &number, const QString &location,
                          const QList<CountedLine> &lines, const QString &moveDate)
{
    // codes keeps each product once, in first-seen line order, while totals sums its lines. For
    // example, lines of A01 counting 5 and 7 become one total of 12.
    QStringList codes;
    QHash<QString, std::pair<double, Money>> totals;
    for (const CountedLine &l : lines) {
        if (!totals.contains(l.code)) codes << l.code;
        auto &t = totals[l.code];
        t.first += l.quantity;
        t.second += l.amount;
    }
    for (const QString &code : codes) {
        // The product's current 库存3 rows at the location are copied as '移除' before they are
        // deleted, so a reversal can put them back unchanged.
        if (Result<void> r = run(tables,
                                 QStringLiteral("insert into 盘点前库存3(单号,类别,货位,编码,数量,金额,日期,标记) "
                                                "select ?,'移除',货位,编码,数量,金额,日期,标记 from 库存3 "
                                                "where 编码=? and 货位=?"),
                                 {number, code, location});
            !r)
            return r;
        if (Result<void> r = run(tables, QStringLiteral("delete from 库存3 where 编码=? and 货位=?"), {code, location});
            !r)
            return r;
        const auto [quantity, amount] = totals.value(code);
        // the row as it was, kept for a reversal
        Result<LocationStockRow> before = tables.setLocationStock(location, code, quantity, amount);
        if (!before) return before.error();
        if (Result<void> r =
                run(tables,
                    QStringLiteral("insert into 盘点前库存(单号,货位,编码,原数量,原金额,新数量,新金额) "
                                   "values(?,?,?,?,?,?,?)"),
                    {number, location, code, before->quantity, before->amount.toDouble(), quantity, amount.toDouble()});
            !r)
            return r;
    }
    // Writes one 库存3 row per line, not per product, with 标记 0. The same values, prefixed with the
    // number, are kept in 盘点前库存3 as '写入'. The order of row matches both column lists.
    for (const CountedLine &l : lines) {
        const QVariantList row{location, l.amount.toDouble(), moveDate, l.quantity, l.code};
        if (Result<void> r =
                run(tables, QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码)values(?,?,?,0,?,?)"), row);
            !r)
            return r;
        if (Result<void> r = run(tables,
                                 QStringLiteral("insert into 盘点前库存3(单号,类别,货位,金额,日期,标记,数量,编码) "
                                                "values(?,'写入',?,?,?,0,?,?)"),
                                 QVariantList{number} + row);
            !r)
            return r;
    }
    // 库存 is rebuilt only for the products on the sheet.
    return tables.rebuildStockTotals(codes);
}

Result<void> reverseSheet(const Tdata &data, StockTableSession &tables, const QString &number, const QString &location)
{
    // Reads each product's change made by the approval (new minus old), not the old values, so
    // postings made after the approval are kept.
    Result<QSqlQuery> q =
        data.read(QStringLiteral("select 编码,新数量-原数量,新金额-原金额 from 盘点前库存 where 单号=? and 货位=?"),
                  {number, location});
    if (!q) return q.error();
    QSqlQuery rows = std::move(q).value();
    QStringList codes;
    QList<std::tuple<QString, double, Money>> changes;
    while (rows.next()) {
        codes << rows.value(0).toString();
        changes << std::tuple{rows.value(0).toString(), rows.value(1).toDouble(),
                              Money::fromDouble(rows.value(2).toDouble())};
    }
    // Takes each change off the location row. For example, book 10 counted as 12 gives a change of
    // 2; if a later posting raised the row to 15, reversal leaves 13.
    for (const auto &[code, quantity, amount] : changes)
        if (Result<double> r = tables.addLocationStock(location, code, -quantity, -amount); !r) return r.error();
    // the approval's rows are answered by opposite ones; the rows it removed come back as they were
    if (Result<void> r = run(tables,
                             QStringLiteral("insert into 库存3(货位,编码,数量,金额,日期,标记) "
                                            "select 货位,编码,case when 类别='写入' then -数量 else 数量 end,"
                                            "case when 类别='写入' then -金额 else 金额 end,日期,标记 "
                                            "from 盘点前库存3 where 单号=? order by 类别 desc"),
                             {number});
        !r)
        return r;
    // Deleting the kept records under this number lets the sheet be approved again without stale
    // rows.
    for (const char *table : {"盘点前库存", "盘点前库存3"})
        if (Result<void> r =
                run(tables, QStringLiteral("delete from %1 where 单号=?").arg(QString::fromUtf8(table)), {number});
            !r)
            return r;
    return tables.rebuildStockTotals(codes);
}

} // namespace

Result<void> postStocktake(Tdata &data, const DocumentKindInfo &kind, const QString &number, const QString &moveDate,
                           bool approve)
{
    // one session: each table checked once, each statement prepared once for every line
    StockTableSession tables(data);
    Result<QString> location = sheetLocation(data, tables, kind, number);
    if (!location) return location.error();
    // Reversal needs no lines; it works only from the records kept under this number and location.
    if (!approve) return reverseSheet(data, tables, number, *location);
    Result<QList<CountedLine>> lines = countedLines(data, tables, kind, number);
    if (!lines) return lines.error();
    return approveSheet(tables, number, *location, *lines, moveDate);
}
