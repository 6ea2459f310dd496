#include "foundation/logic/accountsets/ServerSets.h"

#include "foundation/logic/accountsets/DemoSet.h"
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/ServerProbe.h"
#include "foundation/logic/database/SetLock.h"
#include "foundation/logic/database/SqlDialect.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/BuiltInOperator.h"
#include "foundation/logic/text/AtomicFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <functional>

namespace {

// A field of a password-file line: ':' and '\' are escaped with '\'.
QString passField(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char(':'), QStringLiteral("\\:"));
    return out;
}

// The fields of a password-file line as written (escapes kept), split at the ':' that are not escaped.
QStringList passFields(const QString &line)
{
    QStringList fields{QString()};
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('\\') && i + 1 < line.size()) {
            fields.last() += line.mid(i, 2);
            ++i;
        } else if (line.at(i) == QLatin1Char(':')) {
            fields << QString();
        } else {
            fields.last() += line.at(i);
        }
    }
    return fields;
}

} // namespace

namespace serversets {

namespace {

// A statement that failed on a connection that opened: what failed in words, the server's reason to the log only.
AppError readFailure(const AppError &failed)
{
    qWarning().noquote() << failed.message << failed.detail;
    return makeError(QStringLiteral("数据库出错!"),
                     failed.kind == ErrorKind::Disconnected ? failed.message
                                                            : QStringLiteral("无法读取数据库服务器上的数据"),
                     failed.kind);
}

AppError readFailure(const QSqlQuery &q)
{
    return readFailure(statementError(q.lastQuery(), q.lastError(), DataSource::Engine::PostgreSQL));
}

// Runs `use` on a connection of its own to the server (with `password` when given, else libpq's own means); a
// refused connection gives "数据库出错!" with why in words.
template <typename T>
Result<T> onServer(const DataSource &server, const QString &password,
                   const std::function<Result<T>(QSqlDatabase &)> &use)
{
    const QString name = QStringLiteral("server-test-") + QUuid::createUuid().toString(QUuid::Id128);
    Result<T> result = makeError(QStringLiteral("数据库出错!"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!db.isValid()) {
            result = makeError(QStringLiteral("数据库出错!"), missingDriverWords(DataSource::Engine::PostgreSQL));
        } else {
            db.setHostName(server.host);
            db.setPort(server.port);
            db.setDatabaseName(server.database);
            db.setUserName(server.user);
            if (!password.isEmpty()) db.setPassword(password);
            db.setConnectOptions(serverdoor::clientOptions() + QStringLiteral(";application_name=storeledger"));
            if (!db.open())
                result = serverConnectFailure(server, db.lastError());
            else if (const Result<void> settled = takeServerSettings(db); !settled)
                result = readFailure(settled.error());
            else
                result = use(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

Result<void> testConnection(const DataSource &server, const QString &password)
{
    return onServer<void>(server, password, [&server](QSqlDatabase &db) -> Result<void> {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("select version()")) || !q.next()) return readFailure(q);
        // the server's own text of its version is for the log; the person is told in our words that it answered
        qInfo().noquote() << "connection test:" << server.describe() << "answered" << q.value(0).toString();
        return {};
    });
}

Result<DatabaseContents> inspectDatabase(const DataSource &server, const QString &password)
{
    return onServer<DatabaseContents>(server, password, [](QSqlDatabase &db) -> Result<DatabaseContents> {
        const SqlDialect dialect(DataSource::Engine::PostgreSQL);
        QSqlQuery q(db);
        if (!q.exec(dialect.userTables())) return readFailure(q);
        if (!q.next()) return DatabaseContents{};
        q.prepare(dialect.tableExists());
        q.addBindValue(QStringLiteral("storeledger_schema"));
        if (!q.exec()) return readFailure(q);
        if (!q.next()) return DatabaseContents{DatabaseContents::Kind::Other, 0};
        if (!q.exec(dialect.readVersion()) || !q.next()) return readFailure(q);
        const int version = q.value(0).toInt();
        if (version <= 0) return DatabaseContents{DatabaseContents::Kind::Other, 0};
        return DatabaseContents{DatabaseContents::Kind::AccountSet, version};
    });
}

Result<void> checkJoinable(const DatabaseContents &contents, const DataSource &server)
{
    if (contents.kind == DatabaseContents::Kind::Other)
        return makeError(
            QStringLiteral("数据库%1中已有其他数据表，不是本程序的账套，不能作为账套数据库!").arg(server.describe()),
            {}, ErrorKind::Refused);
    if (contents.kind == DatabaseContents::Kind::AccountSet && contents.version > schema::currentVersion())
        return makeError(schema::newerVersionMessage(),
                         QStringLiteral("%1: 账套版本 %2，本程序版本 %3")
                             .arg(server.describe())
                             .arg(contents.version)
                             .arg(schema::currentVersion()),
                         ErrorKind::Refused);
    return {};
}

Result<void> createSetDatabase(const DataSource &server, const demoset::Demo &demo)
{
    Tdata data;
    if (Result<void> made = data.create(server); !made) return made;
    TransactionScope tx(data);
    if (Result<void> op = addBuiltInOperator(data); !op) return op;
    if (!demo.script.isEmpty())
        if (Result<void> built = demoset::build(data, demo); !built) return built;
    return tx.commit();
}

std::optional<SavedPasswordTrouble> savedPasswordTrouble(const DataSource &server)
{
    // the server's refusal carries its code (28P01: the password was wrong), whatever language it speaks; no answer in
    // the connect time is no password matter
    const serverprobe::Trial trial = serverprobe::tryConnecting(server, QStringLiteral("storeledger"));
    if (trial.opened) return std::nullopt;
    if (trial.needsPassword) return SavedPasswordTrouble::Missing;
    if (trial.usedPassword && trial.code == "28P01") return SavedPasswordTrouble::Wrong;
    return std::nullopt;
}

QString passwordFilePath()
{
    const QString configured = qEnvironmentVariable("PGPASSFILE");
    return configured.isEmpty() ? QDir::homePath() + QStringLiteral("/.pgpass") : configured;
}

Result<void> rememberPassword(const DataSource &server, const QString &password)
{
    const QString path = passwordFilePath();
    const QString host = passField(server.host), port = QString::number(server.port), user = passField(server.user);
    QStringList lines;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return makeLoggedError(QStringLiteral("无法读取密码文件 %1").arg(path), {}, old.errorString());
        for (const QString &line : QString::fromUtf8(old.readAll()).split(QLatin1Char('\n'))) {
            if (line.isEmpty()) continue;
            // a role has one password: the lines of this server and user, for any database, give way
            const QStringList f = passFields(line);
            if (!line.startsWith(QLatin1Char('#')) && f.size() >= 5 && f.at(0) == host && f.at(1) == port &&
                f.at(3) == user)
                continue;
            lines << line;
        }
    }
    // Every database of the server ("*"): the set's own, and those a restore works through (the maintenance
    // database and the new database it restores into).
    lines << host + QLatin1Char(':') + port + QStringLiteral(":*:") + user + QLatin1Char(':') + passField(password);
    // libpq ignores a password file that others can read.
    return writeFileAtomically(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
                               QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace serversets
