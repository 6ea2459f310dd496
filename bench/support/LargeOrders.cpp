/*
 * Fills order and movement documents for 2026 from the customers, suppliers and first 2000
 * products already in the set. It first gives customers rotating price kinds and products rotating
 * unit ladders. For the sales and purchase sides, described by Side, it writes orders of ten
 * lines, and every even-numbered order also gets an approved delivery of half its quantities. Four
 * further document kinds follow, with ten lines per document. The local exec and prepare helpers
 * write *error without a null check, so callers must pass a non-null `error`.
 */
#include "bench/support/LargeOrders.h"

#include "foundation/logic/database/Tdata.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Twenty-three price-kind names; customers take them by i % 23, so the count must stay 23.
const char *const kKinds[] = {"售价",   "批价",   "进价",   "价格一", "价格二", "价格三", "价格四", "价格五",
                              "价格6",  "价格7",  "价格8",  "价格9",  "价格10", "价格11", "价格12", "价格13",
                              "价格14", "价格15", "价格16", "价格17", "价格18", "价格19", "价格20"};

// Binds values by index, executes, and copies lastError into *error on failure.
bool exec(QSqlQuery &q, const QVariantList &values, QString *error)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (q.exec()) return true;
    *error = q.lastError().text();
    return false;
}

bool prepare(QSqlQuery &q, const QString &sql, QString *error)
{
    if (q.prepare(sql)) return true;
    *error = q.lastError().text();
    return false;
}

