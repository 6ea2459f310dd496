/*
 * Pure helpers behind the till's line grid, with no state shared between them. SetToolbarState
 * sets the hidden toolbar's flags from a letter. gridKeyAccepted filters keys by column.
 * cellTextAccepted filters whole cell texts in the number columns. settleUnit turns the unit cell
 * into a unit and, when a digit chose it, a price.
 */
#include "till/logic/TillGrid.h"

#include "foundation/logic/text/Money.h"
#include "till/logic/TillProducts.h"

namespace till {

void SetToolbarState(TillToolbar &toolbar, QChar letter, int mode, bool state)
{
    // With letter 'B' in mode 2, "TBO5B" gets the state, while "TBO18C" and "SBO1BC" get its
    // opposite. Any mode other than 2 matches on the first letter instead.
    auto apply = [&](const char *name, bool &enabled) {
        const QString n = QString::fromLatin1(name);
        const bool matches = mode == 2 ? n.endsWith(letter) : n.startsWith(letter);
        enabled = matches ? state : !state;
    };
    apply("TBO5B", toolbar.TBO5B);
    apply("TBO18C", toolbar.TBO18C);
    apply("SBO1BC", toolbar.SBO1BC);
}

bool gridKeyAccepted(int column, GridKey key, QChar c, bool priceRight)
{
    if (key == GridKey::Enter) return true;
    const bool digit = key == GridKey::Character && c.isDigit();
    const bool numeric = digit || (key == GridKey::Character && c == QLatin1Char('.')) || key == GridKey::Backspace ||
                         key == GridKey::Delete;
    switch (column) {
    case 1:
        return true;
    case 2:
        // Column 2 takes digits 1 to 9 only; '0', '.' and editing keys are refused there.
        return digit && c != QLatin1Char('0');
    case 3:
        return numeric;
    case 4:
        // Column 4 needs the price right and never takes Delete, while column 5 does.
        return priceRight && numeric && key != GridKey::Delete;
    case 5:
        return priceRight && numeric;
    case 6:
    case 7:
        return false;
    case 8:
        return key != GridKey::Delete;
    default:
        return false;
    }
}

bool cellTextAccepted(int column, const QString &text)
{
    if (column < 3 || column > 5) return true;
    // "1.2.3" is refused for its second point; an empty text passes the loop.
    if (text.count(QLatin1Char('.')) > 1) return false;
    for (const QChar c : text)
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('.')) return false;
    return true;
}

UnitSettled settleUnit(const QString &cell, const QStringList &choices, const QString &remembered, const QString &spec,
                       bool chosenByDigit, double basePrice, bool hasCode)
{
    QString unit = cell.trimmed();
    // An empty cell takes the first choice, or stays empty when there are no choices.
    if (unit.isEmpty())
        unit = choices.value(0);
    else if (unit == QLatin1String("1") || unit == QLatin1String("2") || unit == QLatin1String("3"))
        unit = choices.value(unit.toInt() - 1, unit);
    // An unchanged unit, or a line without a code, is kept without looking at the factor.
    if (unit == remembered || !hasCode) return {UnitSettled::Kept, unit, {}};
    if (unit.isEmpty() || unit.at(0).isDigit()) return {UnitSettled::RefusedBack, remembered, {}};
    const auto factor = unitFactor(spec, unit, choices);
    if (!factor) return {UnitSettled::Refused, remembered, {}};
    // A base price of 2.5 with a factor of 12 gives the rounded 30, formatted by formatMoney; a
    // unit typed by name gives no price.
    return {UnitSettled::Changed, unit, chosenByDigit ? formatMoney(roundMoney(basePrice * *factor)) : QString()};
}

} // namespace till
