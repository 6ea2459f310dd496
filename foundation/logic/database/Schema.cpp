#include "foundation/logic/database/Schema.h"

#include "foundation/logic/database/ProductIndexes.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace {

// Raise this when schema.sql gains tables, columns, indexes or views.
constexpr int kSchemaVersion = 5;

struct ColumnInfo {
    QString name;
    QString type;
    bool notNull = false;
    QVariant defaultValue;
};

struct Reference {
    QStringList statements;
    QStringList tables;
    QStringList views;
    QHash<QString, QList<ColumnInfo>> columns;
};

QString firstWords(const QString &statement)
{
    return statement.simplified().left(40).toUpper();
}

QString objectName(const QString &statement)
{
    static const QRegularExpression re(
        QStringLiteral(
            R"(^\s*CREATE\s+(?:UNIQUE\s+)?(?:TABLE|VIEW|INDEX)\s+(?:IF\s+NOT\s+EXISTS\s+)?(\"[^\"]+\"|\S+?)\s*(?:\(|\s))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(statement);
    QString name = m.hasMatch() ? m.captured(1) : QString();
    if (name.startsWith(QLatin1Char('"'))) name = name.mid(1, name.size() - 2);
    return name;
}

const Reference &reference()
{
    static const Reference ref = [] {
        Reference r;
        initSchemaResource();
        QFile file(QStringLiteral(":/schema/schema.sql"));
        if (!file.open(QIODevice::ReadOnly)) qFatal("schema.sql resource missing");
        r.statements = schema::splitScript(QString::fromUtf8(file.readAll()));

        const QString conn = QStringLiteral("schema-reference");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            db.setDatabaseName(QStringLiteral(":memory:"));
            db.open();
            registerGbkCollation(db); // indexes ordered by it
            QSqlQuery q(db);
            for (const QString &s : r.statements)
                if (!q.exec(s)) qFatal("schema.sql: %s", qPrintable(q.lastError().text() + QStringLiteral(" in ") + s));
            q.exec(QStringLiteral("select name, type from sqlite_master where type in ('table','view') "
                                  "and name not like 'sqlite_%' order by rowid"));
            while (q.next())
                (q.value(1).toString() == QStringLiteral("view") ? r.views : r.tables) << q.value(0).toString();
            for (const QString &t : r.tables) {
                QSqlQuery info(db);
                info.prepare(QStringLiteral("select name, type, \"notnull\", dflt_value from pragma_table_info(?)"));
                info.addBindValue(t);
                info.exec();
                while (info.next())
                    r.columns[t].append(ColumnInfo{info.value(0).toString(), info.value(1).toString(),
                                                   info.value(2).toInt() != 0, info.value(3)});
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
        return r;
    }();
    return ref;
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

Result<void> addMissingColumns(Tdata &data, const QString &table)
{
    Result<QStringList> present = data.column(data.dialect().tableColumns(), {table});
    if (!present) return present.error();
    for (const ColumnInfo &c : reference().columns.value(table)) {
        if (present->contains(c.name, Qt::CaseInsensitive)) continue;
        QString sql = QStringLiteral("alter table %1 add column %2 %3").arg(quoted(table), quoted(c.name), c.type);
        if (!c.defaultValue.isNull()) sql += QStringLiteral(" default ") + c.defaultValue.toString();
        if (c.notNull && !c.defaultValue.isNull()) sql += QStringLiteral(" not null");
        Result<QSqlQuery> done = data.run(data.dialect().schemaStatement(sql));
        if (!done) return done.error();
    }
    return {};
}

// Creates what is missing, in one transaction, and stamps the version.
Result<void> apply(Tdata &data)
{
    TransactionScope tx(data);
    for (const QString &s : data.dialect().schemaPreamble()) {
        Result<QSqlQuery> done = data.run(s);
        if (!done) return done.error();
    }
    QStringList later;
    for (const QString &s : reference().statements) {
        if (!firstWords(s).startsWith(QStringLiteral("CREATE TABLE"))) {
            later << s;
            continue;
        }
        Result<QSqlQuery> done = data.run(data.dialect().schemaStatement(s));
        if (!done) return done.error();
        Result<void> columns = addMissingColumns(data, objectName(s));
        if (!columns) return columns;
        for (const QString &extra : data.dialect().tableExtras(s)) {
            Result<QSqlQuery> done = data.run(extra);
            if (!done) return done.error();
        }
    }
    for (const QString &s : later) {
        Result<QSqlQuery> done = data.run(data.dialect().schemaStatement(s));
        if (!done) return done.error();
    }
    // the product search's substring index and the counts by category, with what keeps them in step
    if (Result<void> indexes = product_indexes::create(data); !indexes) return indexes;
    Result<QSqlQuery> stamped = data.run(data.dialect().writeVersion(kSchemaVersion));
    if (!stamped) return stamped.error();
    return tx.commit();
}

} // namespace

namespace schema {

QStringList splitScript(const QString &script)
{
    QStringList statements;
    QString current;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("--")) || trimmed.isEmpty()) continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            statements << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty()) statements << current.trimmed();
    return statements;
}

int currentVersion()
{
    return kSchemaVersion;
}

QStringList statements()
{
    return reference().statements;
}

QStringList fixedTableNames()
{
    // storeledger_schema: the version table of a server database.
    return reference().tables + reference().views + QStringList{QStringLiteral("storeledger_schema")};
}

Result<int> storedVersion(const Tdata &data)
{
    if (data.dialect().isServer()) {
        Result<QVariant> table = data.scalar(data.dialect().tableExists(), {QStringLiteral("storeledger_schema")});
        if (!table) return table.error();
        if (!table->isValid()) return 0;
    }
    Result<QVariant> version = data.scalar(data.dialect().readVersion());
    if (!version) return version.error();
    return version->toInt();
}

Result<void> create(Tdata &data)
{
    return apply(data);
}

Result<void> upgrade(Tdata &data)
{
    Result<int> version = storedVersion(data);
    if (!version) return version.error();
    if (*version >= kSchemaVersion) return {};
    return apply(data);
}

} // namespace schema
