#include "foundation/logic/accountsets/DataSourceFile.h"

#include "foundation/logic/settings/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString &overridePath()
{
    static QString p;
    return p;
}
const QString kSection = QStringLiteral("qmxslj");
const QString kServerFile = QStringLiteral("dbserver.ini");
const QString kServerSection = QStringLiteral("PostgreSQL");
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

std::optional<DataSource> serverOfFolder(const QString &folder)
{
    const QString file = folder + kServerFile;
    if (!QFileInfo(file).isFile()) return std::nullopt;
    IniFile ini(file);
    return DataSource::server(ini.readString(kServerSection, QStringLiteral("Host")),
                              ini.readString(kServerSection, QStringLiteral("Port"), QStringLiteral("5432")).toInt(),
                              ini.readString(kServerSection, QStringLiteral("Database")),
                              ini.readString(kServerSection, QStringLiteral("User")));
}

Result<void> writeServerFile(const QString &folder, const DataSource &server)
{
    IniFile ini(folder + kServerFile);
    for (const auto &[key, value] :
         {std::pair{QStringLiteral("Host"), server.host},
          std::pair{QStringLiteral("Port"), QString::number(server.port)},
          std::pair{QStringLiteral("Database"), server.database}, std::pair{QStringLiteral("User"), server.user}})
        if (Result<void> written = ini.writeString(kServerSection, key, value); !written) return written;
    return {};
}

Result<void> SetDataSourceFile(const QString &folder)
{
    IniFile ini(iniPath());
    if (const std::optional<DataSource> server = serverOfFolder(folder)) {
        const QList<std::pair<QString, QString>> keys{{QStringLiteral("Driver"), QStringLiteral("QPSQL")},
                                                      {QStringLiteral("ServerHost"), server->host},
                                                      {QStringLiteral("ServerPort"), QString::number(server->port)},
                                                      {QStringLiteral("ServerDatabase"), server->database},
                                                      {QStringLiteral("ServerUser"), server->user}};
        for (const auto &[key, value] : keys) {
            if (Result<void> written = ini.writeString(kSection, key, value); !written) return written;
            if (ini.readString(kSection, key) != value)
                return makeError(QStringLiteral("无法设置数据源 qmxslj!"), iniPath());
        }
        return {};
    }
    if (Result<void> driver = ini.writeString(kSection, QStringLiteral("Driver"), QStringLiteral("QSQLITE")); !driver)
        return driver;
    Result<void> written =
        ini.writeString(kSection, QStringLiteral("DatabaseFile"), folder + QStringLiteral("KVLR.db"));
    if (!written) return written;
    if (ini.readString(kSection, QStringLiteral("DatabaseFile")) != folder + QStringLiteral("KVLR.db"))
        return makeError(QStringLiteral("无法设置数据源 qmxslj!"), iniPath());
    return {};
}

DataSource current()
{
    IniFile ini(iniPath());
    if (ini.readString(kSection, QStringLiteral("Driver")) != QLatin1String("QPSQL"))
        return DataSource::sqliteFile(DatabaseFile());
    return DataSource::server(ini.readString(kSection, QStringLiteral("ServerHost")),
                              ini.readString(kSection, QStringLiteral("ServerPort"), QStringLiteral("5432")).toInt(),
                              ini.readString(kSection, QStringLiteral("ServerDatabase")),
                              ini.readString(kSection, QStringLiteral("ServerUser")));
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
