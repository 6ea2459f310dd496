#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/documents/DocumentActions.h"
#include "foundation/logic/documents/DocumentRecord.h"

#include <QString>
#include <QStringList>

class Tdata;

namespace purchasing {

// The sort columns the open-order list offers.
QStringList openOrderSortColumns();
// Purchase orders neither approved nor finished, 交货日期 in the filter's range (the filter's dates), with the
// text filters; a sort column outside openOrderSortColumns() is refused.
Result<SqlStatement> openOrdersStatement(const LookupFilter &filter);
// A new receipt draft made from an order: head from the order (supplier, account, location, 摘要, the order's
// number in orderNumber, 发票号码, 去零头, 附加说明), one line per order line in 序号 order. Not saved.
// Refused for an order that is approved or finished, NotFound for a missing one.
Result<DocumentRecord> receiptFromOrder(const Tdata &data, const QString &orderNumber);

} // namespace purchasing
