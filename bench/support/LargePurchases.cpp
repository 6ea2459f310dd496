/*
 * Writes the 2026 purchase receipts of a generated set, twenty lines to a receipt, with a payable
 * for each approved one. All product codes are read first. Each receipt's lines are then written
 * before its head, because the head stores the summed 金额合计. The last size.openReceipts receipts
 * stay unapproved and get no payable row. The three queries are prepared once and rebound for
 * every receipt.
 */
#include "bench/support/LargePurchases.h"

#include "foundation/logic/database/Tdata.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Copies the query's last error into *error when `error` is non-null and returns false, so callers
// can simply return fail(…).
bool fail(const QSqlQuery &q, QString *error)
{
    if (error) *error = q.lastError().text();
    return false;
}

} // namespace

bool fillPurchaseReceipts(const Tdata &data, const LargeSetSize &size, QString *error)
{
    // Zero or negative receiptLines writes nothing and counts as success.
    if (size.receiptLines <= 0) return true;
    QStringList products;
    {
        QSqlQuery q(data.database());
        if (!q.exec(QStringLiteral("select 编码 from 商品 order by autoid"))) return fail(q, error);
        while (q.next())
            products << q.value(0).toString();
    }
    if (products.isEmpty()) return true;
    const int linesPerReceipt = 20;
    // Ceiling division: 45 lines make three receipts, the last holding five lines.
    const int receipts = (size.receiptLines + linesPerReceipt - 1) / linesPerReceipt;
    QSqlQuery head(data.database()), line(data.database()), payable(data.database());
    head.prepare(
        QStringLiteral("insert into 进货主(单号,货位,供应商,公司名,摘要,本次付款,数量合计,金额合计,审核标志,日期,"
                       "时间,操作员) values(?,'',?,?,'入库单',0,0,?,?,?,?,'张经理')"));
    line.prepare(
        QStringLiteral("insert into 进货子(序号,单号,编码,条码,品名,单位,进价,入库仓库,数量,金额,大单位,件数量,"
                       "进率,件进价,原进价,生产日期) values(?,?,?,' ',?,'',?,?,?,?,'瓶',?,1,?,?,'2026-01-01')"));
    payable.prepare(
        QStringLiteral("insert into 采购应付款表(处理单据,供应商,应付款编码,发生日期,付款日期,应付金额,去零头,"
                       "已付金额,还欠进货款,录入日期,付清状态) values(?,?,?,?,?,?,0,0,?,?,'未付清')"));
    const QDate first(2026, 1, 1);
    int written = 0;
    for (int r = 0; r < receipts; ++r) {
        // Spreads receipts evenly over the year by r * 365 / receipts days.
        const QDate day = first.addDays(r * 365 / receipts);
        // Times fall within ten hours from 08:00. For example, r = 100 gives second 3700, which is
        // 09:01:40.
        const int second = (r * 37) % 36000;
        const QString time = QStringLiteral("%1:%2:%3")
                                 .arg(8 + second / 3600, 2, 10, QLatin1Char('0'))
                                 .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(second % 60, 2, 10, QLatin1Char('0'));
        // The number is "J" + yyyyMMdd + hhmmss + the six-digit receipt index. The index keeps
        // numbers unique when day and time coincide.
        const QString number = QStringLiteral("J") + day.toString(QStringLiteral("yyyyMMdd")) +
                               QString(time).remove(QLatin1Char(':')) +
                               QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0'));
        // Receipts rotate through the locations and suppliers, so size.locations and
        // size.suppliers must be positive.
        const QString location = QStringLiteral("仓库%1").arg(1 + r % size.locations, 2, 10, QLatin1Char('0'));
        const int supplier = 1 + r % size.suppliers;
        const QString supplierCode = QStringLiteral("GYS%1").arg(supplier, 4, 10, QLatin1Char('0'));
        const QString supplierName = QStringLiteral("供应商%1").arg(supplier);
        // When openReceipts is at least the number of receipts, none is approved.
        const bool approved = r < receipts - size.openReceipts;
        double total = 0;
        // `written` counts across receipts, so the final receipt stops as soon as receiptLines is
        // reached.
        for (int i = 0; i < linesPerReceipt && written < size.receiptLines; ++i, ++written) {
            const QString &code = products.at((r * 7919 + i * 104729) % products.size());
            // For example, written = 10 gives price 2.0, quantity 11 and amount 22.0, which is
            // added to the receipt total.
            const double price = 1 + (written % 500) / 10.0;
            const double quantity = 1 + written % 48;
            const double amount = price * quantity;
            total += amount;
            // The eleven values fill 序号, 单号, 编码, 品名 (the code again), 进价, 入库仓库, 数量, 金额, 件数量, 件进价
            // and 原进价 in that order.
            for (const QVariant &v :
                 QVariantList{i + 1, number, code, code, price, location, quantity, amount, quantity, price, price})
                line.addBindValue(v);
            if (!line.exec()) return fail(line, error);
        }
        for (const QVariant &v :
             QVariantList{number, supplierCode, supplierName, total, approved ? 1 : 0, day.toString(Qt::ISODate), time})
            head.addBindValue(v);
        if (!head.exec()) return fail(head, error);
        if (!approved) continue;
        // 应付款编码 is "YF" plus the receipt number without its leading J. 应付金额 and 还欠进货款 both start
        // at the full total.
        for (const QVariant &v :
             QVariantList{number, supplierName, QStringLiteral("YF") + number.mid(1), day.toString(Qt::ISODate),
                          day.toString(Qt::ISODate), total, total, day.toString(Qt::ISODate)})
            payable.addBindValue(v);
        if (!payable.exec()) return fail(payable, error);
    }
    return true;
}
