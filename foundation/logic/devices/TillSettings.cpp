/*
 * Reads and writes posset.ini in one folder, opening an IniFile for each call, so nothing is
 * cached between calls. ScaleBarcodeLayout reads every scale key through one open file. Each field
 * keeps its struct default when its key is missing.
 */
#include "foundation/logic/devices/TillSettings.h"

#include "foundation/logic/settings/IniFile.h"

#include <QDir>

// Only the path is fixed here; the file is not opened or checked until a read or a write.
TTillSettings::TTillSettings(const QString &folder) : m_path(QDir(folder).filePath(posset::fileName())) {}

QString TTillSettings::read(const QString &key, const QString &defaultValue) const
{
    return IniFile(m_path).readString(posset::section(), key, defaultValue);
}

Result<void> TTillSettings::write(const QString &key, const QString &value)
{
    IniFile file(m_path);
    return file.writeString(posset::section(), key, value);
}

Result<void> TTillSettings::write(const QList<std::pair<QString, QString>> &values)
{
    IniFile file(m_path);
    return file.writeStrings(posset::section(), values);
}

TScaleBarcodeLayout TTillSettings::ScaleBarcodeLayout() const
{
    TScaleBarcodeLayout l;
    const IniFile file(m_path);
    const auto get = [&](const QString &key, QString &field) {
        field = file.readString(posset::section(), key, field);
    };
    get(posset::ScaleEnabled, l.Enabled);
    get(posset::IdentifierStart, l.IdentifierStart);
    get(posset::IdentifierLength, l.IdentifierLength);
    get(posset::IdentifierText, l.IdentifierText);
    get(posset::KeyFirst, l.KeyFirst);
    get(posset::KeyLast, l.KeyLast);
    get(posset::AmountFirst, l.AmountFirst);
    get(posset::AmountLast, l.AmountLast);
    get(posset::PriceFirst, l.PriceFirst);
    get(posset::PriceLast, l.PriceLast);
    return l;
}

Result<int> scalePosition(const QString &key, const QString &text)
{
    bool ok = false;
    // Surrounding blanks are allowed, so " 7 " reads as 7, but "", "7.0" or "7a" fail. No range is
    // checked, so 0 and negative values pass.
    const int value = text.trimmed().toInt(&ok);
    if (!ok) return makeError(QStringLiteral("电子秤参数%1的值\"%2\"不是整数!").arg(key, text));
    return value;
}
