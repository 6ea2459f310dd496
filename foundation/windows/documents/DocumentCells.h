#pragma once

#include "foundation/logic/text/Money.h"

#include <QString>

#include <optional>

// How the entry window reads and writes the number cells of its grid.
namespace documentcells {

inline QString generalNumber(double value)
{
    return QString::number(value, 'g', 15);
}
// A number cell: empty reads as 0; anything but a plain number is refused.
inline std::optional<double> cellNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    if (!IsNumberText(t)) return std::nullopt;
    return t.toDouble();
}
// quantity × price × discount in cents, as the amount column shows it.
inline QString lineAmountText(const QString &quantity, const QString &price, const QString &discount)
{
    const double amount =
        cellNumber(quantity).value_or(0) * cellNumber(price).value_or(0) * cellNumber(discount).value_or(0);
    return Money::fromDouble(amount).toFixedText();
}

} // namespace documentcells
