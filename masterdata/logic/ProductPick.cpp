/*
 * Builds the product picker's choice from a product's stored columns. It writes that choice out as
 * pick-list text, where each field follows a "$nn#" marker. pickListField reads one field back
 * out.
 */
#include "masterdata/logic/ProductPick.h"

#include "foundation/logic/stock/CombinedStock.h"
#include "foundation/logic/stock/UnitNames.h"

#include <QRegularExpression>

ProductChoice makeProductChoice(const QString &code, const QString &unitText, const QString &location,
                                double retailPrice, const QString &name)
{
    // The unit is taken from the stored 单位 by unitTextUnit, and the price becomes text through
    // numberText.
    return {code, unitTextUnit(unitText), location.trimmed(), numberText(retailPrice), name.trimmed()};
}

QString ProductChoice::entry() const
{
    // The quantity fields after "$33#" and "$77#" are fixed at 1, and the field after "$66#" is
    // left empty.
    return QStringLiteral("$11#") + code + QStringLiteral("$22#") + unit + QStringLiteral("$33#1$55#") + location +
           QStringLiteral("$66#$77#1$88#") + price + QStringLiteral("$99#") + name + QStringLiteral("$00#");
}

QString makePickListEntry(const QString &code, const QString &unitText, const QString &location, double retailPrice,
                          const QString &name)
{
    return makeProductChoice(code, unitText, location, retailPrice, name).entry();
}

QString pickListField(const QString &entry, const QString &marker)
{
    const int start = entry.indexOf(marker);
    if (start < 0) return {};
    const int from = start + marker.size();
    // A field ends at the next "$", two digits, "#" marker, or at the end of the text. A missing
    // marker gives an empty field.
    static const QRegularExpression next(QStringLiteral("\\$\\d\\d#"));
    const int end = entry.indexOf(next, from);
    return entry.mid(from, end < 0 ? -1 : end - from);
}
