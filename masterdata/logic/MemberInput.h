#pragma once

#include <QString>

#include <optional>

namespace masterdata {

// A number typed into a member or points box: digits with at most one "." and at most `decimals` places,
// not above 1e9. Anything else (signs, exponents, blanks inside) gives nothing.
std::optional<double> parseTypedNumber(const QString &text, int decimals = 2);
// A typed whole number of items above 0.
std::optional<int> parseTypedQuantity(const QString &text);

} // namespace masterdata
