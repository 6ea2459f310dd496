#pragma once

#include "masterdata/logic/ExcelImportRun.h"

class Tdata;
struct OperatorContext;

namespace masterdata {

// Imports products, after the right "增加管理商品". A row whose shorthand and name with size (规格) match a
// product is passed over; otherwise its category is found by name (the newest of that name) or made as a leaf
// under the root with the next number as its code, and the product gets the code category + "S" + the next
// number, its 库存 row and a zero row in every location's stock table: a product and its stock rows are
// written together or not at all. Ends by tidying every product's 生产日期, 保质期 and 积分.
ImportSummary importProductRows(Tdata &data, const OperatorContext &by, const ImportRows &rows,
                                const ImportProgress &progress = {});

} // namespace masterdata
