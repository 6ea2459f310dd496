#include "foundation/logic/accountsets/DataSourceFile.h"

#include "foundation/logic/settings/IniFile.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString &overridePath()
{
    static QString p;
    return p;
}
const QString kSection = QStringLiteral("qmxslj");
} // namespace

namespace datasource {

QString iniPath()
{
    if (!overridePath().isEmpty()) return overridePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Qorvel/odbc.ini");
}

void setIniPath(const QString &path)
{
    overridePath() = path;
}

Result<void> SetDataSourceFile(const QString &folder)
{
    IniFile ini(iniPath());
    Result<void> written =
        ini.writeString(kSection, QStringLiteral("DatabaseFile"), folder + QStringLiteral("KVLR.db"));
    if (!written) return written;
    if (ini.readString(kSection, QStringLiteral("DatabaseFile")) != folder + QStringLiteral("KVLR.db"))
        return makeError(QStringLiteral("无法设置数据源 qmxslj!"), iniPath());
    return {};
}

QString DatabaseFile()
{
    return IniFile(iniPath()).readString(kSection, QStringLiteral("DatabaseFile"));
}
QString userId()
{
    return IniFile(iniPath()).readString(kSection, QStringLiteral("UserID"), QStringLiteral("trovik"));
}
QString password()
{
    return IniFile(iniPath()).readString(kSection, QStringLiteral("Password"), QStringLiteral("trovik"));
}

} // namespace datasource
