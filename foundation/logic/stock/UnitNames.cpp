/*
 * Reads and writes the product unit texts 单位, 柜组 and 换算数. productUnitNames splits 换算数 into unit
 * names, and readUnitSpec uses those names to split each step of 柜组 into count and unit.
 * writeUnitSpec and joinUnitNames build the texts back. The two check functions return the refusal
 * words shown for a bad name or a repeated unit.
 */
#include "foundation/logic/stock/UnitNames.h"

#include <algorithm>

namespace {

bool isCountCharacter(QChar ch)
{
    // Digits and "." only, so a count never carries a sign; an empty text also passes isCountText.
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('.');
}

bool isCountText(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), isCountCharacter);
}

} // namespace

Result<void> checkUnitName(const QString &name)
{
    const QString t = name.trimmed();
    if (t.isEmpty()) return makeError(QStringLiteral("单位名不能为空!"));
    // isDigit also catches non-ASCII digits such as full-width ones.
    for (const QChar ch : t)
        if (ch.isDigit() || ch == QLatin1Char('*') || ch == QLatin1Char('.'))
            return makeError(QStringLiteral("单位名[%1]不能含有数字、\"*\"或\".\",请重新输入!").arg(t));
    return {};
}

Result<void> checkDistinctUnits(const QStringList &units)
{
    QStringList seen;
    for (const QString &unit : units) {
        const QString t = unit.trimmed();
        // Names compare after trimming and case-sensitively, so "kg" and "KG" both pass.
        if (seen.contains(t))
            return makeError(QStringLiteral("单位[%1]重复,一个商品的各个单位不能相同,请重新选择!").arg(t));
        seen << t;
    }
    return {};
}

QStringList productUnitNames(const QString &unitNames)
{
    QStringList units;
    QString letters;
    const auto flushLetters = [&] {
        // Letters pair up in order: "kgL" gives "kg" and "L". Spaces are skipped, so "k g" also
        // gives "kg".
        for (qsizetype i = 0; i < letters.size(); i += 2)
            units << letters.mid(i, 2);
        letters.clear();
    };
    for (qsizetype i = 0; i < unitNames.size(); ++i) {
        const QChar ch = unitNames.at(i);
        if (ch.isSpace()) continue;
        // Every character at or above 0x80 is a unit of its own, and a surrogate pair stays one
        // unit.
        if (ch.unicode() < 0x80) {
            letters += ch;
            continue;
        }
        flushLetters();
        const bool pair = ch.isHighSurrogate() && i + 1 < unitNames.size();
        units << unitNames.mid(i, pair ? 2 : 1);
        if (pair) ++i;
    }
    flushLetters();
    return units;
}

QString smallestUnitName(const QString &unitNames)
{
    const QStringList units = productUnitNames(unitNames);
    return units.isEmpty() ? QString() : units.constLast();
}

QString joinUnitNames(const QStringList &units)
{
    QStringList trimmed;
    for (const QString &u : units)
        trimmed << u.trimmed();
    const QString text = trimmed.join(QString());
    // Names that would not read back are refused: "k" and "g" join to "kg", which reads as one
    // unit, so the result is empty.
    return productUnitNames(text) == trimmed ? text : QString();
}

QString unitTextUnit(const QString &unitText)
{
    const QString t = unitText.trimmed();
    // With no "*", indexOf gives -1 and left(-1) keeps the whole text, so "瓶" gives "瓶".
    return t.left(t.indexOf(QLatin1Char('*'))).trimmed();
}

QString unitTextStep(const QString &unitText)
{
    const QString t = unitText.trimmed();
    const qsizetype star = t.indexOf(QLatin1Char('*'));
    return star < 0 ? QString() : t.mid(star + 1).trimmed();
}

QString unitTextOf(const QString &unit, const QString &step)
{
    return unit.trimmed() + QLatin1Char('*') + step.trimmed();
}

QList<UnitStep> readUnitSpec(const QString &spec, const QStringList &units)
{
    QList<UnitStep> steps;
    const QString text = spec.trimmed();
    if (text.isEmpty()) return steps;
    const QStringList parts = text.split(QLatin1Char('*'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        // Step i is matched against unit i; steps beyond the unit list use the fallback below.
        const QString known = units.value(i).trimmed();
        if (!known.isEmpty() && part.endsWith(known)) {
            const QString count = part.chopped(known.size()).trimmed();
            if (isCountText(count)) {
                steps << UnitStep{count, known};
                continue;
            }
        }
        // Fallback: "12袋" gives count "12" and unit "袋"; a step with no leading digits gets an
        // empty count.
        qsizetype n = 0;
        while (n < part.size() && isCountCharacter(part.at(n)))
            ++n;
        steps << UnitStep{part.left(n), part.mid(n).trimmed()};
    }
    return steps;
}

QString writeUnitSpec(const QList<UnitStep> &steps)
{
    QStringList parts;
    for (const UnitStep &s : steps)
        parts << s.count.trimmed() + s.unit.trimmed();
    return parts.join(QLatin1Char('*'));
}
