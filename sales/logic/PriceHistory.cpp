/*
 * Builds the query of a customer's past prices for one product; both values are bound trimmed, and
 * sales on the same date sort by time.
 */
#include "sales/logic/PriceHistory.h"

namespace sales {

SqlStatement priceHistoryStatement(const QString &customerName, const QString &productCode)
{
    return {QStringLiteral("select 销售主.日期,销售主.客户名称,销售子.编码,销售子.品名,销售子.件售价 as 售价 "
                           "from 销售主 join 销售子 on 销售主.单号=销售子.单号 "
                           "where 销售主.客户名称=? and 销售子.编码=? order by 销售主.日期 desc,销售主.时间 desc"),
            {customerName.trimmed(), productCode.trimmed()}};
}

} // namespace sales
