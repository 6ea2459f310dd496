/*
 * Checks and posts transfers that move a product's stock from one location to another.
 * checkTransferLines tests stored lines, and transferStockShortage tests lines as entered. Both
 * sum what each product and out-location need and compare that sum with the out-location's stock
 * through shortage. postTransfer first reads every line, then checks all locations and products
 * and loads pack data. On approval it tests shortages again, then adjusts both location rows of
 * each line and writes two 库存3 rows. Reversal runs the same loop with signs flipped and no
 * shortage test.
 */
#include "inventory/logic/TransferPosting.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/stock/UnitNames.h"
#include "inventory/logic/LineFill.h"
#include "inventory/logic/StockPosting.h"
#include "inventory/logic/StockTables.h"

#include <QSet>
#include <QSqlQuery>

namespace {

// Both locations named, different, listed in 货位 and with a stock table; `listed` keeps the names found in
// 货位, so each is read once per posting.
Result<void> checkLocations(StockTableSession &tables, QSet<QString> &listed, const QString &out, const QString &in,
                            int row)
{
    const QString where = QStringLiteral("第%1行: ").arg(row);
    // An empty location or "0" both count as not chosen.
    if (out.isEmpty() || in.isEmpty() || out == QStringLiteral("0") || in == QStringLiteral("0"))
        return makeError(where + QStringLiteral("请选择调出仓库和调入仓库!"), {}, ErrorKind::Invalid);
    if (out == in) return makeError(where + QStringLiteral("警告!调出仓库不能等于调入仓库!"), {}, ErrorKind::Invalid);
    for (const QString &location : {out, in}) {
        // A name already found in 货位 is not queried again, but its stock table is still asked for
        // each time.
        if (!listed.contains(location)) {
            Result<QSqlQuery *> q =
                tables.run(QStringLiteral("select 货位名称 from 货位 where 货位名称=?"), {location});
            if (!q) return q.error();
            // finish() releases the query's result before the session's statement is used again.
            const bool found = (*q)->next();
            (*q)->finish();
            if (!found)
                return makeError(where + QStringLiteral("此货位[%1]不存在!").arg(location), {}, ErrorKind::NotFound);
            listed.insert(location);
        }
        if (Result<QString> table = tables.locationTable(location); !table)
            return withKind(makeError(where + table.error().message), ErrorKind::NotFound);
    }
    return {};
}

// "" when the out-location holds `needed` of the product, else the warning.
Result<QString> shortage(const Tdata &data, StockTableSession &tables, const QString &out, const QString &code,
                         double needed)
{
    Result<LocationStockRow> row = tables.readLocationStock(out, code);
    if (!row) return row.error();
    // The 1e-9 margin keeps a floating sum that equals the stock, such as 0.1 + 0.2 against 0.3,
    // from counting as a shortage.
    if (needed <= row->quantity + 1e-9) return QString();
    Result<QVariant> unit = data.scalar(QStringLiteral("select 单位 from 商品 where 编码=?"), {code});
    if (!unit) return unit.error();
    return QStringLiteral("警告:[%1]的商品库存已经不够你现在要调出的数量了,现在库存为：%2%3")
        .arg(out, QString::number(row->quantity, 'g', 15), unitTextUnit(unit->toString()));
}

// Converts an entered line to smallest units with the product's stored unit factor; for example, 2
// in a unit with factor 12 gives 24.
Result<double> smallestUnits(const Tdata &data, const DocumentLine &line)
{
    Result<LineProduct> product = findLineProduct(data, line.productCode);
    if (!product) return product.error();
    Result<double> factor = storedLineFactor(product->unitData, product->units, line.enteredUnit);
    if (!factor) return factor.error();
    return line.enteredQuantity * *factor;
}

struct Move {
    QString out, in, code;
    double quantity = 0;
    Money amount;
};

// What the lines take out of one location: a product, the location it leaves, a quantity in smallest units.
struct Need {
    QString code, out;
    double quantity = 0;
};

// Refuses with the first out-location that holds less of a product than the lines of that product and
// location need together.
Result<void> refuseShortage(const Tdata &data, StockTableSession &tables, const QList<Need> &needs)
{
    // needed sums the quantities per (product, out-location). order keeps first-seen line order,
    // so the refusal names the first short pair the lines reach.
    QHash<QPair<QString, QString>, double> needed;
    QList<QPair<QString, QString>> order;
    for (const Need &n : needs) {
        const QPair<QString, QString> key{n.code, n.out};
        if (!needed.contains(key)) order << key;
        needed[key] += n.quantity;
    }
    for (const auto &key : order) {
        Result<QString> short_ = shortage(data, tables, key.second, key.first, needed.value(key));
        if (!short_) return short_.error();
        if (!short_->isEmpty()) return makeError(*short_, {}, ErrorKind::Refused);
    }
    return {};
}

} // namespace

