#include "reports/logic/OrderReport.h"

#include "reports/logic/ReportFilters.h"

#include "foundation/logic/database/InsertRows.h"
#include "foundation/logic/database/RowView.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/stock/CombinedStock.h"

namespace reports {

const OrderReportKind &purchaseOrderReport()
{
    static const OrderReportKind k{QStringLiteral("采购订单主"),
                                   QStringLiteral("采购订单子"),
                                   QStringLiteral("公司名"),
                                   QStringLiteral("进货主"),
                                   QStringLiteral("进货子"),
                                   QStringLiteral("公司名"),
                                   QStringLiteral("采购订单报表"),
                                   QStringLiteral("采购订单报表1"),
                                   QStringLiteral("采购订单总体汇总表"),
                                   QStringLiteral("采购订单明细报表"),
                                   QStringLiteral("qmfrf/cgdd_zt_report2.frf"),
                                   QStringLiteral("qmfrf/cgdd_zt_report1.frf"),
                                   QStringLiteral("采购订单总体汇总"),
                                   QStringLiteral("采购订单明细"),
                                   QStringLiteral("查找供应商"),
                                   true};
    return k;
}

const OrderReportKind &salesOrderReport()
{
    static const OrderReportKind k{QStringLiteral("客户订单主"),
                                   QStringLiteral("客户订单子"),
                                   QStringLiteral("客户名称"),
                                   QStringLiteral("销售主"),
                                   QStringLiteral("销售子"),
                                   QStringLiteral("客户名称"),
                                   QStringLiteral("销售订单报表"),
                                   QStringLiteral("销售订单报表1"),
                                   QStringLiteral("销售订单总体汇总表"),
                                   QStringLiteral("销售订单明细报表"),
                                   QStringLiteral("qmfrf/xsdd_zt_report1.frf"),
                                   QStringLiteral("qmfrf/xsdd_zt_report2.frf"),
                                   QStringLiteral("销售订单总体汇总"),
                                   QStringLiteral("销售订单明细"),
                                   QStringLiteral("查找客户"),
                                   false};
    return k;
}

QList<ReportColumn> orderReportColumns(bool byDay)
{
    QList<ReportColumn> c{textColumn(QStringLiteral("编码"))};
    if (byDay) c << textColumn(QStringLiteral("日期"));
    c << textColumn(QStringLiteral("品名")) << textColumn(QStringLiteral("数量合计"), QStringLiteral("订单数量合计"))
      << numberColumn(QStringLiteral("金额合计"), QStringLiteral("订单金额合计"), true, 2)
      << textColumn(QStringLiteral("完成数量")) << numberColumn(QStringLiteral("完成金额"), {}, true, 2);
    ReportColumn biggest = numberColumn(QStringLiteral("数量合计1"));
    biggest.hidden = true;
    c << biggest;
    return c;
}

namespace {

// The tests of one side's rows under the filter: the period on the header, and a box's pattern only where the box
// holds text (an empty box matches every value, the columns being NOT NULL, so no row is tested for it).
SqlStatement filterOf(const QString &header, const QString &lines, const QString &counterpart,
                      const OrderReportFilter &f)
{
    SqlStatement out{QStringLiteral("%1.审核标志=1 and %1.日期>=? and %1.日期<=?").arg(header), {f.from, f.to}};
    const auto match = [&out](const QString &expression, const QString &box) {
        if (box.trimmed().isEmpty()) return;
        out.sql += QStringLiteral(" and ") + likeTest(expression);
        out.values << likePattern(box);
    };
    match(lines + QStringLiteral(".品名"), f.productName);
    match(header + QLatin1Char('.') + counterpart, f.counterpart);
    return out;
}

// The approved order lines of the period grouped as the view groups them (by day with the header's date first),
// each group with its product's units and the completion of its code (and day) by approved deliveries made from
// an order, in the order of the groups. Groups of a product missing from 商品 are left out.
SqlStatement ordersStatement(const OrderReportKind &k, bool byDay, const OrderReportFilter &f)
{
    const QString h = k.orderHeader, l = k.orderLines, dh = k.deliveryHeader, dl = k.deliveryLines;
    const QString day = byDay ? QStringLiteral("%1.日期 as 日期,").arg(h) : QString();
    const QString deliveryDay = byDay ? QStringLiteral(",%1.日期 as 日期").arg(dh) : QString();
    const SqlStatement orders = filterOf(h, l, k.orderCounterpart, f);
    const SqlStatement deliveries = filterOf(dh, dl, k.deliveryCounterpart, f);
    // 数量合计 is read as the text its column would hold; 数量合计1 is the quotient of the sum itself
    const QString sql =
        QStringLiteral(
            "select o.编码,o.品名,cast(o.数量合计 as text),o.金额合计,o.数量合计*1.0/nullif(商品.小包装,0),商品.柜组,"
            "商品.换算数,商品.小包装,c.完成数量,c.完成金额%1 "
            "from (select %2%3.编码 as 编码,%3.品名 as 品名,sum(%3.数量) as 数量合计,sum(%3.金额) as 金额合计,"
            "%3.完成数量 as 完成数量,%3.完成金额 as 完成金额 from %4 join %3 on %4.单号=%3.单号 where %5 "
            "group by %6%3.品名,%3.编码,%3.完成数量,%3.完成金额) o "
            "join 商品 on 商品.编码=o.编码 "
            "left join (select %7.编码 as 编码%8,sum(%7.数量) as 完成数量,sum(%7.金额) as 完成金额 "
            "from %9 join %7 on %9.单号=%7.单号 where %9.发票号<>'' and %10 group by %7.编码%11) c "
            "on c.编码=o.编码%12 order by %13o.品名,o.编码,o.完成数量,o.完成金额")
            .arg(byDay ? QStringLiteral(",o.日期") : QString(), day, l, h, orders.sql,
                 byDay ? h + QStringLiteral(".日期,") : QString(), dl, deliveryDay, dh)
            .arg(deliveries.sql, byDay ? QStringLiteral(",%1.日期").arg(dh) : QString(),
                 byDay ? QStringLiteral(" and c.日期=o.日期") : QString(),
                 byDay ? QStringLiteral("o.日期,") : QString());
    return {sql, orders.values + deliveries.values};
}

// A group of ordered lines as read, its values in their own types.
struct OrderGroup {
    QString code, name, day, ratios, units;
    double ordered = 0, amount = 0, packSize = 0;
    QVariant packs;     // the ordered quantity in packs, null where 小包装 is 0
    QVariant doneValue; // null where no delivery completed the group
    double doneQuantity = 0;
};

// Fills the view's table with its rows as the grid shows them once drawn: quantities as unit texts, the
// completion ("0"/0 when none).
Result<void> fillRows(Tdata &db, const OrderReportKind &k, bool byDay, const OrderReportFilter &f)
{
    const SqlStatement orders = ordersStatement(k, byDay, f);
    // read to the end first: one statement open at a time on the connection
    QList<OrderGroup> groups;
    Result<void> read = db.each(orders.sql, orders.values, [&](const RowView &q) {
        OrderGroup &g = groups.emplaceBack();
        g.code = q.text(0);
        g.name = q.text(1);
        g.ordered = q.text(2).toDouble();
        g.amount = q.real(3);
        g.packs = q.value(4);
        g.ratios = q.text(5);
        g.units = q.text(6);
        g.packSize = q.real(7);
        g.doneValue = q.value(9);
        if (!g.doneValue.isNull()) g.doneQuantity = q.real(8);
        if (byDay) g.day = q.text(10);
        return true;
    });
    if (!read) return read;
    QStringList columns{QStringLiteral("编码"),     QStringLiteral("品名"),     QStringLiteral("数量合计"),
                        QStringLiteral("金额合计"), QStringLiteral("完成数量"), QStringLiteral("完成金额"),
                        QStringLiteral("数量合计1")};
    if (byDay) columns << QStringLiteral("日期");
    return insertRows(
        db, byDay ? k.byDayTable : k.byProductTable, columns, groups.size(), [&](qsizetype i, QVariantList &v) {
            const OrderGroup &g = groups.at(i);
            const bool done = !g.doneValue.isNull();
            v << g.code << g.name << combinedStockOfSmallest(g.ordered, g.packSize, g.ratios, g.units) << g.amount
              << (done ? combinedStockOfSmallest(g.doneQuantity, g.packSize, g.ratios, g.units) : QStringLiteral("0"))
              << (done ? g.doneValue.toDouble() : 0.0) << g.packs;
            if (byDay) v << g.day;
        });
}

} // namespace

ReportJob orderReportJob(const OrderReportKind &kind, bool byDay, const OrderReportFilter &filter)
{
    const QString table = byDay ? kind.byDayTable : kind.byProductTable;
    ReportJob job;
    job.steps << SqlStatement{QStringLiteral("delete from %1").arg(table), {}};
    job.work = [kind, byDay, filter](Tdata &db, const std::function<bool(qint64)> &) {
        return fillRows(db, kind, byDay, filter);
    };
    job.select.sql = byDay
                         ? QStringLiteral("select 编码,日期,品名,数量合计,金额合计,完成数量,完成金额,数量合计1 from %1 "
                                          "order by 日期,品名 collate GBK,编码")
                               .arg(table)
                         : QStringLiteral("select 编码,品名,数量合计,金额合计,完成数量,完成金额,数量合计1 from %1 "
                                          "order by 编码")
                               .arg(table);
    job.columns = orderReportColumns(byDay);
    job.scratchTables << table;
    return job;
}

} // namespace reports
