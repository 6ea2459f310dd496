/*
 * Posts a cash sale inside one TransactionScope. After the approval right is checked, the sale's
 * head is read, its money booked through finance, the sale approved through the document engine
 * and marked 已付清, and only then committed. Any early return skips tx.commit().
 */
#include "sales/logic/SaleCashPayment.h"

#include "finance/logic/CashSaleBooking.h"
#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorContext.h"

#include <QSqlQuery>

namespace sales {

Result<void> payCashSale(Tdata &data, DocumentActions &engine, const QString &number, const CashSalePayment &payment,
                         const OperatorContext &by)
{
    // the approval's right first: nothing of the money is written for an operator who cannot approve
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("审核单据")); !allowed) return allowed;
    TransactionScope tx(data);
    Result<QSqlQuery> head =
        data.read(QStringLiteral("select 客户名称,发票号,发票号码,本次收款 from 销售主 where 单号=?"), {number});
    if (!head) return head.error();
    QSqlQuery &q = head.value();
    if (!q.next()) return makeError(QStringLiteral("销售单据%1不存在!").arg(number), {}, ErrorKind::NotFound);
    // The head's columns go in by position: 发票号 (1), 客户名称 (0), 本次收款 (3) as Money, and 发票号码 (2).
    // The account, amount and receipt number come from the payment, and the date is today's.
    finance::PaidSale sale{finance::CashEvent::CashSale,
                           number,
                           q.value(1).toString(),
                           q.value(0).toString(),
                           payment.account,
                           by.name,
                           todayText(),
                           payment.amount,
                           payment.receiptNumber,
                           Money::fromDouble(q.value(3).toDouble()),
                           q.value(2).toString()};
    // Releases the read's result set before the writes that follow on the same data.
    q.finish();
    // the money first: the approval then finds the receivable booked paid and books none of its own
    if (Result<void> booked = finance::bookPaidSale(data, sale); !booked) return booked;
    const Result<ApprovalOutcome> approved = engine.approve(documentKind(TDocumentKind::dkSale), number, by);
    if (!approved) return approved.error();
    // Written only after the approval succeeded, so this function never marks an unapproved sale
    // paid.
    Result<int> settled = data.write(QStringLiteral("update 销售主 set 结算标志='已付清' where 单号=?"), {number});
    if (!settled) return settled.error();
    return tx.commit();
}

} // namespace sales
