#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentRecord.h"

#include <QString>

class Tdata;

namespace purchasing {

// A new receipt draft from an approved order not yet finished (the order lookup's 导入>>): supplier, account,
// location, 摘要, 发票号码 and 附加说明 from the order, the order's number as the receipt's order number, 去零头 0,
// one line per order line in 序号 order with its remark. Not saved; approving the saved receipt finishes the
// order. Refused for an unapproved or finished order, NotFound for a missing one.
Result<DocumentRecord> receiptFromApprovedOrder(const Tdata &data, const QString &orderNumber);

} // namespace purchasing
