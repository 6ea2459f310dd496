#include "reports/logic/OrderReport.h"

#include "reports/logic/ReportFilters.h"

#include "foundation/logic/database/PreparedStatement.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/CombinedStock.h"

#include <QSqlQuery>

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

struct DrawnRow {
    QVariant id;
    double ordered = 0;
    QString ratios, units;
    double packSize = 0;
    QVariant doneQuantity, doneAmount;
};

SqlStatement fillStatement(const OrderReportKind &k, bool byDay, const OrderReportFilter &f)
{
    const QString h = k.orderHeader, l = k.orderLines;
    const QString day = byDay ? QStringLiteral(",日期") : QString();
    const QString headDay = byDay ? QStringLiteral(",%1.日期").arg(h) : QString();
    // 数量合计1 is the quotient of the sum itself (a real number), not of the text column it lands in
    QString sql = QStringLiteral("insert into %1(编码,品名,数量合计,金额合计,完成数量,完成金额,数量合计1%2) "
                                 "select %3.编码,%3.品名,sum(%3.数量),sum(%3.金额),%3.完成数量,%3.完成金额,"
                                 "sum(%3.数量)*1.0/nullif(商品.小包装,0)%4 "
                                 "from %5 join %3 on %5.单号=%3.单号 join 商品 on 商品.编码=%3.编码 "
                                 "where %5.审核标志=1 and %3.品名 like ? and %5.日期>=? and %5.日期<=? "
                                 "and %5.%6 like ? "
                                 "group by %7%3.品名,%3.编码,%3.完成数量,%3.完成金额,商品.小包装")
                      .arg(byDay ? k.byDayTable : k.byProductTable, day, l, headDay, h, k.orderCounterpart,
                           byDay ? h + QStringLiteral(".日期,") : QString());
    return {sql, {likePattern(f.productName), f.from, f.to, likePattern(f.counterpart)}};
}

SqlStatement drawnRowsStatement(const Tdata &db, const OrderReportKind &k, bool byDay, const OrderReportFilter &f)
{
    const QString table = byDay ? k.byDayTable : k.byProductTable;
    const QString h = k.deliveryHeader, l = k.deliveryLines;
    QString sql =
        QStringLiteral("select t.%1,t.数量合计,商品.柜组,商品.换算数,商品.小包装,c.完成数量,c.完成金额 from %2 t "
                       "left join 商品 on 商品.编码=t.编码 "
                       "left join (select %3.编码 as 编码%4,sum(%3.数量) as 完成数量,sum(%3.金额) as 完成金额 "
                       "from %5 join %3 on %5.单号=%3.单号 "
                       "where %5.发票号<>'' and %5.审核标志=1 and %3.品名 like ? and %5.日期>=? and %5.日期<=? "
                       "and %5.%6 like ? group by %3.编码%7) c on c.编码=t.编码%8")
            .arg(db.dialect().insertionOrder(), table, l, byDay ? QStringLiteral(",%1.日期 as 日期").arg(h) : QString(),
                 h, k.deliveryCounterpart, byDay ? QStringLiteral(",%1.日期").arg(h) : QString(),
                 byDay ? QStringLiteral(" and c.日期=t.日期") : QString());
    return {sql, {likePattern(f.productName), f.from, f.to, likePattern(f.counterpart)}};
}

Result<void> convertRows(Tdata &db, const OrderReportKind &k, bool byDay, const OrderReportFilter &f)
{
    const SqlStatement drawn = drawnRowsStatement(db, k, byDay, f);
    Result<QSqlQuery> read = db.run(drawn.sql, drawn.values);
    if (!read) return read.error();
    QList<DrawnRow> rows;
    for (QSqlQuery q = std::move(read).value(); q.next();)
        rows << DrawnRow{q.value(0),
                         q.value(1).toString().toDouble(),
                         q.value(2).toString(),
                         q.value(3).toString(),
                         q.value(4).toDouble(),
                         q.value(5),
                         q.value(6)};
    PreparedStatement update(db, QStringLiteral("update %1 set 数量合计=?,完成数量=?,完成金额=? where %2")
                                     .arg(byDay ? k.byDayTable : k.byProductTable, db.dialect().sameRow()));
    if (Result<void> ready = update.prepare(); !ready) return ready;
    for (const DrawnRow &r : rows) {
        const QString ordered = combinedStockOfSmallest(r.ordered, r.packSize, r.ratios, r.units);
        QString doneQuantity = QStringLiteral("0");
        double doneAmount = 0;
        if (!r.doneAmount.isNull()) {
            doneAmount = r.doneAmount.toDouble();
            doneQuantity = combinedStockOfSmallest(r.doneQuantity.toDouble(), r.packSize, r.ratios, r.units);
        }
        if (Result<QSqlQuery *> done = update.run({ordered, doneQuantity, doneAmount, r.id}); !done)
            return done.error();
    }
    return {};
}

} // namespace

ReportJob orderReportJob(const OrderReportKind &kind, bool byDay, const OrderReportFilter &filter)
{
    const QString table = byDay ? kind.byDayTable : kind.byProductTable;
    ReportJob job;
    job.steps << SqlStatement{QStringLiteral("delete from %1").arg(table), {}} << fillStatement(kind, byDay, filter);
    job.work = [kind, byDay, filter](Tdata &db, const std::function<bool(qint64)> &) {
        return convertRows(db, kind, byDay, filter);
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