Result<void> checkTransferLines(const Tdata &data, const QList<DocumentLine> &lines)
{
    StockTableSession tables(data);
    QSet<QString> listed;
    QList<Need> needs;
    for (const DocumentLine &l : lines) {
        if (Result<void> ok = checkLocations(tables, listed, l.outLocation, l.location, l.sequence); !ok) return ok;
        // Stored lines already hold smallest units, so their quantity is summed without
        // conversion.
        needs << Need{l.productCode, l.outLocation, l.quantity};
    }
    return refuseShortage(data, tables, needs);
}

Result<QString> transferStockShortage(const Tdata &data, const QList<DocumentLine> &lines, int index)
{
    // An index outside the lines yields "", which means no warning.
    if (index < 0 || index >= lines.size()) return QString();
    const DocumentLine &tested = lines.at(index);
    const QString out = tested.outLocation.trimmed();
    if (tested.productCode.trimmed().isEmpty() || out.isEmpty()) return QString();
    double needed = 0;
    for (const DocumentLine &l : lines) {
        // Every line with the same trimmed product and out-location counts, the tested line
        // included, each converted from its entered unit. For example, 2 of a factor-12 unit plus
        // 6 smallest units needs 30.
        if (l.productCode.trimmed() != tested.productCode.trimmed() || l.outLocation.trimmed() != out) continue;
        Result<double> q = smallestUnits(data, l);
        if (!q) return q.error();
        needed += *q;
    }
    StockTableSession tables(data);
    return shortage(data, tables, out, tested.productCode.trimmed(), needed);
}

Result<void> postTransfer(Tdata &data, const DocumentKindInfo &kind, const QString &number, const QString &moveDate,
                          bool approve)
{
    // postedLineValue supplies the value column or expression for each line, which is placed in
    // the select as %3.
    Result<QString> value = postedLineValue(data, kind, number, approve);
    if (!value) return value.error();
    const QString table = kind.lineTable.toString();
    // The count subquery is non-zero when the line's product exists in 商品.
    Result<QSqlQuery> q = data.read(
        QStringLiteral("select %1,%2,编码,数量,%3,序号,(select count(*) from 商品 where 商品.编码=%4.编码) from %4 "
                       "where 单号=? order by 序号")
            .arg(kind.outLocationColumn.toString(), kind.lineLocationColumn.toString(), *value, table),
        {number});
    if (!q) return q.error();
    // every line is read before any other statement runs: a server drops the rest of an unread result
    struct Stored {
        Move move;
        int sequence = 0;
        bool productExists = false;
    };
    QList<Stored> stored;
    for (QSqlQuery rows = std::move(q).value(); rows.next();)
        stored << Stored{Move{rows.value(0).toString().trimmed(), rows.value(1).toString().trimmed(),
                              rows.value(2).toString().trimmed(), rows.value(3).toDouble(),
                              Money::fromDouble(rows.value(4).toDouble())},
                         rows.value(5).toInt(), rows.value(6).toInt() != 0};
    // one session: each location checked once, each statement prepared once for every line
    StockTableSession tables(data);
    QSet<QString> listed;
    QList<Move> moves;
    QList<Need> needs;
    QStringList codes;
    for (const auto &[m, sequence, productExists] : stored) {
        // Lines without a product are skipped, not refused.
        if (m.code.isEmpty()) continue;
        // no side posts alone: every line's two locations are checked before anything moves
        if (Result<void> ok = checkLocations(tables, listed, m.out, m.in, sequence); !ok) return ok;
        // A missing product refuses the whole posting, reversal included, before any stock moves.
        if (!productExists)
            return makeError(QStringLiteral("商品[%1]不存在,不能记账!").arg(m.code), {}, ErrorKind::NotFound);
        moves << m;
        needs << Need{m.code, m.out, m.quantity};
        codes << m.code;
    }
    // Pack data for every product is loaded in one call before the stock writes.
    if (Result<void> r = tables.loadPacks(codes); !r) return r;
    // the stock may have left since the save: every out-location is tested again, as the save tests it
    if (approve)
        if (Result<void> r = refuseShortage(data, tables, needs); !r) return r;
    // Approval moves q out of m.out and into m.in; reversal negates both quantity and amount. For
    // example, 24 moved from A to B gives A -24 and B +24, and the reversal gives A +24 and B -24.
    const int sign = approve ? 1 : -1;
    for (const Move &m : moves) {
        const double q = sign * m.quantity;
        const Money a = approve ? m.amount : -m.amount;
        if (Result<double> r = tables.addLocationStock(m.out, m.code, -q, -a); !r) return r.error();
        if (Result<double> r = tables.addLocationStock(m.in, m.code, q, a); !r) return r.error();
        // Each line gets two 库存3 rows, the out side negative, so a location's rows sum to its
        // change.
        for (const auto &[location, quantity, amount] : {std::tuple{m.out, -q, -a}, std::tuple{m.in, q, a}}) {
            Result<int> row =
                tables.write(QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码)values(?,?,?,0,?,?)"),
                             {location, amount.toDouble(), moveDate, quantity, m.code});
            if (!row) return row.error();
        }
    }
    return {};
}
