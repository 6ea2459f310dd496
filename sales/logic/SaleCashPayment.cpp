#include "sales/logic/SaleCashPayment.h"

#include "finance/logic/LedgerPosting.h"
#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorContext.h"

#include <QSqlQuery>

namespace sales {

Result<void> payCashSale(const Tdata &data, DocumentActions &engine, const QString &number,
                         const CashSalePayment &payment, const OperatorContext &by)
{
    const CashTakingsStep &takings = cashTakingsStep();
    if (!takings) return makeError(QStringLiteral("现金收款功能尚未提供"), {}, ErrorKind::Refused);
    TransactionScope tx(data);
    if (Result<void> t = takings(data, payment, number, by); !t) return t;
    const Result<ApprovalOutcome> approved = engine.approve(documentKind(TDocumentKind::dkSale), number, by);
    if (!approved) return approved.error();
    Result<QSqlQuery> paid = data.run(
        QStringLiteral("update 销售应收款表 set 已收款=应收款-去零头,欠款=0,付清状态='已付清' where 处理单据=?"),
        {number});
    if (!paid) return paid.error();
    Result<QSqlQuery> head = data.run(QStringLiteral("select 客户名称,发票号码 from 销售主 where 单号=?"), {number});
    if (!head) return head.error();
    QSqlQuery &q = head.value();
    if (!q.next()) return makeError(QStringLiteral("销售单据%1不存在!").arg(number), {}, ErrorKind::NotFound);
    if (Result<void> receipt =
            BookCashReceipt(data, {q.value(0).toString(), payment.receiptNumber, todayText(), payment.amount,
                                   q.value(1).toString(), by.name, payment.account, number});
        !receipt)
        return receipt;
    Result<QSqlQuery> settled = data.run(QStringLiteral("update 销售主 set 结算标志='已付清' where 单号=?"), {number});
    if (!settled) return settled.error();
    return tx.commit();
}

} // namespace sales
