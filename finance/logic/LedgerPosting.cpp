#include "finance/logic/LedgerPosting.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/DocumentNumber.h"

namespace finance {

Result<QString> BookReceivable(const Tdata &data, const ReceivableBooking &b)
{
    const QString number = MakeDocumentNumber(data, TDocumentKind::dkReceivable);
    const Money owed = b.amount - b.waived;
    Result<QSqlQuery> done = data.run(
        QStringLiteral("insert into 销售应收款表(订单号,处理单据,客户名称,应收款编码,发生日期,收款日期,应收款,去零头,"
                       "已收款,欠款,录入日期,付清状态,发票号) values(?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {b.orderNumber, b.document, b.customer, number, b.date, b.date, b.amount.toDouble(), b.waived.toDouble(),
         b.paid ? owed.toDouble() : 0.0, b.paid ? 0.0 : owed.toDouble(), b.date,
         b.paid ? QStringLiteral("已付清") : QStringLiteral("未付清"), b.invoice});
    if (!done) return done.error();
    return number;
}

Result<void> BookCashReceipt(const Tdata &data, const CashReceipt &r)
{
    Result<QSqlQuery> done = data.run(
        QStringLiteral("insert into 销售收款表(客户名称,收款单编码,收款日期,收款金额,发票号,经手人,收款方式,收款去向,"
                       "审核标志,备注,处理单号) values(?,?,?,?,?,?,'现金',?,1,'自动审核生成收款单',?)"),
        {r.customer, r.number, r.date, r.amount.toDouble(), r.invoice, r.handler, r.account, r.document});
    if (!done) return done.error();
    return {};
}

} // namespace finance
