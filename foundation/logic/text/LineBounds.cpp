/*
 * Checks a document line's values against fixed limits. Every check goes through within, which
 * refuses NaN, infinities and any magnitude above its limit; a value exactly at the limit passes.
 */
#include "foundation/logic/text/LineBounds.h"

#include <cmath>

namespace {

Result<void> within(double value, double limit, const QString &what)
{
    if (std::isfinite(value) && std::fabs(value) <= limit) return {};
    return makeError(QStringLiteral("%1超出允许的范围(绝对值不能超过%2)!").arg(what, QString::number(limit, 'f', 0)),
                     {}, ErrorKind::Invalid);
}

} // namespace

Result<void> checkQuantityBound(double quantity, const QString &what)
{
    return within(quantity, kQuantityLimit, what);
}

Result<void> checkPriceBound(double price, const QString &what)
{
    return within(price, kPriceLimit, what);
}

Result<void> checkAmountBound(double amount, double limit, const QString &what)
{
    return within(amount, limit, what);
}

Result<void> checkLineBounds(double quantity, double price, double discount)
{
    if (Result<void> ok = checkQuantityBound(quantity); !ok) return ok;
    // The sign checks come before the bound checks, so a negative price gets its own message
    // instead of the range message.
    if (price < 0) return makeError(QStringLiteral("单价不能小于0!"), {}, ErrorKind::Invalid);
    if (discount < 0) return makeError(QStringLiteral("折扣不能小于0!"), {}, ErrorKind::Invalid);
    if (Result<void> ok = checkPriceBound(price); !ok) return ok;
    if (Result<void> ok = checkPriceBound(discount, QStringLiteral("折扣")); !ok) return ok;
    // Each factor can pass its own check while the product fails: 1e8 × 1e8 × 1 is 1e16, far past
    // the 1e10 line limit.
    return checkAmountBound(quantity * price * discount);
}
