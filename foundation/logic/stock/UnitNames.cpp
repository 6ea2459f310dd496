#include "foundation/logic/stock/UnitNames.h"

QStringList productUnitNames(const QString &unitNames)
{
    QStringList units;
    QString letters;
    const auto flushLetters = [&] {
        for (qsizetype i = 0; i < letters.size(); i += 2)
            units << letters.mid(i, 2);
        letters.clear();
    };
    for (qsizetype i = 0; i < unitNames.size(); ++i) {
        const QChar ch = unitNames.at(i);
        if (ch.isSpace()) continue;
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
    return productUnitNames(text) == trimmed ? text : QString();
}

QString unitTextUnit(const QString &unitText)
{
    const QString t = unitText.trimmed();
    return t.left(t.indexOf(QLatin1Char('*'))).trimmed();
}

QString unitTextStep(const QString &unitText)
{
    const QString t = unitText.trimmed();
    const qsizetype star = t.indexOf(QLatin1Char('*'));
    return star < 0 ? QString() : t.mid(star + 1).trimmed();
}
