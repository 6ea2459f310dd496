#include "inventory/logic/TransferPosting.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/GbkCodec.h"
#include "inventory/logic/LineFill.h"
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
    if (out.isEmpty() || in.isEmpty() || out == QStringLiteral("0") || in == QStringLiteral("0"))
        return makeError(where + QStringLiteral("请选择调出仓库和调入仓库!"), {}, ErrorKind::Invalid);
    if (out == in) return makeError(where + QStringLiteral("警告!调出仓库不能等于调入仓库!"), {}, ErrorKind::Invalid);
    for (const QString &location : {out, in}) {
        if (!listed.contains(location)) {
            Result<QSqlQuery *> q =
                tables.run(QStringLiteral("select 货位名称 from 货位 where 货位名称=?"), {location});
            if (!q) return q.error();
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
    if (needed <= row->quantity + 1e-9) return QString();
    Result<QVariant> unit = data.scalar(QStringLiteral("select 单位 from 商品 where 编码=?"), {code});
    if (!unit) return unit.error();
    return QStringLiteral("警告:[%1]的商品库存已经不够你现在要调出的数量了,现在库存为：%2%3")
        .arg(out, QString::number(row->quantity, 'g', 15), gbk::leftBytes(unit->toString().trimmed(), 2));
}

Result<double> smallestUnits(const Tdata &data, const DocumentLine &line)
{
    Result<LineProduct> product = findLineProduct(data, line.productCode);
    if (!product) return product.error();
    const QString unit = line.enteredUnit.trimmed().isEmpty() ? product->baseUnit : line.enteredUnit;
    Result<double> factor = lineUnitFactor(product->unitData, product->units, unit);
    if (!factor) return factor.error();
    return line.enteredQuantity * *factor;
}

struct Move {
    QString out, in, code;
    double quantity = 0;
    Money amount;
};

} // namespace

Result<void> checkTransferLines(const Tdata &data, const QList<DocumentLine> &lines)
{
    StockTableSession tables(data);
    QSet<QString> listed;
    QHash<QPair<QString, QString>, double> needed;
    QList<QPair<QString, QString>> order;
    for (const DocumentLine &l : lines) {
        if (Result<void> ok = checkLocations(tables, listed, l.outLocation, l.location, l.sequence); !ok) return ok;
        const QPair<QString, QString> key{l.productCode, l.outLocation};
        if (!needed.contains(key)) order << key;
        needed[key] += l.quantity;
    }
    for (const auto &key : order) {
        Result<QString> short_ = shortage(data, tables, key.second, key.first, needed.value(key));
        if (!short_) return short_.error();
        if (!short_->isEmpty()) return makeError(*short_, {}, ErrorKind::Refused);
    }
    return {};
}

Result<QString> transferStockShortage(const Tdata &data, const QList<DocumentLine> &lines, int index)
{
    if (index < 0 || index >= lines.size()) return QString();
    const DocumentLine &tested = lines.at(index);
    const QString out = tested.outLocation.trimmed();
    if (tested.productCode.trimmed().isEmpty() || out.isEmpty()) return QString();
    double needed = 0;
    for (const DocumentLine &l : lines) {
        if (l.productCode.trimmed() != tested.productCode.trimmed() || l.outLocation.trimmed() != out) continue;
        Result<double> q = smallestUnits(data, l);
        if (!q) return q.error();
        needed += *q;
    }
    StockTableSession tables(data);
    return shortage(data, tables, out, tested.productCode.trimmed(), needed);
}

Result<void> postTransfer(const Tdata &data, const DocumentKindInfo &kind, const QString &number,
                          const QString &moveDate, bool approve)
{
    Result<QSqlQuery> q = data.run(
        QStringLiteral("select %1,%2,编码,数量,数量*coalesce((select 进价 from 商品 where 商品.编码=l.编码),0),序号,"
                       "(select count(*) from 商品 where 商品.编码=l.编码) from %3 l where 单号=? order by 序号")
            .arg(kind.outLocationColumn.toString(), kind.lineLocationColumn.toString(), kind.lineTable.toString()),
        {number});
    if (!q) return q.error();
    QSqlQuery rows = std::move(q).value();
    // one session: each location checked once, each statement prepared once for every line
    StockTableSession tables(data);
    QSet<QString> listed;
    QList<Move> moves;
    QStringList codes;
    while (rows.next()) {
        const Move m{rows.value(0).toString().trimmed(), rows.value(1).toString().trimmed(),
                     rows.value(2).toString().trimmed(), rows.value(3).toDouble(),
                     Money::fromDouble(rows.value(4).toDouble())};
        if (m.code.isEmpty()) continue;
        // no side posts alone: every line's two locations are checked before anything moves
        if (Result<void> ok = checkLocations(tables, listed, m.out, m.in, rows.value(5).toInt()); !ok) return ok;
        if (rows.value(6).toInt() == 0)
            return makeError(QStringLiteral("商品[%1]不存在,不能记账!").arg(m.code), {}, ErrorKind::NotFound);
        moves << m;
        codes << m.code;
    }
    if (Result<void> r = tables.loadPacks(codes); !r) return r;
    const int sign = approve ? 1 : -1;
    for (const Move &m : moves) {
        const double q = sign * m.quantity;
        const Money a = approve ? m.amount : -m.amount;
        if (Result<double> r = tables.addLocationStock(m.out, m.code, -q, -a); !r) return r.error();
        if (Result<double> r = tables.addLocationStock(m.in, m.code, q, a); !r) return r.error();
        for (const auto &[location, quantity, amount] : {std::tuple{m.out, -q, -a}, std::tuple{m.in, q, a}}) {
            Result<QSqlQuery *> row =
                tables.run(QStringLiteral("insert into 库存3(货位,金额,日期,标记,数量,编码)values(?,?,?,0,?,?)"),
                           {location, amount.toDouble(), moveDate, quantity, m.code});
            if (!row) return row.error();
        }
    }
    return {};
}
