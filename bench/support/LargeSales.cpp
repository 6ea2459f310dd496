/*
 * Fills the sales side of a benchmark set: approved deliveries with their receivables and customer
 * prices, then customer orders and customer returns. Both public functions first read every
 * product code in 商品 order. They return true without writing when there are no products or
 * customers, and then walk documents in date order, writing each document's lines before its head
 * row. Numbers, customers, locations, prices and quantities all come from the document index and a
 * running line count, so the same size always yields the same rows. Any failed statement stops the
 * fill and leaves its message in error.
 */
#include "bench/support/LargeSales.h"

#include "foundation/logic/database/Tdata.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Copies the query's last error into error when one is given and always returns false, so callers
// can return it directly.
bool fail(const QSqlQuery &q, QString *error)
{
    if (error) *error = q.lastError().text();
    return false;
}
// Appends the values as positional binds in the order of the statement's placeholders, executes,
// and on failure reports through fail.
bool run(QSqlQuery &q, const QVariantList &values, QString *error)
{
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec() || fail(q, error);
}
} // namespace

bool fillSales(const Tdata &data, const LargeSetSize &size, QString *error)
{
    if (size.saleLines <= 0) return true;
    QStringList products;
    {
        QSqlQuery q(data.database());
        if (!q.exec(QStringLiteral("select 编码 from 商品 order by autoid"))) return fail(q, error);
        while (q.next())
            products << q.value(0).toString();
    }
    // Without products or customers there is nothing to pick, and the modulos by products.size()
    // and size.customers below need both; this returns success with nothing written.
    if (products.isEmpty() || size.customers <= 0) return true;
    const int linesPerSale = 20;
    // Rounds up so a remainder gets its own shorter sale: 45 lines make 3 sales of 20, 20 and 5
    // lines.
    const int sales = (size.saleLines + linesPerSale - 1) / linesPerSale;
    QSqlQuery head(data.database()), line(data.database()), receivable(data.database()), price(data.database());
    head.prepare(QStringLiteral("insert into 销售主(单号,客户编码,客户名称,金额合计,审核标志,日期,时间,操作员,摘要) "
                                "values(?,?,?,?,1,?,?,'张经理','销售出货')"));
    line.prepare(QStringLiteral("insert into 销售子(序号,单号,编码,品名,单位,售价,数量,金额,大单位,件数量,进率,件售价,"
                                "出货仓库,成本价,客户编码) values(?,?,?,?,'瓶',?,?,?,'瓶',?,1,?,?,1,?)"));
    receivable.prepare(QStringLiteral("insert into 销售应收款表(处理单据,客户名称,应收款编码,发生日期,收款日期,应收款,"
                                      "去零头,已收款,欠款,录入日期,付清状态) values(?,?,?,?,?,?,0,0,?,?,'未付清')"));
    price.prepare(QStringLiteral("insert into 客户售价(商品编码,客户编码,最近售价) values(?,?,?)"));
    const QDate first(2026, 1, 1);
    int written = 0;
    for (int r = 0; r < sales; ++r) {
        // Spreads sales evenly over 365 days from January 1 in index order; with 3 sales they fall
        // on January 1, May 2 and September 1.
        const QDate day = first.addDays(r * 365 / sales);
        const QString date = day.toString(Qt::ISODate);
        // Steps 53 seconds per sale and wraps after ten hours, so times run from 08:00:00 to
        // 17:59:59; r = 100 gives 5300 seconds, which is 09:28:20.
        const int second = (r * 53) % 36000;
        const QString time = QStringLiteral("%1:%2:%3")
                                 .arg(8 + second / 3600, 2, 10, QLatin1Char('0'))
                                 .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(second % 60, 2, 10, QLatin1Char('0'));
        // "X", the date, the time without colons and the six-digit index: sale 0 is
        // X20260101080000000000. The index suffix keeps numbers unique when date and time repeat.
        const QString number = QStringLiteral("X") + day.toString(QStringLiteral("yyyyMMdd")) +
                               QString(time).remove(QLatin1Char(':')) +
                               QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0'));
        // Customers and locations go round in turn: with 3 customers, sales 0, 1, 2 and 3 go to
        // KH00001, KH00002, KH00003 and KH00001.
        const int customer = 1 + r % size.customers;
        const QString code = QStringLiteral("KH%1").arg(customer, 5, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("客户商店%1").arg(customer);
        const QString location = QStringLiteral("仓库%1").arg(1 + r % size.locations, 2, 10, QLatin1Char('0'));
        double total = 0;
        // written counts lines over all sales, so the last sale stops as soon as size.saleLines
        // lines are out.
        for (int i = 0; i < linesPerSale && written < size.saleLines; ++i, ++written) {
            const QString &product = products.at((r * 6007 + i * 7901) % products.size());
            // Prices cycle from 2.0 to 31.9 in steps of 0.1 over 300 lines, and quantities from 1
            // to 12; the same values fill the 件 columns.
            const double unitPrice = 2 + (written % 300) / 10.0;
            const double quantity = 1 + written % 12;
            total += unitPrice * quantity;
            if (!run(line,
                     {i + 1, number, product, product, unitPrice, quantity, unitPrice * quantity, quantity, unitPrice,
                      location, code},
                     error))
                return false;
            // the first sales give each customer its last prices
            if (r < size.customers * 5 && !run(price, {product, code, unitPrice}, error)) return false;
        }
        // The head is written after its lines because its total is their sum.
        if (!run(head, {number, code, name, total, date, time}, error)) return false;
        // The receivable code is "YS" plus the number without its leading "X", and the whole total
        // is still owed.
        if (!run(receivable, {number, name, QStringLiteral("YS") + number.mid(1), date, date, total, total, date},
                 error))
            return false;
    }
    return true;
}

namespace {
QString timeOf(int r)
{
    const int second = (r * 53) % 36000;
    return QStringLiteral("%1:%2:%3")
        .arg(8 + second / 3600, 2, 10, QLatin1Char('0'))
        .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(second % 60, 2, 10, QLatin1Char('0'));
}

// One customer document of `lines` lines (20-line orders, 10-line returns) into head and line tables.
bool fillCustomerDocuments(const Tdata &data, const LargeSetSize &size, const QStringList &products, int totalLines,
                           int linesPerDocument, bool orders, QString *error)
{
    const QString headTable = orders ? QStringLiteral("客户订单主") : QStringLiteral("销售退货主");
    const QString lineTable = orders ? QStringLiteral("客户订单子") : QStringLiteral("销售退货子");
    QSqlQuery head(data.database()), line(data.database()), receivable(data.database());
    head.prepare(QStringLiteral("insert into %1(单号,客户编码,客户名称,金额合计,审核标志,日期,时间,操作员,摘要%2) "
                                "values(?,?,?,?,1,?,?,'张经理','良品入库'%3)")
                     .arg(headTable, orders ? QStringLiteral(",完成标志,交货日期") : QString(),
                          orders ? QStringLiteral(",?,?") : QString()));
    line.prepare(QStringLiteral("insert into %1(序号,单号,编码,品名,单位,售价,数量,金额,大单位,件数量,进率,件售价,"
                                "出货仓库,成本价,客户编码) values(?,?,?,?,'瓶',?,?,?,'瓶',?,1,?,?,1,?)")
                     .arg(lineTable));
    receivable.prepare(QStringLiteral("insert into 销售应收款表(处理单据,客户名称,应收款编码,发生日期,收款日期,应收款,"
                                      "去零头,已收款,欠款,录入日期,付清状态) values(?,?,?,?,?,?,0,0,?,?,'未付清')"));
    // Rounded up as in fillSales; zero or negative totalLines gives no documents, so a kind asking
    // for no lines writes nothing.
    const int documents = (totalLines + linesPerDocument - 1) / linesPerDocument;
    const QDate first(2026, 1, 1);
    int written = 0;
    for (int r = 0; r < documents; ++r) {
        const QDate day = first.addDays(r * 365 / documents);
        const QString date = day.toString(Qt::ISODate);
        const QString time = timeOf(r);
        const QString prefix = orders ? (r % 2 ? QStringLiteral("DD") : QStringLiteral("GX")) : QStringLiteral("XT");
        const QString number = prefix + day.toString(QStringLiteral("yyyyMMdd")) +
                               QString(time).remove(QLatin1Char(':')) +
                               QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0'));
        const int customer = 1 + r % size.customers;
        const QString code = QStringLiteral("KH%1").arg(customer, 5, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("客户商店%1").arg(customer);
        const QString location = QStringLiteral("仓库%1").arg(1 + r % size.locations, 2, 10, QLatin1Char('0'));
        double total = 0;
        for (int i = 0; i < linesPerDocument && written < totalLines; ++i, ++written) {
            const QString &product = products.at((r * 6007 + i * 7901) % products.size());
            const double unitPrice = 2 + (written % 300) / 10.0;
            const double quantity = 1 + written % 12;
            total += unitPrice * quantity;
            if (!run(line,
                     {i + 1, number, product, product, unitPrice, quantity, unitPrice * quantity, quantity, unitPrice,
                      location, code},
                     error))
                return false;
        }
        QVariantList values{number, code, name, total, date, time};
        // Documents run in date order, so the first half by index, the older ones, are completed;
        // the delivery date is the order's own date.
        if (orders) values << (r < documents / 2 ? QStringLiteral("已完成") : QStringLiteral("未完成")) << date;
        if (!run(head, values, error)) return false;
        // Only returns get a receivable, negative by the document total; mid(2) drops the
        // two-letter "XT" prefix, so XT2026… becomes YS2026….
        if (!orders &&
            !run(receivable, {number, name, QStringLiteral("YS") + number.mid(2), date, date, -total, -total, date},
                 error))
            return false;
    }
    return true;
}
} // namespace

bool fillCustomerOrdersAndReturns(const Tdata &data, const LargeSetSize &size, QString *error)
{
    if (size.customerOrderLines <= 0 && size.customerReturnLines <= 0) return true;
    QStringList products;
    {
        QSqlQuery q(data.database());
        if (!q.exec(QStringLiteral("select 编码 from 商品 order by autoid"))) return fail(q, error);
        while (q.next())
            products << q.value(0).toString();
    }
    if (products.isEmpty() || size.customers <= 0) return true;
    // Orders are written before returns, and a failure in the orders pass skips the returns.
    return fillCustomerDocuments(data, size, products, size.customerOrderLines, 20, true, error) &&
           fillCustomerDocuments(data, size, products, size.customerReturnLines, 10, false, error);
}
