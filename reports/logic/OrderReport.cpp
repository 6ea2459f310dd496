#include "reports/logic/OrderReport.h"

#include "reports/logic/ReportFilters.h"

#include "foundation/logic/database/InsertRows.h"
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

// The approved order lines of the period grouped as the view groups them (by day with the header's date first),
// each group with its product's units and the completion of its code (and day) by approved deliveries made from
// an order, in the order of the groups. Groups of a product missing from 商品 are left out.
SqlStatement ordersStatement(const OrderReportKind &k, bool byDay, const OrderReportFilter &f)
{
    const QString h = k.orderHeader, l = k.orderLines, dh = k.deliveryHeader, dl = k.deliveryLines;
    const QString day = byDay ? QStringLiteral("%1.日期 as 日期,").arg(h) : QString();
    const QString deliveryDay = byDay ? QStringLiteral(",%1.日期 as 日期").arg(dh) : QString();
    // 数量合计 is read as the text its column would hold; 数量合计1 is the quotient of the sum itself
    const QString sql =
        QStringLiteral(
            "select o.编码,o.品名,cast(o.数量合计 as text),o.金额合计,o.数量合计*1.0/nullif(商品.小包装,0),商品.柜组,"
            "商品.换算数,商品.小包装,c.完成数量,c.完成金额%1 "
            "from (select %2%3.编码 as 编码,%3.品名 as 品名,sum(%3.数量) as 数量合计,sum(%3.金额) as 金额合计,"
            "%3.完成数量 as 完成数量,%3.完成金额 as 完成金额 from %4 join %3 on %4.单号=%3.单号 "
            "where %4.审核标志=1 and %3.品名 like ? escape '\\' and %4.日期>=? and %4.日期<=? "
            "and %4.%5 like ? escape '\\' "
            "group by %6%3.品名,%3.编码,%3.完成数量,%3.完成金额) o "
            "join 商品 on 商品.编码=o.编码 "
            "left join (select %7.编码 as 编码%8,sum(%7.数量) as 完成数量,sum(%7.金额) as 完成金额 "
            "from %9 join %7 on %9.单号=%7.单号 "
            "where %9.发票号<>'' and %9.审核标志=1 and %7.品名 like ? escape '\\' and %9.日期>=? "
            "and %9.日期<=? and %9.%10 like ? escape '\\' group by %7.编码%11) c on c.编码=o.编码%12 "
            "order by %13o.品名,o.编码,o.完成数量,o.完成金额")
            .arg(byDay ? QStringLiteral(",o.日期") : QString(), day, l, h, k.orderCounterpart,
                 byDay ? h + QStringLiteral(".日期,") : QString(), dl, deliveryDay, dh)
            .arg(k.deliveryCounterpart, byDay ? QStringLiteral(",%1.日期").arg(dh) : QString(),
                 byDay ? QStringLiteral(" and c.日期=o.日期") : QString(),
                 byDay ? QStringLiteral("o.日期,") : QString());
    const QVariantList filter{likePattern(f.productName), f.from, f.to, likePattern(f.counterpart)};
    return {sql, filter + filter};
}

// Fills the view's table with its rows as the grid shows them once drawn: quantities as unit texts, the
// completion ("0"/0 when none).
Result<void> fillRows(Tdata &db, const OrderReportKind &k, bool byDay, const OrderReportFilter &f)
{
    const SqlStatement orders = ordersStatement(k, byDay, f);
    // read to the end first: one statement open at a time on the connection
    QList<QVariantList> rows;
    const int width = byDay ? 11 : 10;
    Result<void> read = db.each(orders.sql, orders.values, [&](const RowView &q) {
        QVariantList &row = rows.emplaceBack();
        row.reserve(width);
        for (int c = 0; c < width; ++c)
            row << q.value(c);
        return true;
    });
    if (!read) return read;
    QStringList columns{QStringLiteral("编码"),     QStringLiteral("品名"),     QStringLiteral("数量合计"),
                        QStringLiteral("金额合计"), QStringLiteral("完成数量"), QStringLiteral("完成金额"),
                        QStringLiteral("数量合计1")};
    if (byDay) columns << QStringLiteral("日期");
    return insertRows(
        db, byDay ? k.byDayTable : k.byProductTable, columns, rows.size(), [&](qsizetype i, QVariantList &v) {
            const QVariantList &r = rows.at(i);
            const QString ratios = r[5].toString(), units = r[6].toString();
            const double packSize = r[7].toDouble();
            const QString ordered = combinedStockOfSmallest(r[2].toString().toDouble(), packSize, ratios, units);
            QString doneQuantity = QStringLiteral("0");
            double doneAmount = 0;
            if (!r[9].isNull()) {
                doneAmount = r[9].toDouble();
                doneQuantity = combinedStockOfSmallest(r[8].toDouble(), packSize, ratios, units);
            }
            v << r[0] << r[1] << ordered << r[3] << doneQuantity << doneAmount << r[4];
            if (byDay) v << r[10];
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
