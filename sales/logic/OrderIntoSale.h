#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentRecord.h"

#include <QString>

class Tdata;

namespace sales {

// A new sale draft from an approved customer order not yet completed (the order lookup's 导入>>): the sale's
// 摘要, customer, salesman, the order's number as the sale's order number, its 发票号码, its 预发生款 as 去零头, and
// one line per order line in 序号 order (code, unit, quantity, location, discount, price, amount, name, remark).
// Nothing is written; approving the saved sale completes the order. Refused for an unapproved or completed order,
// NotFound for a missing one.
Result<DocumentRecord> saleFromApprovedOrder(const Tdata &data, const QString &orderNumber);

} // namespace sales
