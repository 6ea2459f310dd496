/*
 * Money holds whole cents bounded by kLimitCents. Doubles enter through fromAmount, or fromDouble,
 * which clamps. Text enters through parse, which reads digit by digit without floating point. The
 * format functions and AmountToChineseCapitals turn amounts back into text.
 */
#include "foundation/logic/text/Money.h"

#include "foundation/logic/settings/AccountSettings.h"

#include <QStringList>

#include <cmath>

std::optional<Money> Money::fromAmount(double amount)
{
    const double scaled = amount * 100.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= double(kLimitCents)) return std::nullopt;
    // The 1e-7 nudge, in cents, works as in roundMoney: a product that lands just below .5 still
    // rounds away from zero.
    return Money(qint64(std::llround(scaled + (scaled >= 0 ? 1e-7 : -1e-7))));
}

Money Money::fromDouble(double amount)
{
    if (const std::optional<Money> m = fromAmount(amount)) return *m;
    if (std::isnan(amount)) return Money();
    // An out-of-range value is clamped to the largest magnitude on its own side; NaN gives a
    // default Money.
    return Money(amount > 0 ? kLimitCents - 1 : -(kLimitCents - 1));
}

std::optional<Money> Money::parse(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        negative = t.at(i++) == QLatin1Char('-');
    qint64 whole = 0;
    int digits = 0;
    // Only ASCII digits count, so full-width digits make the text unparsable.
    for (; i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128; ++i, ++digits) {
        whole = whole * 10 + t.at(i).digitValue();
        // The limit is checked inside the loop, so a long run of digits fails before the
        // multiplication can overflow.
        if (whole >= kLimitCents / 100) return std::nullopt;
    }
    qint64 fraction = 0; // in thousandths, the third decimal only decides the rounding
    int decimals = 0;
    bool roundUp = false;
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        for (++i; i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128; ++i, ++decimals) {
            if (decimals < 2) fraction = fraction * 10 + t.at(i).digitValue();
            // Only the third decimal rounds; later digits are ignored. "1.235" gives 124 cents,
            // while "1.2349" gives 123.
            if (decimals == 2) roundUp = t.at(i).digitValue() >= 5;
        }
    }
    // Trailing characters and digit-less text such as "-" or "." are refused; "5." and ".5" are
    // accepted.
    if (i != t.size() || digits + decimals == 0) return std::nullopt;
    // Pads to two decimals: "1.5" has fraction 5, which becomes 50 cents.
    for (int d = decimals; d < 2; ++d)
        fraction *= 10;
    const qint64 cents = whole * 100 + fraction + (roundUp ? 1 : 0);
    // Rounding up can reach the limit, so the limit is checked again here.
    if (cents >= kLimitCents) return std::nullopt;
    return Money(negative ? -cents : cents);
}

QString Money::toString() const
{
    QString s = toFixedText();
    // 1250 cents gives "12.50", which is trimmed to "12.5"; 1200 cents becomes "12".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

QString Money::toFixedText() const
{
    const qint64 a = m_cents < 0 ? -m_cents : m_cents;
    return QStringLiteral("%1%2.%3")
        .arg(m_cents < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

double roundMoney(double amount)
{
    // The nudge keeps 2.675 (stored as 2.67499…) rounding to 2.68 as a person expects.
    const double scaled = amount * 100.0;
    return std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

QString formatMoney(double amount, const QString &mask)
{
    return formatMoneyDecimals(amount, decimalsOfMask(mask));
}

QString formatMoneyDecimals(double amount, int decimals)
{
    // powers of ten up to 1e9 as exact constants: pow() takes longer than the rest of a cell's formatting
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double factor = decimals >= 0 && decimals <= 9 ? kPowers[decimals] : std::pow(10.0, decimals);
    const double scaled = amount * factor;
    const double units = std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7));
    // Below 1e15 units a double names the decimal exactly enough that its digits are the whole number's: written
    // here directly (a list formats every money cell it shows), the same text QString::number gives.
    if (decimals <= 9 && std::fabs(units) < 1e15) {
        const qint64 whole = qint64(units);
        quint64 rest = quint64(whole < 0 ? -whole : whole);
        char text[32];
        char *end = text + sizeof text, *at = end;
        // The digits are written from the end and always include one integer digit: 5 units with 2
        // decimals gives "0.05", and 0 units with 0 decimals gives "0".
        for (int d = 0; d < decimals || rest > 0 || d == decimals; ++d) {
            if (d == decimals && decimals > 0) *--at = '.';
            *--at = char('0' + rest % 10);
            rest /= 10;
        }
        if (whole < 0) *--at = '-';
        return QString::fromLatin1(at, end - at);
    }
    const double rounded = units / factor;
    // Comparing with 0 turns -0.0 into 0.0, so a negative amount that rounds away gives "0.00" and
    // never "-0.00".
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', decimals);
}

QString formatMoneyText(const QString &amount, const QString &mask)
{
    const std::optional<Money> parsed = Money::parse(amount);
    // Text that Money::parse refuses is returned unchanged.
    return parsed ? formatMoney(parsed->toDouble(), mask) : amount;
}

QString AmountToChineseCapitals(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e13) return QString();
    if (amount == 0) return QStringLiteral("零");
    if (amount < 0) return QStringLiteral("负") + AmountToChineseCapitals(-amount);
    static const QStringList digits = QString::fromUtf8("零,壹,贰,叁,肆,伍,陆,柒,捌,玖").split(QLatin1Char(','));
    static const QStringList units =
        QString::fromUtf8("圆,拾,佰,仟,万,拾,佰,仟,亿,拾,佰,仟,万").split(QLatin1Char(','));
    const bool belowOne = amount < 1;
    const QString s = QString::number(amount, 'f', 2);
    const QString integerPart = s.left(s.size() - 3);
    const QString decimalPart = s.right(2);

    QString integerText;
    bool previousZero = belowOne;
    // i counts places from the units digit, so units[i - 1] names each place and 5 and 9 are the 万
    // and 亿 places.
    for (int i = 1; i <= integerPart.size(); ++i) {
        const QChar ch = integerPart.at(integerPart.size() - i);
        const int d = ch.isDigit() ? ch.digitValue() : 0;
        QString digit, unit;
        if (d != 0) {
            digit = digits[d];
            if (i <= units.size()) unit = units[i - 1];
        } else {
            // A run of zeros writes 零 once, and not at the 圆, 万 or 亿 places, which keep their unit
            // even when the digit is zero.
            if (!previousZero && i != 1 && i != 5 && i != 9) digit = digits[0];
            if (i == 1 && !belowOne) unit = units[0];
            if (i == 5) unit = QStringLiteral("万");
            if (i == 9) unit = QStringLiteral("亿");
        }
        integerText = digit + unit + integerText;
        previousZero = d == 0;
    }
    // For 100000000 the loop builds "壹亿万圆", and this line turns it into "壹亿圆", which becomes
    // "壹亿圆整".
    integerText.replace(QStringLiteral("亿万"), QStringLiteral("亿"));

    const int hundredths = decimalPart.at(1).digitValue();
    const int tenths = decimalPart.at(0).digitValue();
    QString decimalText = hundredths != 0 ? digits[hundredths] + QStringLiteral("分") : QStringLiteral("整");
    if (tenths != 0)
        decimalText = digits[tenths] + QStringLiteral("角") + decimalText;
    else if (hundredths != 0 && !belowOne)
        decimalText = digits[0] + decimalText;
    return integerText + decimalText;
}

bool IsNumberText(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // NaN fails both comparisons, so it is refused like any value beyond ±1e18.
    return ok && v >= -1e18 && v <= 1e18;
}
