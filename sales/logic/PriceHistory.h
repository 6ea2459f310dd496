#pragma once

#include "foundation/logic/database/SqlStatement.h"

#include <QString>

namespace sales {

// What a customer (by name) was charged for a product on every sale, approved or not, newest first:
// 日期, 客户名称, 编码, 品名, 件售价 (titled 售价).
SqlStatement priceHistoryStatement(const QString &customerName, const QString &productCode);

} // namespace sales
