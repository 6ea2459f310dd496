/*
 * Builds the period movement summary from a fixed list of six document kinds: the report's columns
 * and one read-only statement that sums each kind per product. movementColumns and
 * movementStatement both walk movementKinds in the same order, so the k-th quantity and amount
 * pair of the select lines up with the k-th pair of columns after 编码, 单位 and 品名. movementJob
 * filters by warehouse and product name. movementCategoryJob drops the name test, filters by
 * category and appends every non-sort-key column of 商品 to both the select and the columns.
 */
#include "reports/logic/MovementSummary.h"

#include "reports/logic/ReportFilters.h"

#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

namespace reports {

const QList<MovementKind> &movementKinds()
{
    // The order of this list sets the position of each column pair in the statement and in the
    // columns; the retitle of c[3] in movementColumns depends on the first entry.
    static const QList<MovementKind> kinds{
        {QStringLiteral("进货主"), QStringLiteral("进货子"), QStringLiteral("入库仓库"), QStringLiteral("采购进货数量"),
         QStringLiteral("采购进货金额")},
        {QStringLiteral("退货主"), QStringLiteral("退货子"), QStringLiteral("退货仓库"), QStringLiteral("采购退货数量"),
         QStringLiteral("采购退货金额")},
        {QStringLiteral("销售主"), QStringLiteral("销售子"), QStringLiteral("出货仓库"), QStringLiteral("销售数量"),
         QStringLiteral("销售金额")},
        {QStringLiteral("销售退货主"), QStringLiteral("销售退货子"), QStringLiteral("出货仓库"),
         QStringLiteral("销售退货数量"), QStringLiteral("销售退货金额")},
        {QStringLiteral("其它出库主"), QStringLiteral("其它出库子"), QStringLiteral("出货仓库"),
         QStringLiteral("其它出库数量"), QStringLiteral("其它出库金额")},
        {QStringLiteral("其它入库主"), QStringLiteral("其它入库子"), QStringLiteral("入库仓库"),
         QStringLiteral("其它入库数量"), QStringLiteral("其它入库金额")},
    };
    return kinds;
}

QList<ReportColumn> movementColumns()
{
    QList<ReportColumn> c{textColumn(QStringLiteral("编码")), textColumn(QStringLiteral("单位")),
                          textColumn(QStringLiteral("品名"))};
    for (const MovementKind &k : movementKinds()) {
        // The title drops the last two characters of the quantity name, so "采购退货数量" becomes
        // "采购退货数量(最小单位)".
        c << numberColumn(k.quantityName, k.quantityName.chopped(2) + QStringLiteral("数量(最小单位)"), true);
        c << numberColumn(k.amountName, {}, true, 2);
    }
    // Index 3 is the first kind's quantity column, after the three product columns. Its derived
    // title would have been "采购进货数量(最小单位)".
    c[3].title = QStringLiteral("采购入库数量(最小单位)");
    return c;
}

namespace {

// Each kind summed per product on its own, every product left-joined to the six sums: a kind without a line for
// the product stays NULL, as an empty cell; a product without a positive quantity in any kind is left out.
SqlStatement movementStatement(const MovementFilter &f, bool withName, const QString &extraColumns,
                               const QString &categoryCondition, const QVariantList &categoryValues)
{
    QStringList sums, outer, positive;
    QVariantList values;
    int n = 0;
    for (const MovementKind &k : movementKinds()) {
        // The aliases 动1 to 动6 give each kind's derived table, and its sums, a distinct name in
        // the outer select.
        const QString v = QStringLiteral("动%1").arg(++n);
        // Each subquery counts only approved headers (审核标志=1) inside the period, tests the line's
        // warehouse column, and may also test the line's name. Its placeholders run warehouse,
        // from, to, then name, and the values bound below must follow that order.
        sums << QStringLiteral(" left join (select %2.编码 as 编码,sum(%2.数量) as %6,sum(%2.金额) as %7 from %3 join "
                               "%2 on %3.单号=%2.单号 where %4 and %3.审核标志=1 and %3.日期>=? and "
                               "%3.日期<=?%5 group by %2.编码) %1 on %1.编码=商品.编码")
                    .arg(v, k.lines, k.header, likeTest(k.lines + QLatin1Char('.') + k.warehouseColumn),
                         withName ? QStringLiteral(" and ") + likeTest(k.lines + QStringLiteral(".品名")) : QString(),
                         k.quantityName, k.amountName);
        // An empty warehouse box becomes "%%", which matches every non-null warehouse.
        values << likePattern(f.warehouse) << f.from << f.to;
        if (withName) values << likePattern(f.productName);
        outer << v + QLatin1Char('.') + k.quantityName << v + QLatin1Char('.') + k.amountName;
        // The outer where ORs these tests. A product whose sums are all NULL or not above zero
        // fails every test and is dropped.
        positive << v + QLatin1Char('.') + k.quantityName + QStringLiteral(">0");
    }
    // categoryCondition follows the parenthesised OR, so its values are bound after all six kinds'
    // values.
    const QString sql =
        QStringLiteral("select 商品.编码,商品.单位,商品.品名,%1%2 from 商品%3 where (%4)%5 order by 商品.编码")
            .arg(outer.join(QLatin1Char(',')), extraColumns, sums.join(QString()),
                 positive.join(QStringLiteral(" or ")), categoryCondition);
    return {sql, values + categoryValues};
}

} // namespace

ReportJob movementJob(const MovementFilter &filter)
{
    ReportJob job;
    job.select = movementStatement(filter, true, {}, {}, {});
    job.columns = movementColumns();
    return job;
}

Result<ReportJob> movementCategoryJob(const Tdata &data, const MovementFilter &filter, const QString &categoryCode)
{
    ReportJob job;
    QList<ReportColumn> columns = movementColumns();
    QString extra;
    const Result<QStringList> productColumns = data.column(data.dialect().tableColumns(), {QStringLiteral("商品")});
    // When the column list of 商品 cannot be read, the error is returned and no job is built.
    if (!productColumns) return productColumns.error();
    QStringList keys; // sort keys are bytes kept for the order, not values of the product
    for (const schema::SortKey &k : schema::sortKeys())
        if (k.table == QStringLiteral("商品")) keys << k.key;
    for (const QString &c : *productColumns) {
        if (keys.contains(c)) continue;
        // names read from the catalogue itself
        extra += QStringLiteral(",商品.") + quoteIdentifier(c);
        // Each extra select column also gets a column entry, so the column list stays as wide as
        // the select.
        ReportColumn hidden = textColumn(QStringLiteral("商品.") + c, {}, true);
        columns << hidden;
    }
    // The root binds like '%%', which keeps only products whose 类别 is not null.
    if (categoryCode.isEmpty())
        job.select =
            movementStatement(filter, false, extra, QStringLiteral(" and 商品.类别 like ?"), {QStringLiteral("%%")});
    else
        job.select = movementStatement(filter, false, extra, QStringLiteral(" and 商品.类别=?"), {categoryCode});
    job.columns = columns;
    return job;
}

} // namespace reports
