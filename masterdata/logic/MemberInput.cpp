/*
 * Parses typed numbers strictly, with plain digits and an optional point only. parseTypedQuantity
 * is parseTypedNumber with no decimals, bounded to 1 to 1e6.
 */
#include "masterdata/logic/MemberInput.h"

#include <QRegularExpression>

namespace masterdata {

std::optional<double> parseTypedNumber(const QString &text, int decimals)
{
    const QString trimmed = text.trimmed();
    // Accepts "12", "12.", "12.5" and ".5". Group 3 holds the places after a leading integer part,
    // and group 4 holds the places of the ".5" form.
    const QRegularExpression pattern(QStringLiteral("^(\\d+)(\\.(\\d*))?$|^\\.(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch()) return std::nullopt;
    const QString fraction = match.captured(3).isEmpty() ? match.captured(4) : match.captured(3);
    // With decimals 0, "3." still passes because its fraction is empty, and it gives 3.
    if (fraction.size() > decimals) return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || value > 1e9) return std::nullopt;
    return value;
}

std::optional<int> parseTypedQuantity(const QString &text)
{
    const std::optional<double> value = parseTypedNumber(text, 0);
    if (!value || *value < 1 || *value > 1e6) return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace masterdata
