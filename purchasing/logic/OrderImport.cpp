/*
 * Turns purchase orders into receipt work. openOrdersStatement builds the lookup of orders that
 * are neither approved nor finished. It checks the chosen sort column against a fixed list before
 * putting it into the SQL text, and binds every filter value. receiptFromOrder reads one order's
 * head and then its lines in 序号 order. It refuses an order that is missing, approved or finished,
 * or that has no lines. The result is an unsaved DocumentRecord with each line's amount
 * recomputed.
 */
#include "purchasing/logic/OrderImport.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "inventory/logic/LineFill.h"

#include <QSqlQuery>

namespace purchasing {
namespace {
// Wraps the trimmed text in % for a contains match. "abc " becomes "%abc%", and an empty filter
// becomes "%", which puts no limit on the text.
QString likeTerm(const QString &text)
{
    return QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
}
} // namespace

QStringList openOrderSortColumns()
{
    return {QStringLiteral("单号"),     QStringLiteral("供应商"),   QStringLiteral("公司名"),
            QStringLiteral("金额合计"), QStringLiteral("审核标志"), QStringLiteral("交货日期"),
            QStringLiteral("时间"),     QStringLiteral("操作员"),   QStringLiteral("业务员")};
}

Result<SqlStatement> openOrdersStatement(const LookupFilter &filter)
{
    // A blank sort choice falls back to 公司名.
    const QString sortName =
        filter.sortColumn.trimmed().isEmpty() ? QStringLiteral("公司名") : filter.sortColumn.trimmed();
    // The sort column goes into the SQL text through %1 rather than as a bound value, so only a
    // name from openOrderSortColumns() passes.
    Result<QString> sort = checkedColumnName(sortName, openOrderSortColumns());
    if (!sort) return makeError(QStringLiteral("排序列[%1]无效").arg(sortName), {}, ErrorKind::Invalid);
    // The bound values follow the ? order: start and end of 交货日期, then 供应商, 公司名, 附加说明 and 单号. Rows
    // with equal sort values are ordered by 单号.
    return SqlStatement{
        QStringLiteral(
            "select 单号,发票号,货位,供应商,公司名,数量合计,金额合计,审核标志,交货日期,日期,时间,操作员,账户,"
            "本次付款,摘要,备注,发票号码,附加说明,完成标志 from 采购订单主 where 交货日期>=? and 交货日期<=? "
            "and 审核标志=0 and 供应商 like ? and 公司名 like ? and 附加说明 like ? and 单号 like ? "
            "and 完成标志='未完成' order by %1,单号")
            .arg(*sort),
        {filter.dateFrom.trimmed(), filter.dateTo.trimmed(), likeTerm(filter.partyCode), likeTerm(filter.partyName),
         likeTerm(filter.remark), likeTerm(filter.number)}};
}

Result<DocumentRecord> receiptFromOrder(const Tdata &data, const QString &orderNumber)
{
    Result<QSqlQuery> h =
        data.read(QStringLiteral("select 单号,供应商,公司名,账户,货位,摘要,发票号码,本次付款,附加说明,"
                                 "审核标志,完成标志 from 采购订单主 where 单号=?"),
                  {orderNumber.trimmed()});
    if (!h) return h.error();
    QSqlQuery head = std::move(h).value();
    // No head row means the number matches no order, so the result is NotFound rather than an
    // empty draft.
    if (!head.next()) return makeError(QStringLiteral("采购订单[%1]不存在!").arg(orderNumber), {}, ErrorKind::NotFound);
    // Indexes 9 and 10 are 审核标志 and 完成标志 in the select above. Only 审核标志 0 with 完成标志 exactly '未完成'
    // passes, the same test the open-order list applies.
    if (head.value(9).toInt() != 0 || head.value(10).toString() != QStringLiteral("未完成"))
        return makeError(QStringLiteral("采购订单[%1]已经审核或已经完成,不能导入!").arg(orderNumber), {},
                         ErrorKind::Refused);
    DocumentRecord receipt;
    // The order's 单号 is kept in orderNumber, so the draft records which order it came from.
    receipt.head.orderNumber = head.value(0).toString();
    receipt.head.partyCode = head.value(1).toString();
    receipt.head.partyName = head.value(2).toString();
    receipt.head.account = head.value(3).toString();
    receipt.head.location = head.value(4).toString();
    receipt.head.summary = head.value(5).toString();
    receipt.head.invoiceNumber = head.value(6).toString();
    // The order's 本次付款 column becomes the draft's rounding amount.
    receipt.head.rounding = Money::fromDouble(head.value(7).toDouble());
    receipt.head.note = head.value(8).toString();

    Result<QSqlQuery> l =
        data.read(QStringLiteral("select 编码,大单位,件数量,入库仓库,进率,件进价,品名 from 采购订单子 "
                                 "where 单号=? order by 序号"),
                  {orderNumber.trimmed()});
    if (!l) return l.error();
    QSqlQuery lines = std::move(l).value();
    while (lines.next()) {
        DocumentLine line;
        line.productCode = lines.value(0).toString();
        line.enteredUnit = lines.value(1).toString();
        line.enteredQuantity = lines.value(2).toDouble();
        line.location = lines.value(3).toString();
        // The line's 进率 column fills discount, which then takes part in lineAmount below.
        line.discount = lines.value(4).toDouble();
        line.enteredPrice = lines.value(5).toDouble();
        line.name = lines.value(6).toString();
        // The amount is computed from quantity, price and discount instead of being copied from
        // the order.
        line.amount = lineAmount(line.enteredQuantity, line.enteredPrice, line.discount);
        receipt.lines << line;
    }
    // This is checked only after the head passed, so an approved order with no lines still reports
    // as approved.
    if (receipt.lines.isEmpty())
        return makeError(QStringLiteral("采购订单[%1]没有商品,不能导入!").arg(orderNumber), {}, ErrorKind::Invalid);
    return receipt;
}

} // namespace purchasing
