/*
 * Covers the stock-limit alert and the shelf-life check. RebuildStockAlert checks the right,
 * resolves the source stock table and writes the log row. It then empties 库存报警表, reads each
 * product below its lower limit and formats it through fillAlertRow. It inserts those rows back
 * and commits, returning the rows it built. stockAlertStatement reads the table back by name.
 * stockAlertDataSet turns the returned rows into print data. ExpiredProducts scans every product
 * and works out its last good day in code rather than in SQL.
 */
#include "inventory/logic/StockAlerts.h"

#include "inventory/logic/StockTables.h"

#include "foundation/logic/database/InsertRows.h"
#include "foundation/logic/database/RowView.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/stock/CombinedStock.h"
#include "foundation/logic/stock/UnitNames.h"

#include <QHash>
#include <QStringList>

#include <QSqlQuery>
#include <algorithm>

namespace inventory {
namespace {

// Failure is reported through `checked` with an empty return, so the caller must test `checked`
// before using the text.
QString stockSource(const Tdata &data, const QString &location, Result<void> &checked)
{
    // An empty location means the whole-stock table 库存, which needs no lookup.
    if (location.trimmed().isEmpty()) return QStringLiteral("库存");
    Result<QString> table = LocationStockTable(data, location.trimmed());
    if (!table) {
        checked = table.error();
        return {};
    }
    return *table;
}

// One row filled in place: a list of 100,000 rows is not built by copies.
void fillAlertRow(StockAlertRow &r, const RowView &q, QHash<QString, QString> &units)
{
    const QString unitText = q.value(2).toString();
    // unitTextUnit runs once per distinct 单位 text. Later rows with the same text reuse the cached
    // result.
    auto known = units.constFind(unitText);
    if (known == units.constEnd()) known = units.insert(unitText, unitTextUnit(unitText));
    const QString unit = *known;
    const double upper = q.value(3).toDouble(), lower = q.value(4).toDouble(), pack = q.value(5).toDouble();
    const double stock = q.value(6).toDouble();
    // Limits are in packages and stock is in small units. Example: upper 5, lower 2, 小包装 10 give
    // high 50 and low 20. A stock of 7 then has shortfall 13 and excess 0.
    const double high = upper * pack, low = lower * pack;
    const double excess = upper > 0 && stock > high ? stock - high : 0; // an upper limit of 0 is none
    const double shortfall = stock < low ? low - stock : 0;
    r.code = q.value(0).toString();
    r.name = q.value(1).toString();
    r.unit = unitText;
    // Zero stock shows as 零 with no unit. Other stock is its number plus the cached unit.
    r.stock = stock == 0 ? QStringLiteral("零") : numberText(stock) + unit;
    // Both limits keep their package count, hence 件 rather than the product's unit.
    r.upperLimit = numberText(upper) + QStringLiteral("件");
    r.lowerLimit = numberText(lower) + QStringLiteral("件");
    r.excess = numberText(excess) + unit;
    r.shortfall = numberText(shortfall) + unit;
    r.over = excess > 0;
}

} // namespace

SqlStatement stockAlertStatement()
{
    // Ordered by the GBK term of 名称 and then by 编码 among equal names.
    return {QStringLiteral("select 编码,名称,单位,当前库存,库存上限,库存下限,超过库存上限,低于库存下限 from 库存报警表 "
                           "order by %1,编码")
                .arg(gbkOrderTerm(QStringLiteral("名称"))),
            {}};
}

ReportDataSet stockAlertDataSet(const QList<StockAlertRow> &rows)
{
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const StockAlertRow &r : rows)
        values << QVariantList{r.code, r.name, r.unit, r.stock, r.upperLimit, r.lowerLimit, r.excess, r.shortfall};
    return ReportDataSet(QStringLiteral("main_q"),
                         {QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("单位"),
                          QStringLiteral("当前库存"), QStringLiteral("库存上限"), QStringLiteral("库存下限"),
                          QStringLiteral("超过库存上限"), QStringLiteral("低于库存下限")},
                         values);
}

