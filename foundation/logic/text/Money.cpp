#include "foundation/logic/text/Money.h"

#include "foundation/logic/settings/AccountSettings.h"

#include <QStringList>

#include <cmath>

double roundMoney(double amount)
{
    // The nudge keeps 2.675 (stored as 2.67499…) rounding to 2.68 as a person expects.
    const double scaled = amount * 100.0;
    return std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

QString formatMoney(double amount, const QString &mask)
{
    const int decimals = decimalsOfMask(mask);
    const double factor = std::pow(10.0, decimals);
    const double scaled = amount * factor;
    const double rounded = std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / factor;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', decimals);
}

QString AmountToChineseCapitals(double amount)
{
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
    for (int i = 1; i <= integerPart.size(); ++i) {
        const QChar ch = integerPart.at(integerPart.size() - i);
        const int d = ch.isDigit() ? ch.digitValue() : 0;
        QString digit, unit;
        if (d != 0) {
            digit = digits[d];
            if (i <= units.size()) unit = units[i - 1];
        } else {
            if (!previousZero && i != 1 && i != 5 && i != 9) digit = digits[0];
            if (i == 1 && !belowOne) unit = units[0];
            if (i == 5) unit = QStringLiteral("万");
            if (i == 9) unit = QStringLiteral("亿");
        }
        integerText = digit + unit + integerText;
        previousZero = d == 0;
    }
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
    return ok && v >= -1e18 && v <= 1e18;
}
