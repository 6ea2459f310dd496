#pragma once

#include "foundation/logic/Result.h"

#include <QStringList>

class Tdata;
struct OperatorContext;

// Deletes the products with their 库存, location-table and 期初库存表 rows and one 日志 row each, all in one
// transaction behind "增加管理商品": either every product goes or none. A product that holds stock or that a
// document line names is refused in words. Returns how many were deleted.
Result<int> deleteProducts(Tdata &data, const OperatorContext &by, const QStringList &codes);
// Moves the products into one existing category, in one transaction with its 日志 row, behind "增加管理商品".
Result<int> changeProductsCategory(Tdata &data, const OperatorContext &by, const QStringList &codes,
                                   const QString &categoryCode);
