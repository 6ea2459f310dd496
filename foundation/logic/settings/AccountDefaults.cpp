/*
 * Reads and writes the default-settings page of the account set's settings file. It converts
 * between the 折 value the page shows and the discount factor stored in the file. Reading falls
 * back to each key's page default. Writing validates the whole page first and then writes every
 * key in one call.
 */
#include "foundation/logic/settings/AccountDefaults.h"

#include "foundation/logic/settings/StartupPrompts.h"

#include "foundation/logic/text/Money.h"

const QStringList &accountLocationKeys()
{
    static const QStringList keys = {TAccountSettings::PurchaseReceiptLocation,
                                     TAccountSettings::PurchaseReturnLocation,
                                     TAccountSettings::SaleLocation,
                                     TAccountSettings::SalesReturnLocation,
                                     TAccountSettings::OtherInLocation,
                                     TAccountSettings::OtherOutLocation};
    return keys;
}

AccountDefaultValues readAccountDefaults(const TAccountSettings &settings)
{
    AccountDefaultValues v;
    // Locations are read in the order of accountLocationKeys, each defaulting to "0".
    for (const QString &key : accountLocationKeys())
        v.locations << settings.read(key, QStringLiteral("0"));
    bool ok = false;
    const int decimals = settings.read(TAccountSettings::DecimalCount, QStringLiteral("2")).trimmed().toInt(&ok);
    // A decimal count that is not a number gives 2, and a number is clamped into 0..4. For example
    // "7" reads as 4 and "-1" as 0.
    v.decimals = ok ? qBound(0, decimals, 4) : 2;
    v.discount = discountDisplayText(settings.read(TAccountSettings::SaleDefaultDiscount, QStringLiteral("0")));
    v.noStartupWindow = !opensDefaultsWindowAtStart(settings);
    return v;
}

// An empty or non-positive value stores "1", meaning no discount. A number is divided by 10, so
// "9" stores "0.9" and "8.5" stores "0.85".
Result<QString> discountFactorText(const QString &typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) return QStringLiteral("1");
    if (!IsNumberText(t)) return makeError(QStringLiteral("默认折扣[%1]不是有效的数字，请重新输入!").arg(t));
    const double value = t.toDouble();
    if (value <= 0) return QStringLiteral("1");
    return QString::number(value / 10.0, 'g', 10);
}

QString discountDisplayText(const QString &storedFactor)
{
    const QString s = storedFactor.trimmed();
    // This is the inverse of discountFactorText: "0.9" shows as "9", and "1" or text that is not a
    // number shows as "0".
    if (s == QLatin1String("1") || !IsNumberText(s)) return QStringLiteral("0");
    return QString::number(s.toDouble() * 10.0, 'g', 10);
}

double defaultDiscountFactor(const QString &storedFactor)
{
    const QString s = storedFactor.trimmed();
    const double factor = IsNumberText(s) ? s.toDouble() : 0;
    // A missing, unreadable or non-positive factor falls back to 1, which leaves a new sale line
    // at full price.
    return factor > 0 ? factor : 1;
}

Result<void> applyAccountDefaults(TAccountSettings &settings, const AccountDefaultValues &values)
{
    Result<QString> factor = discountFactorText(values.discount);
    if (!factor) return factor.error();
    // The discount and the decimal range are both checked before anything is built, so an invalid
    // page writes no key.
    if (values.decimals < 0 || values.decimals > 4) return makeError(QStringLiteral("小数点位数只能是0到4!"));
    const QStringList &keys = accountLocationKeys();
    QList<std::pair<QString, QString>> written;
    for (int i = 0; i < keys.size(); ++i)
        written.append({keys[i], values.locations.value(i).trimmed()});
    // The mask is derived from the count, so both keys stay consistent: 3 writes "0.000" and "3".
    written.append({TAccountSettings::DecimalMask, decimalMaskFor(values.decimals)});
    written.append({TAccountSettings::DecimalCount, QString::number(values.decimals)});
    written.append({TAccountSettings::SaleDefaultDiscount, *factor});
    return settings.write(written);
}

Result<void> writeStartupPrompt(TAccountSettings &settings, bool noStartupWindow)
{
    // The stored flag is the inverse of the page's checkbox.
    return setOpensDefaultsWindowAtStart(settings, !noStartupWindow);
}
