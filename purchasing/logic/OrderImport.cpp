#include "purchasing/logic/OrderImport.h"

namespace purchasing {
QStringList openOrderSortColumns()
{
    return {QStringLiteral("单号"),     QStringLiteral("供应商"),   QStringLiteral("公司名"),
            QStringLiteral("金额合计"), QStringLiteral("审核标志"), QStringLiteral("交货日期"),
            QStringLiteral("时间"),     QStringLiteral("操作员"),   QStringLiteral("业务员")};
}
Result<SqlStatement> openOrdersStatement(const LookupFilter &)
{
    return makeError(QStringLiteral("此功能尚未完成"));
}
Result<DocumentRecord> receiptFromOrder(const Tdata &, const QString &)
{
    return makeError(QStringLiteral("此功能尚未完成"));
}
} // namespace purchasing
