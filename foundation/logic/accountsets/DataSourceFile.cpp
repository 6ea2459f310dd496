/*
 * Reads and writes the per-user data source that names the account database the programs open, and
 * the per-folder dbserver.ini that marks a set kept on a PostgreSQL server. SetDataSourceFile
 * first checks the folder's server file through checkedServerOfFolder, moves a non-GBK data-source
 * file aside, then writes either the server keys or a SQLite DatabaseFile into section qmxslj and
 * reads them back to confirm. current, DatabaseFile and password read those keys later, all
 * through iniPath, which setIniPath can redirect.
 */
#include "foundation/logic/accountsets/DataSourceFile.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/settings/IniFile.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Empty means no override, so iniPath falls back to the user's config folder.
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
    // A folder without the server file is a set whose data is its own KVLR.db, so no server is
    // returned.
    if (!QFileInfo(file).isFile()) return std::nullopt;
    IniFile ini(file);
    // An absent Port reads as 5432; a Port that is not a number becomes 0 through toInt, which
    // only checkedServerOfFolder refuses.
    return DataSource::server(ini.readString(kServerSection, QStringLiteral("Host")),
                              ini.readString(kServerSection, QStringLiteral("Port"), QStringLiteral("5432")).toInt(),
                              ini.readString(kServerSection, QStringLiteral("Database")),
                              ini.readString(kServerSection, QStringLiteral("User")));
}

Result<std::optional<DataSource>> checkedServerOfFolder(const QString &folder)
{
    const QString file = folder + kServerFile;
    if (!QFileInfo(file).isFile()) return std::optional<DataSource>();
    // Every refusal shares the heading "数据库出错!" and names the file with native separators; the
    // system's reason, when there is one, goes along separately.
    const auto refused = [&](const QString &reason, const QString &systemReason = {}) {
        return makeLoggedError(QStringLiteral("数据库出错!"),
                               QStringLiteral("%1: %2").arg(reason, QDir::toNativeSeparators(file)), systemReason);
    };
    QFile raw(file);
    if (!raw.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("无法读取账套的服务器设置文件"), raw.errorString());
    // The raw bytes are checked before IniFile parses them, so a file in another encoding is
    // refused rather than read.
    if (!gbk::isCleanGbk(raw.readAll())) return refused(QStringLiteral("账套的服务器设置文件不是 GBK 编码的文本"));
    IniFile ini(file);
    const QString port = ini.readString(kServerSection, QStringLiteral("Port"), QStringLiteral("5432"));
    bool number = false;
    const int portNumber = port.toInt(&number);
    // Example: Port=70000 or Port=abc is refused here, while a file with no Port key reads as 5432
    // and passes.
    if (!number || portNumber < 1 || portNumber > 65535)
        return refused(QStringLiteral("服务器端口 Port=%1 不是 1 到 65535 的数字").arg(port));
    // Host is not required here; only Database and User must be non-empty.
    for (const QString &key : {QStringLiteral("Database"), QStringLiteral("User")})
        if (ini.readString(kServerSection, key).isEmpty())
            return refused(QStringLiteral("账套的服务器设置文件缺少 [%1] 中的 %2").arg(kServerSection, key));
    // Once the checks pass, the DataSource is built by serverOfFolder, so both paths read the file
    // the same way.
    return serverOfFolder(folder);
}

Result<void> writeServerFile(const QString &folder, const DataSource &server)
{
    // Only the four connection keys are written; no password is stored in the set folder.
    IniFile ini(folder + kServerFile);
    return ini.writeStrings(kServerSection, {{QStringLiteral("Host"), server.host},
                                             {QStringLiteral("Port"), QString::number(server.port)},
                                             {QStringLiteral("Database"), server.database},
                                             {QStringLiteral("User"), server.user}});
}

namespace {
// Moves a data-source file that is not GBK text out of the way, keeping it.
Result<void> setDamagedFileAside(const QString &path)
{
    QFile file(path);
    // A missing data-source file is not damage, because the caller writes a new one.
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly))
        return makeLoggedError(QStringLiteral("无法读取数据源文件 %1").arg(QDir::toNativeSeparators(path)), {},
                               file.errorString());
    // A readable GBK file stays where it is and is updated in place.
    if (gbk::isCleanGbk(file.readAll())) return {};
    file.close();
    // The time, taken from the clock seam down to the second, goes into the new name, so
    // set-asides made at different seconds keep separate copies.
    const QString aside =
        path + QStringLiteral(".damaged-") + clock_seam::now().toString(QStringLiteral("yyyyMMddhhmmss"));
    if (!QFile::rename(path, aside))
        return makeLoggedError(
            QStringLiteral("数据源文件 %1 已损坏(不是 GBK 编码)，也无法移开").arg(QDir::toNativeSeparators(path)), {},
            file.errorString());
    return {};
}
} // namespace

Result<void> SetDataSourceFile(const QString &folder)
{
    Result<std::optional<DataSource>> checked = checkedServerOfFolder(folder);
    // A bad dbserver.ini fails before the data-source file is touched, so the previously opened
    // set's settings are kept.
    if (!checked) return checked.error();
    if (Result<void> aside = setDamagedFileAside(iniPath()); !aside) return aside;
    IniFile ini(iniPath());
    if (const std::optional<DataSource> server = *checked) {
        const QList<std::pair<QString, QString>> keys{{QStringLiteral("Driver"), QStringLiteral("QPSQL")},
                                                      {QStringLiteral("ServerHost"), server->host},
                                                      {QStringLiteral("ServerPort"), QString::number(server->port)},
                                                      {QStringLiteral("ServerDatabase"), server->database},
                                                      {QStringLiteral("ServerUser"), server->user}};
        // Each written key is read back, and any mismatch is reported as a failure even when
        // writeStrings returned success.
        if (Result<void> written = ini.writeStrings(kSection, keys); !written) return written;
        for (const auto &[key, value] : keys)
            if (ini.readString(kSection, key) != value)
                return makeError(QStringLiteral("无法设置数据源 qmxslj!"), iniPath());
        return {};
    }
    // Server keys left by an earlier server set stay in the section; current ignores them once
    // Driver is no longer QPSQL.
    Result<void> written =
        ini.writeStrings(kSection, {{QStringLiteral("Driver"), QStringLiteral("QSQLITE")},
                                    {QStringLiteral("DatabaseFile"), folder + QStringLiteral("KVLR.db")}});
    if (!written) return written;
    // Only DatabaseFile is read back, because it alone decides which file current opens.
    if (ini.readString(kSection, QStringLiteral("DatabaseFile")) != folder + QStringLiteral("KVLR.db"))
        return makeError(QStringLiteral("无法设置数据源 qmxslj!"), iniPath());
    return {};
}

DataSource current()
{
    IniFile ini(iniPath());
    // Any Driver other than QPSQL, including a missing one, is taken to mean a SQLite file.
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
QString password()
{
    return IniFile(iniPath()).readString(kSection, QStringLiteral("Password"), QStringLiteral("trovik"));
}

} // namespace datasource