Result<QList<StockAlertRow>> RebuildStockAlert(Tdata &data, const QString &location, const OperatorContext &by)
{
    // The right is checked before the transaction opens.
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("库存报警查询")); !allowed) return allowed.error();
    TransactionScope tx(data);
    Result<void> checked;
    const QString source = stockSource(data, location, checked);
    // stockSource leaves `checked` failed for a location without a stock table, and that error is
    // returned here.
    if (!checked) return checked.error();
    if (Result<void> log = writeOperatorLog(data, by, QStringLiteral("库存报警查询"), QStringLiteral("一般")); !log)
        return log.error();
    // The table is emptied inside the transaction, so its old rows go only when the new ones are
    // committed with it.
    if (Result<int> gone = data.write(QStringLiteral("delete from 库存报警表")); !gone) return gone.error();
    // the whole stock of each product against its lower limit, numbers compared as numbers
    QList<StockAlertRow> rows;
    QHash<QString, QString> units; // 单位 → its first character
    // The left join with coalesce counts a product without a stock row as 0, so it is listed
    // whenever its lower limit times 小包装 is above 0.
    Result<void> read = data.each(
        QStringLiteral("select p.编码,p.品名,p.单位,p.上限,p.下限,p.小包装,coalesce(s.数量,0) from 商品 p "
                       "left join %1 s on s.编码=p.编码 where coalesce(s.数量,0)<p.下限*p.小包装 order by p.编码")
            .arg(source),
        {}, [&](const RowView &found) {
            // Each row is built in place at the list's end. Returning true keeps the read going to
            // the last row.
            fillAlertRow(rows.emplaceBack(), found, units);
            return true;
        });
    if (!read) return read.error();
    const QStringList columns{QStringLiteral("编码"),         QStringLiteral("名称"),        QStringLiteral("单位"),
                              QStringLiteral("当前库存"),     QStringLiteral("库存上限"),    QStringLiteral("库存下限"),
                              QStringLiteral("超过库存上限"), QStringLiteral("低于库存下限")};
    Result<void> added =
        insertRows(data, QStringLiteral("库存报警表"), columns, rows.size(), [&rows](qsizetype i, QVariantList &v) {
            const StockAlertRow &r = rows.at(i);
            v << r.code << r.name << r.unit << r.stock << r.upperLimit << r.lowerLimit << r.excess << r.shortfall;
        });
    if (!added) return added.error();
    if (Result<void> c = tx.commit(); !c) return c.error();
    // The rows as built are returned, not read back, so the caller sees what this rebuild wrote.
    return rows;
}

Result<QList<ExpiredProduct>> ExpiredProducts(const Tdata &data, const QDate &today)
{
    Result<QSqlQuery> q =
        data.read(QStringLiteral("select 编码,条码,品名,公司名,生产日期,保质期 from 商品 order by %1,生产日期")
                      .arg(gbkOrderTerm(QStringLiteral("品名"))));
    if (!q) return q.error();
    QList<ExpiredProduct> found;
    // The query is moved out of the Result, and every product is scanned.
    for (QSqlQuery rows = std::move(q).value(); rows.next();) {
        const QString madeText = rows.value(4).toString().trimmed();
        const QDate made = QDate::fromString(madeText, QStringLiteral("yyyy-MM-dd"));
        // A malformed or empty text gives an invalid date. Years before 1900 are treated as no
        // date.
        if (!made.isValid() || made.year() < 1900) continue; // "1899-12-30" stands for no date
        bool whole = false;
        // toInt fails on text like "30.5" or an empty field, and that product is skipped.
        const int days = rows.value(5).toString().trimmed().toInt(&whole);
        if (!whole) continue;
        // Only a last good day strictly before `today` counts. Made plus the shelf days equal to
        // today is not expired.
        if (made.addDays(days) >= today) continue;
        // The production date is kept trimmed, while the shelf life is kept as read.
        found << ExpiredProduct{rows.value(0).toString(),
                                rows.value(1).toString(),
                                rows.value(2).toString(),
                                rows.value(3).toString(),
                                madeText,
                                rows.value(5).toString()};
    }
    return found;
}

} // namespace inventory
