/*
 * Keeps the till grid's text cells consistent. Cells are read as trimmed numbers, price and
 * discount are rewritten with two decimals, and while editing the amount becomes quantity × price
 * × discount, except on a 散装 scale line, whose amount is kept. RecalcTotals normalises each line
 * and then sums the parsable amounts into a Money total. mergeTarget and addQuantities let a
 * scanned product add to the quantity of an existing line.
 */
#include "till/logic/TillSale.h"

#include <optional>

namespace till {

namespace {
std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}
bool emptyOrZero(const QString &text)
{
    const QString t = text.trimmed();
    // Only the exact text "0" counts; "0.0" or "0.00" is a number and is kept.
    return t.isEmpty() || t == QLatin1String("0");
}
} // namespace

bool TillLine::isBulk() const
{
    return remark.trimmed() == bulkRemark();
}

bool TillLine::isBlank() const
{
    return code.trimmed().isEmpty();
}

QString TillLine::cell(int column) const
{
    switch (column) {
    case 1:
        return code;
    case 2:
        return unit;
    case 3:
        return quantity;
    case 4:
        return discount;
    case 5:
        return price;
    case 6:
        return amount;
    case 7:
        return name;
    case 8:
        return remark;
    default:
        return {};
    }
}

void TillLine::setCell(int column, const QString &text)
{
    // Columns 1 to 8 map to indexes 0 to 7 in the same order as cell(); any other column is
    // ignored.
    QString *cells[] = {&code, &unit, &quantity, &discount, &price, &amount, &name, &remark};
    if (column >= 1 && column <= 8) *cells[column - 1] = text;
}

QString plainNumber(double value)
{
    // Fifteen significant digits with no fixed decimals: 2.0 gives "2" and 1.5 gives "1.5".
    return QString::number(value, 'g', 15);
}

std::optional<QString> lineAmount(const TillLine &line)
{
    const auto q = number(line.quantity), p = number(line.price), d = number(line.discount);
    if (!q || !p || !d) return std::nullopt;
    // Worked example: quantity 3, price 2.50 and discount 0.90 give 6.75, written "6.75".
    return formatMoney(roundMoney(*q * *p * *d));
}

void normaliseLine(TillLine &line, bool editing)
{
    if (emptyOrZero(line.price)) line.price = QStringLiteral("0.00");
    if (emptyOrZero(line.discount)) line.discount = QStringLiteral("0.00");
    const auto p = number(line.price), d = number(line.discount);
    // When price or discount is still not a number, the quantity and amount are left exactly as
    // typed.
    if (!p || !d) return;
    line.price = formatMoney(*p);
    line.discount = formatMoney(*d);
    if (emptyOrZero(line.quantity)) line.quantity = QStringLiteral("0");
    if (!line.isBulk() && editing && !line.quantity.trimmed().isEmpty())
        if (const auto amount = lineAmount(line)) line.amount = *amount;
}

Money sumOfAmounts(const QList<TillLine> &lines)
{
    Money total;
    for (const TillLine &line : lines)
        if (Money::parse(line.price) && Money::parse(line.discount)) // both as normaliseLine wrote them
            if (const auto a = Money::parse(line.amount)) total += *a;
    return total;
}

Money RecalcTotals(QList<TillLine> &lines, bool editing)
{
    for (TillLine &line : lines)
        normaliseLine(line, editing);
    return sumOfAmounts(lines);
}

QString totalText(Money total)
{
    return total.toString();
}

int mergeTarget(const QList<TillLine> &lines, const QString &code, const QString &baseUnit, bool returnMode)
{
    // In return mode every scan gets a line of its own.
    if (returnMode) return -1;
    for (int i = 0; i < lines.size(); ++i) {
        const TillLine &line = lines[i];
        // a scale line carries its own weighed amount: adding a unit to it would price nothing
        if (line.code.trimmed() == code && line.unit.trimmed() == baseUnit && !line.isBulk()) return i;
    }
    return -1;
}

std::optional<QString> addQuantities(const QString &a, const QString &b)
{
    // An empty first quantity counts as 0, but the second must be a number: "" + "2" gives "2",
    // and "1.5" + "1" gives "2.5".
    const auto x = number(a.trimmed().isEmpty() ? QStringLiteral("0") : a), y = number(b);
    if (!x || !y) return std::nullopt;
    return plainNumber(*x + *y);
}

} // namespace till
