#pragma once

#include "masterdata/logic/ProductRecord.h"

#include "foundation/logic/Result.h"

#include <QString>
#include <QStringList>

class Tdata;
struct OperatorContext;

// Writing products. Every action is one transaction with its 日志 row, behind the right "增加管理商品" of the
// logged-in operator; on failure nothing of it stays.

// Creates the product with a new code (category code + "S" + a number never used before, taken inside the
// transaction), its 库存 row and a zero row in every location's stock table. Returns the code. A category that
// no longer exists is refused in words.
Result<QString> createProduct(Tdata &data, const OperatorContext &by, const ProductRecord &product);
// Writes a changed product (its code and category stay) and sets its 库存.货位 to the first location. Only the
// columns in which `product` differs from `loaded` (the row as the editor read it) are written, so what another
// program wrote since stays; such a column changed meanwhile is refused in words and nothing is written. Its unit
// columns change only while productUnitsFree.
Result<void> updateProduct(Tdata &data, const OperatorContext &by, const ProductRecord &loaded,
                           const ProductRecord &product);
// Creates a new product (new code, same category) from the data of an existing one. Returns the new code.
Result<QString> copyProduct(Tdata &data, const OperatorContext &by, const QString &code);

// Reading.
Result<ProductRecord> loadProduct(const Tdata &data, const QString &code);
// False when a line of any document names the product (its units must then stay as they are).
Result<bool> ProductHasNoDocuments(const Tdata &data, const QString &code);
// Refused with "对不起,当前没有一个仓库信息,请您先增加一个仓库!" (NotFound) while no location exists.
Result<void> requireLocation(const Tdata &data);
// True when the product holds stock anywhere: 库存, 库存2, a location's table, or movements of 库存3 that do not
// cancel out.
Result<bool> productHoldsStock(const Tdata &data, const QString &code);
// The first line table of any kind of document (orders and lending included) that names the product; empty when
// none does.
Result<QString> documentTableNaming(const Tdata &data, const QString &code);
// True when the product's units may change: no document line of ProductHasNoDocuments names it and it holds no
// stock from any source.
Result<bool> productUnitsFree(const Tdata &data, const QString &code);
// True when another product (not `ownCode`) carries the bar code; advisory only.
Result<bool> barcodeUsedElsewhere(const Tdata &data, const QString &barcode, const QString &ownCode);
// The unit names of 单位, in stored order.
Result<QStringList> unitNames(const Tdata &data);
// The log row of a product print.
Result<void> logProductPrint(Tdata &data, const OperatorContext &by);
// The right every product change needs.
inline QString productRight()
{
    return QStringLiteral("增加管理商品");
}
