#pragma once

#include "foundation/logic/Result.h"

#include <QString>

// What one document line may hold: far inside what Money (whole cents, at most 1e13 yuan) and the REAL columns
// (exact to the cent below 9e13) hold, so the totals of a year of such documents still add up to the cent.
// A value out of bounds is refused, never rounded into range.
constexpr double kQuantityLimit = 1e8;       // a quantity, in the unit entered or the smallest unit
constexpr double kPriceLimit = 1e8;          // a price per unit
constexpr double kLineAmountLimit = 1e10;    // quantity × price × discount
constexpr double kDocumentTotalLimit = 1e11; // the sum of a document's lines

// Each check refuses a value that is not a number or lies beyond its limit (either sign), in words that name
// what was refused: "数量超出允许的范围(绝对值不能超过100000000)!". `what` is the value's caption ("数量").
Result<void> checkQuantityBound(double quantity, const QString &what = QStringLiteral("数量"));
Result<void> checkPriceBound(double price, const QString &what = QStringLiteral("单价"));
Result<void> checkAmountBound(double amount, double limit = kLineAmountLimit,
                              const QString &what = QStringLiteral("金额"));
// A whole line: its quantity, its price and its discount (a factor, held to the price's bound), neither price nor
// discount below 0, and the amount they make.
Result<void> checkLineBounds(double quantity, double price, double discount);
