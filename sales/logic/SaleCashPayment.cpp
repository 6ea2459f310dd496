#include "sales/logic/SaleCashPayment.h"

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
    Result<QSqlQuery> receipt = data.run(
        QStringLiteral("insert into 销售收款表(客户名称,收款单编码,收款日期,收款金额,发票号,经手人,收款方式,收款去向,"
                       "审核标志,备注,处理单号) select 客户名称,?,?,?,发票号码,?,'现金',?,1,'',单号 from 销售主 "
                       "where 单号=?"),
        {payment.receiptNumber, todayText(), payment.amount.toDouble(), by.name, payment.account, number});
    if (!receipt) return receipt.error();
    Result<QSqlQuery> settled = data.run(QStringLiteral("update 销售主 set 结算标志='已付清' where 单号=?"), {number});
    if (!settled) return settled.error();
    return tx.commit();
}

} // namespace sales