// Maps line i of `total` to a day of 2026 as i * 364 / total. For example, i = 500 and total =
// 1000 give day 182, which is 2026-07-02. qMax avoids division by zero.
QString dateOfLine(int i, int total)
{
    return QDate(2026, 1, 1).addDays(int(qint64(i) * 364 / qMax(1, total))).toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

bool fillOrdersAndMovements(const Tdata &data, int orderLines, int otherLines, QString *error)
{
    const QSqlDatabase db = data.database();
    QSqlQuery q(db);
    // valueOr({}) turns a failed query into an empty list, which the emptiness check below then
    // rejects.
    const QStringList customers = data.column(QStringLiteral("select 编码 from 客户 order by 编码")).valueOr({});
    const QStringList suppliers = data.column(QStringLiteral("select 公司名 from 供应商 order by 编码")).valueOr({});
    const QStringList products =
        data.column(QStringLiteral("select 编码 from 商品 order by autoid limit 2000")).valueOr({});
    // The comma expression sets the error text and then returns false.
    if (customers.isEmpty() || suppliers.isEmpty() || products.isEmpty())
        return *error = QStringLiteral("empty set"), false;
    if (!prepare(q, QStringLiteral("update 客户 set 性质=? where 编码=?"), error)) return false;
    // Customer i gets kKinds[i % 23], so the 24th customer starts again at 售价.
    for (int i = 0; i < customers.size(); ++i)
        if (!exec(q, {QString::fromUtf8(kKinds[i % 23]), customers[i]}, error)) return false;
    // Each ladder holds the 柜组 text, the 换算数 unit chain and the 小包装 count. The count is converted
    // to a double before binding.
    const char *const ladders[][4] = {
        {"1个", "个", "1"}, {"1箱*24个", "箱个", "24"}, {"1箱*12盒*10个", "箱盒个", "120"}};
    if (!prepare(
            q, QStringLiteral("update 商品 set 柜组=?,换算数=?,小包装=?,价格六=售价*0.9,价格八=售价*0.8 where 编码=?"),
            error))
        return false;
    for (int i = 0; i < products.size(); ++i)
        if (!exec(q,
                  {QString::fromUtf8(ladders[i % 3][0]), QString::fromUtf8(ladders[i % 3][1]),
                   QString::fromUtf8(ladders[i % 3][2]).toDouble(), products[i]},
                  error))
            return false;

    // One side names the order and delivery tables, the partner column and the number prefixes. A
    // prefix starting with 'D' marks the sales side.
    struct Side {
        const char *orderHead, *orderLines, *deliveryHead, *deliveryLines, *who, *prefix, *deliveryPrefix;
    };
    const Side sides[] = {{"客户订单主", "客户订单子", "销售主", "销售子", "客户名称", "DB", "XB"},
                          {"采购订单主", "采购订单子", "进货主", "进货子", "公司名", "GB", "JB"}};
    for (const Side &s : sides) {
        QSqlQuery head(db), line(db), dhead(db), dline(db);
        if (!prepare(head,
                     QStringLiteral("insert into %1(单号,%2,审核标志,日期,完成标志) values(?,?,1,?,'未完成')")
                         .arg(QString::fromUtf8(s.orderHead), QString::fromUtf8(s.who)),
                     error) ||
            !prepare(line,
                     QStringLiteral(
                         "insert into %1(序号,单号,编码,品名,数量,金额,完成数量,完成金额) values(?,?,?,?,?,?,0,0)")
                         .arg(QString::fromUtf8(s.orderLines)),
                     error) ||
            !prepare(
                dhead,
                s.prefix[0] == 'D'
                    ? QStringLiteral(
                          "insert into 销售主(单号,发票号,客户名称,客户编码,审核标志,日期) values(?,?,?,?,1,?)")
                    : QStringLiteral("insert into 进货主(单号,发票号,公司名,供应商,审核标志,日期) values(?,?,?,?,1,?)"),
                error) ||
            !prepare(dline,
                     QStringLiteral("insert into %1(序号,单号,编码,品名,数量,金额) values(?,?,?,?,?,?)")
                         .arg(QString::fromUtf8(s.deliveryLines)),
                     error))
            return false;
        const bool sales = s.prefix[0] == 'D';
        // Each order covers ten lines, and an orderLines count that is not a multiple of ten
        // rounds up. For example, 25 gives i = 0, 10 and 20: three orders with 30 lines.
        for (int i = 0; i < orderLines; i += 10) {
            const int order = i / 10;
            const QString number =
                QStringLiteral("%1%2").arg(QString::fromUtf8(s.prefix)).arg(order, 8, 10, QLatin1Char('0'));
            const QString who = sales ? QStringLiteral("客户商店%1").arg(order % customers.size())
                                      : suppliers[order % suppliers.size()];
            const QString date = dateOfLine(i, orderLines);
            if (!exec(head, {number, who, date}, error)) return false;
            // Only even-numbered orders get a delivery. Its number uses the delivery prefix with
            // the same serial, and it carries the order number in 发票号.
            const bool delivered = order % 2 == 0;
            const QString delivery =
                QStringLiteral("%1%2").arg(QString::fromUtf8(s.deliveryPrefix)).arg(order, 8, 10, QLatin1Char('0'));
            if (delivered &&
                !exec(dhead, {delivery, number, who, sales ? customers[order % customers.size()] : who, date}, error))
                return false;
            for (int k = 0; k < 10; ++k) {
                // Lines pick products by (order * 7 + k) % products.size(), so neighbouring orders
                // overlap in products.
                const QString code = products[(order * 7 + k) % products.size()];
                // Quantities cycle through 24, 48, 72, 96 and 120 at 2.5 per unit, so k = 2 gives
                // 72 units and 180.0. Delivery lines carry half of each.
                const double quantity = 24 * (1 + k % 5), amount = quantity * 2.5;
                if (!exec(line, {k + 1, number, code, QStringLiteral("商品") + code, quantity, amount}, error))
                    return false;
                if (delivered &&
                    !exec(dline, {k + 1, delivery, code, QStringLiteral("商品") + code, quantity / 2, amount / 2},
                          error))
                    return false;
            }
        }
    }

    // Each entry gives the head table, line table, warehouse column and number prefix.
    const char *const others[][4] = {{"退货主", "退货子", "退货仓库", "TB"},
                                     {"销售退货主", "销售退货子", "出货仓库", "HB"},
                                     {"其它入库主", "其它入库子", "入库仓库", "RB"},
                                     {"其它出库主", "其它出库子", "出货仓库", "CB"}};
    for (const auto &o : others) {
        QSqlQuery head(db), line(db);
        if (!prepare(head,
                     QStringLiteral("insert into %1(单号,审核标志,日期) values(?,1,?)").arg(QString::fromUtf8(o[0])),
                     error) ||
            !prepare(line,
                     QStringLiteral("insert into %1(单号,编码,品名,%2,数量,金额) values(?,?,?,?,?,?)")
                         .arg(QString::fromUtf8(o[1]), QString::fromUtf8(o[2])),
                     error))
            return false;
        // Uses the same ten-lines-per-document scheme, with products (i + 13k) % size. Because k
        // stays below 10, the warehouses cycle 仓库01…仓库10, and every line has quantity 3.0 and
        // amount 7.5.
        for (int i = 0; i < otherLines; i += 10) {
            const QString number =
                QStringLiteral("%1%2").arg(QString::fromUtf8(o[3])).arg(i / 10, 8, 10, QLatin1Char('0'));
            if (!exec(head, {number, dateOfLine(i, otherLines)}, error)) return false;
            for (int k = 0; k < 10; ++k) {
                const QString code = products[(i + k * 13) % products.size()];
                if (!exec(line,
                          {number, code, QStringLiteral("商品") + code,
                           QStringLiteral("仓库%1").arg(1 + k % 20, 2, 10, QLatin1Char('0')), 3.0, 7.5},
                          error))
                    return false;
            }
        }
    }
    return true;
}
