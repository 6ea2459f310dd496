#pragma once

#include "foundation/logic/Result.h"

#include <QString>

#include <optional>

class Tdata;

namespace sales {

// The 商品 price column a customer's 性质 names ("价格6" names 价格六); nullopt for a 性质 outside the table
// (or empty), which names no column.
std::optional<QString> priceColumnOfKind(const QString &priceKind);

// Who a line is priced for.
struct SalePriceQuery {
    QString customerCode;   // "" without a customer
    QString priceKind;      // the customer's 性质
    bool useHistory = true; // "使用客户历史售价"
};

// The price per smallest unit of a product on a sale: 售价 without a customer; else the customer's 最近售价
// when one is recorded and history is used; else the column the 性质 names. nullopt when the 性质 names no
// column (the line keeps its price) or the product is not found among those in use.
Result<std::optional<double>> salePriceFor(const Tdata &data, const SalePriceQuery &query, const QString &productCode);

} // namespace sales
