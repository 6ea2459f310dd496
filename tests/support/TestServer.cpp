/*
 * Creates and removes throwaway PostgreSQL databases on the test cluster that the environment
 * names, one per test. Each statement runs through onMaintenance, a short-lived uniquely named
 * connection to the maintenance database. freshDatabase names a database "t_" plus a UUID; with a
 * schema, it copies a per-ctype template that ensureTemplate builds once under an advisory lock.
 * The template is built under a "_building" name and renamed only on success, so a half-built one
 * is never found by name. endConnection and allowConnections imitate a server cutting or refusing
 * connections, issued from the maintenance side.
 */
#include "tests/support/TestServer.h"

#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Named after the schema it holds, so a changed schema gets a template of its own.
const QString kTemplate = [] {
    // The hash covers the PostgreSQL preamble as well as every converted schema statement, joined
    // by newlines and printed in base 16.
    const SqlDialect server(DataSource::Engine::PostgreSQL);
    QStringList all = server.schemaPreamble();
    for (const QString &s : schema::statements())
        all << server.schemaStatement(s);
    return QStringLiteral("storeledger_test_template_%1").arg(qHash(all.join(QLatin1Char('\n'))), 0, 16);
}();

// Runs statements on a short-lived connection to the maintenance database.
Result<void> onMaintenance(const std::function<Result<void>(QSqlDatabase &)> &work)
{
    // A fresh name on every call keeps nested or concurrent calls from sharing one entry in
    // QSqlDatabase's registry of named connections.
    const QString name = QStringLiteral("pg-maintenance-") + QUuid::createUuid().toString(QUuid::Id128);
    Result<void> result;
    {
        QSqlDatabase db = testserver::maintenanceConnection(name);
        if (!db.isOpen())
            result = makeError(QStringLiteral("test cluster"), db.lastError().text());
        else
            result = work(db);
        // The handle lives in an inner scope so that it is destroyed before removeDatabase. Qt
        // warns about removing a connection that a live QSqlDatabase still uses.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

Result<void> execOn(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql)) return {};
    // The error text starts with the failing SQL, so a failed statement can be found from the
    // message alone.
    return makeError(QStringLiteral("test cluster"), sql + QStringLiteral(": ") + q.lastError().text());
}

// The template of the databases of one ctype: 'C' keeps the name above; another gets its own beside it.
QString templateName(const QString &ctype)
{
    if (ctype == QLatin1String("C")) return kTemplate;
    // Example: "C.UTF-8" is lowercased to "c.utf-8", loses every character outside a-z and 0-9 to
    // become "cutf8", and gives kTemplate + "_cutf8".
    return kTemplate + QLatin1Char('_') + ctype.toLower().remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
}

QString createStatement(const QString &database, const QString &ctype)
{
    // Only lc_ctype varies; collation stays 'C'. The ctype goes in as a string literal with each
    // single quote doubled, so "en_US" becomes 'en_US'.
    return QStringLiteral("create database %1 template template0 encoding 'UTF8' lc_collate 'C' lc_ctype %2")
        .arg(quoteIdentifier(database),
             QLatin1Char('\'') + QString(ctype).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''));
}

// The template every test database of a ctype copies: made once per cluster, under an advisory lock.
Result<void> ensureTemplate(QSqlDatabase &db, const QString &name, const QString &ctype)
{
    // The lock stops two test processes on one cluster from building the same template at once. If
    // taking it fails, the function returns without an unlock.
    if (Result<void> locked = execOn(db, QStringLiteral("select pg_advisory_lock(7019)")); !locked) return locked;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
    q.addBindValue(name);
    Result<void> result;
    if (!q.exec()) {
        result = makeError(QStringLiteral("test cluster"), q.lastError().text());
    } else if (!q.next()) {
        const QString building = name + QStringLiteral("_building");
        (void)execOn(db, QStringLiteral("drop database if exists ") + quoteIdentifier(building));
        result = execOn(db, createStatement(building, ctype));
        if (result) {
            DataSource s = testserver::maintenance();
            s.database = building;
            Tdata data;
            result = data.create(s);
            // The builder's own connection is closed before the rename, because PostgreSQL refuses
            // to rename a database that has open sessions.
            data.close();
        }
        // The rename runs only after a successful build. A failed build stays under the
        // "_building" name, and the next attempt drops it.
        if (result)
            result = execOn(
                db,
                QStringLiteral("alter database %1 rename to %2").arg(quoteIdentifier(building), quoteIdentifier(name)));
    }
    (void)execOn(db, QStringLiteral("select pg_advisory_unlock(7019)"));
    return result;
}

} // namespace

