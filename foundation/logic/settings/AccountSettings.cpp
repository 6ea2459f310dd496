/*
 * Wraps the account set's bdchange.ini, reading and writing every key in the single "currensys"
 * section. It also converts between a decimal count and its number mask.
 */
#include "foundation/logic/settings/AccountSettings.h"

#include "foundation/logic/accountsets/AccountSetState.h"

namespace {
const QString kSection = QStringLiteral("currensys");
}

TAccountSettings::TAccountSettings(const QString &accountSetFolder)
    : m_ini(accountSetFolder + QStringLiteral("bdchange.ini"))
{}

TAccountSettings TAccountSettings::forOpenSet()
{
    return TAccountSettings(openAccountSet().AccountSetFolder);
}

QString TAccountSettings::read(const QString &key, const QString &defaultValue) const
{
    return m_ini.readString(kSection, key, defaultValue);
}

Result<void> TAccountSettings::write(const QString &key, const QString &value)
{
    return m_ini.writeString(kSection, key, value);
}

Result<void> TAccountSettings::write(const QList<std::pair<QString, QString>> &values)
{
    return m_ini.writeStrings(kSection, values);
}

QString decimalMaskFor(int decimals)
{
    // For example, 2 gives "0.00". Zero or a negative count gives "0".
    return decimals <= 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
}

int decimalsOfMask(const QString &mask)
{
    const qsizetype dot = mask.indexOf(QLatin1Char('.'));
    // The count is the characters after the first dot: "0.00" gives 4-1-1 = 2, "0." gives 0, and
    // "0" gives 0.
    return dot < 0 ? 0 : int(mask.size() - dot - 1);
}
