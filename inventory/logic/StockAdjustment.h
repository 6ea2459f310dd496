#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"

#include <QString>

class Tdata;
struct OperatorContext;

namespace inventory {

// The stock list of one location (库存调整管理): the location's table joined with 商品.
struct AdjustmentListFilter {
    enum class Kind { Zero, Negative, Positive, All, Product };
    Kind kind = Kind::Positive;
    QString productName; // Product: the name, matched anywhere when `fuzzy`, else exactly ("" matches all)
    bool fuzzy = true;
};
// Columns in the list's order: 备注, 单位, 品名, 数量, 金额, 进价, 批价, 售价, 公司名, 编码. A location without a stock
// table is refused and named.
Result<SqlStatement> adjustmentListStatement(const Tdata &data, const QString &location,
                                             const AdjustmentListFilter &filter);
// The product finder: a text starting with a digit is part of a name (up to 6 characters), a code (7) or a bar
// code (8 or more); one starting with an ASCII letter is part of a 速记码 (条码); anything else is part of a
// 条码, name or code. Columns 编码, 条码, 品名, 批价, 售价; products in use only.
SqlStatement adjustmentFinderStatement(const QString &text);

// The log row written when the adjustment dialog opens (whether or not it is then applied).
Result<void> LogAdjustmentOpened(Tdata &data, const OperatorContext &by, const QString &productName);
// The typed new quantity: digits with at most one "."; nothing else (a lone "." included) is a quantity.
Result<double> ParseAdjustedQuantity(const QString &text);
// Needs the right 库存调整. In one transaction: the product's row of the location set to `quantity` at
// quantity × the product's current 进价 (组合库存 of the new quantity), then its 库存 row rebuilt from every
// location. No 库存3 row is written.
Result<void> ApplyStockAdjustment(Tdata &data, const OperatorContext &by, const QString &location, const QString &code,
                                  double quantity);

} // namespace inventory