namespace testserver {

bool enabled()
{
    // Only the exact value "postgresql" selects the server. An unset or other value means SQLite.
    return qEnvironmentVariable("STORELEDGER_TEST_ENGINE") == QLatin1String("postgresql");
}

DataSource maintenance()
{
    // An unset or non-numeric PGPORT reads as 0, and the user defaults to "postgres".
    return DataSource::server(qEnvironmentVariable("PGHOST"), qEnvironmentVariableIntValue("PGPORT"),
                              QStringLiteral("postgres"), qEnvironmentVariable("PGUSER", QStringLiteral("postgres")));
}

Result<DataSource> freshDatabase(bool withSchema, const QString &ctype)
{
    DataSource s = maintenance();
    // Id128 gives 32 hex digits with no braces or dashes, a valid identifier. The "t_" prefix is
    // what dropDatabase checks before dropping.
    s.database = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128);
    Result<void> made = onMaintenance([&](QSqlDatabase &db) -> Result<void> {
        if (withSchema) {
            const QString name = templateName(ctype);
            if (Result<void> ready = ensureTemplate(db, name, ctype); !ready) return ready;
            // A database created from the template inherits its tables and its lc_ctype.
            return execOn(db, QStringLiteral("create database %1 template %2")
                                  .arg(quoteIdentifier(s.database), quoteIdentifier(name)));
        }
        return execOn(db, createStatement(s.database, ctype));
    });
    if (!made) return made.error();
    return s;
}

void dropDatabase(const DataSource &source)
{
    // Only server databases whose names start with "t_" are ever dropped; any other source is
    // silently ignored. The force option ends sessions still open on the database, and a failure
    // is ignored.
    if (!source.isServer() || !source.database.startsWith(QLatin1String("t_"))) return;
    (void)onMaintenance([&](QSqlDatabase &db) {
        return execOn(db,
                      QStringLiteral("drop database if exists %1 with (force)").arg(quoteIdentifier(source.database)));
    });
}

Result<void> maintenanceStatement(const QString &sql)
{
    return onMaintenance([&](QSqlDatabase &db) { return execOn(db, sql); });
}

QSqlDatabase maintenanceConnection(const QString &name)
{
    return connection(maintenance(), name);
}

QSqlDatabase connection(const DataSource &source, const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(source.host);
    db.setPort(source.port);
    db.setDatabaseName(source.database);
    db.setUserName(source.user);
    // A failed open is not reported here; the caller checks isOpen().
    db.open();
    return db;
}

Result<void> endConnection(const Tdata &data)
{
    Result<QVariant> pid = data.scalar(QStringLiteral("select pg_backend_pid()"));
    if (!pid) return pid.error();
    // The pid names the session of `data` itself. It is ended from a separate maintenance
    // connection, while `data` keeps its handle.
    return maintenanceStatement(QStringLiteral("select pg_terminate_backend(%1)").arg(pid->toInt()));
}

Result<void> allowConnections(const DataSource &set, bool allowed)
{
    // With allow_connections false, the server refuses new connections to the database, and
    // sessions already open stay.
    return maintenanceStatement(QStringLiteral("alter database \"%1\" allow_connections %2")
                                    .arg(set.database, allowed ? QStringLiteral("true") : QStringLiteral("false")));
}

} // namespace testserver
