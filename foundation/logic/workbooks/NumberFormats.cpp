/*
 * Classifies Excel number formats as date, time, both or neither, either from a built-in format
 * number or by scanning a custom format code. It also turns a cell's serial number into the text
 * such a format shows. cellValue takes the kind from either classifier, together with the
 * workbook's 1900 or 1904 date system.
 */
#include "foundation/logic/workbooks/NumberFormats.h"

#include <QDateTime>

#include <cmath>

namespace number_formats {

DateKind builtinKind(int formatId)
{
    if ((formatId >= 14 && formatId <= 17) || (formatId >= 27 && formatId <= 31) || formatId == 36 ||
        (formatId >= 50 && formatId <= 58))
        return DateKind::Date;
    if ((formatId >= 18 && formatId <= 21) || (formatId >= 32 && formatId <= 35) || (formatId >= 45 && formatId <= 47))
        return DateKind::Time;
    if (formatId == 22) return DateKind::DateTime;
    return DateKind::None;
}

DateKind codeKind(const QString &code)
{
    QString letters;
    bool elapsed = false;
    const QString lower = code.toLower();
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar ch = lower.at(i);
        if (ch == QLatin1Char(';')) break; // the first section is the one for positive numbers
        if (ch == QLatin1Char('"')) {
            const qsizetype end = lower.indexOf(QLatin1Char('"'), i + 1);
            i = end < 0 ? lower.size() : end;
        } else if (ch == QLatin1Char('\\') || ch == QLatin1Char('_') || ch == QLatin1Char('*')) {
            ++i; // an escaped, padding or fill character
        } else if (ch == QLatin1Char('[')) {
            const qsizetype end = lower.indexOf(QLatin1Char(']'), i + 1);
            const QString inside = lower.mid(i + 1, end < 0 ? -1 : end - i - 1);
            // A bracket holding one letter h, m or s, repeated, is an elapsed-time field. Any
            // other bracket, such as a colour or locale, is skipped whole.
            if (!inside.isEmpty() && inside.count(inside.at(0)) == inside.size() &&
                QStringLiteral("hms").contains(inside.at(0)))
                elapsed = true; // [h]:mm:ss
            i = end < 0 ? lower.size() : end;
        } else {
            letters += ch;
        }
    }
    letters.remove(QStringLiteral("general"));
    const bool time = elapsed || letters.contains(QLatin1Char('h')) || letters.contains(QLatin1Char('s')) ||
                      letters.contains(QStringLiteral("am/pm")) || letters.contains(QStringLiteral("a/p")) ||
                      letters.contains(QStringLiteral("上午/下午"));
    bool date = letters.contains(QLatin1Char('y')) || letters.contains(QLatin1Char('d'));
    // "m" means minutes beside h or s and months otherwise. So "h:mm" is Time and "mmm" is Date,
    // while "yyyy-mm-dd hh:mm" is DateTime through y and d.
    if (!time && letters.contains(QLatin1Char('m'))) date = true; // months alone: "mmm"
    if (date && time) return DateKind::DateTime;
    if (date) return DateKind::Date;
    return time ? DateKind::Time : DateKind::None;
}

QVariant cellValue(double number, DateKind kind, bool date1904)
{
    constexpr double kLastSerial = 2958465.0; // 9999-12-31
    // Anything not shown as a date goes back as the double itself. So does a value outside 0 to
    // the day after 9999-12-31.
    if (kind == DateKind::None || !std::isfinite(number) || number < 0 || number > kLastSerial + 1) return number;
    // whole seconds, so 0.99999999 of a day is midnight of the next day
    const qint64 seconds = qint64(std::llround(number * 86400.0));
    // Serial 0 is 1899-12-30 in the 1900 system and 1904-01-01 in the 1904 system.
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const QDate day = base.addDays(seconds / 86400);
    const QTime time = QTime(0, 0).addSecs(int(seconds % 86400));
    switch (kind) {
    case DateKind::Date:
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    case DateKind::Time:
        return time.toString(QStringLiteral("hh:mm:ss"));
    default:
        return QDateTime(day, time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
}

} // namespace number_formats
