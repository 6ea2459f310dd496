#include "foundation/logic/database/Schema.h"

#include "foundation/logic/database/PreparedStatement.h"
#include "foundation/logic/database/ProductIndexes.h"
#include "foundation/logic/database/RowView.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "foundation/logic/text/GbkCodec.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace {

// Raise this when schema.sql gains tables, columns, indexes or views, or a step below is added.
constexpr int kSchemaVersion = 11;

// The fixed tables a database of an earlier version may lack, each with the first version that holds it: a table
// schema.sql gains is added here with the version it raises kSchemaVersion to.
struct AddedTable {
    int version;
    const char16_t *table;
};
constexpr AddedTable kAddedTables[] = {
    {4, u"盘点前库存"},   {4, u"盘点前库存3"},  {6, u"商品类别计数"},
    {8, u"销售收款冲抵"}, {8, u"采购付款冲抵"}, {9, u"保存标记"},
};

// The columns a table of an earlier version may lack, each with the first version that holds it: a column schema.sql
// gains in a table of an earlier version is added here (a new table's columns come with it, kAddedTables). Every
// version holds every view of schema.sql.
struct AddedColumn {
    int version;
    const char16_t *table;
    const char16_t *column;
};
constexpr AddedColumn kAddedColumns[] = {
    {4, u"销售子", u"记账金额"},     {4, u"销售退货子", u"记账金额"}, {4, u"其它出库子", u"记账金额"},
    {4, u"库存调拨子", u"记账金额"}, {5, u"商品", u"品名键"},
};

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

// Upgrade step to version 5: the product indexes ordered by the GBK collation give way to the sort-key column
// 品名键 (its indexes are in schema.sql), so stock SQLite can check and update every table.
Result<void> sortKeysInPlaceOfGbkCollation(Tdata &data)
{
    for (const char *index : {"ix_商品_品名_GBK", "ix_商品_类别_品名_GBK"})
        if (Result<QSqlQuery> dropped =
                data.run(QStringLiteral("drop index if exists %1").arg(quoted(QString::fromUtf8(index))));
            !dropped)
            return dropped.error();
    for (const schema::SortKey &k : schema::sortKeys())
        for (const QString &s : data.dialect().sortKeyUpkeep(k.table, k.column, k.key))
            if (Result<QSqlQuery> done = data.run(s); !done) return done.error();
    return schema::refreshSortKeys(data);
}

// Upgrade step to version 5: a server set's location stock tables were made with single-precision 数量 and 金额
// (a server's REAL), which cannot hold cents above 167,772.16; they become double precision, each value as it
// was written (its shortest text), amounts to the cent.
Result<void> locationTablesInDoublePrecision(Tdata &data)
{
    if (!data.dialect().isServer()) return {}; // SQLite's REAL is double precision
    Result<QStringList> locations = data.column(QStringLiteral("select 货位名称 from 货位"));
    if (!locations) return locations.error();
    for (const QString &location : *locations) {
        const QString table = stockTableName(location);
        Result<QVariant> single = data.scalar(
            QStringLiteral("select count(*) from information_schema.columns where table_schema = current_schema() "
                           "and table_name = ? and column_name in ('数量','金额') and data_type = 'real'"),
            {table});
        if (!single) return single.error();
        if (single->toInt() == 0) continue;
        if (Result<QSqlQuery> done = data.run(
                QStringLiteral("alter table %1 alter column 数量 type double precision using cast(数量::text as "
                               "double precision), alter column 金额 type double precision using "
                               "round(cast(金额::text as numeric),2)")
                    .arg(quoteIdentifier(table)));
            !done)
            return done.error();
    }
    return {};
}

// Upgrade step to version 7: the product search's substring index and the counts by category (new sets get them
// too, as every step runs from version 0). A set of version 6 has them: on a server its indexes may still keep a
// pending list, which this step switches off and merges; the rest of the step leaves such a set as it was.
Result<void> productIndexes(Tdata &data)
{
    return product_indexes::create(data);
}

// Upgrade step to version 11: a location's unique index on 编码 becomes the one the program makes now
// (stockTableIndexName), so every set holds what a set of its version is compared against. The first versions named
// it "<location>_编码" (the location window) or "ux_<location>_编码" (the demo set), later ones "<location>[编码]"
// whole. They allowed location names of up to 50 GBK bytes, whose index name passes kLongestIdentifierBytes, the
// length the server keeps (it kept such a name cut short) and the program's names keep to on both engines: such an
// index gets the shorter name the program gives it. The table keeps the location's name: SQLite keeps any length, and
// the server never held a longer one (cut short, it met its own index's name and the location was refused).
Result<void> locationIndexesNamedAsMade(Tdata &data)
{
    const bool server = data.dialect().isServer();
    const QString oldIndexes =
        server ? QStringLiteral("select i.relname::text from pg_index x join pg_class i on i.oid = x.indexrelid "
                                "join pg_class t on t.oid = x.indrelid join pg_namespace n on n.oid = t.relnamespace "
                                "where n.nspname = current_schema() and t.relname = ? and i.relname in (?, ?, ?)")
               : QStringLiteral("select name from sqlite_master where type = 'index' and lower(tbl_name) = lower(?) "
                                "and lower(name) in (lower(?), lower(?), lower(?))");
    Result<QStringList> locations = data.column(QStringLiteral("select 货位名称 from 货位"));
    if (!locations) return locations.error();
    for (const QString &location : *locations) {
        if (!validateStockTableName(location)) continue; // never a table the program made
        const QString made = stockTableIndexName(location);
        QVariantList earlier{stockTableName(location)};
        for (const QString &name : {location + QStringLiteral("_编码"), QStringLiteral("ux_%1_编码").arg(location),
                                    location + QStringLiteral("[编码]")})
            earlier << (name == made ? QString() : server ? clippedIdentifier(name) : name);
        Result<QStringList> old = data.column(oldIndexes, earlier);
        if (!old) return old.error();
        if (old->isEmpty()) continue;
        for (const QString &index : *old)
            if (Result<QSqlQuery> dropped = data.run(QStringLiteral("drop index %1").arg(quoteIdentifier(index)));
                !dropped)
                return dropped.error();
        Result<QVariant> present = data.scalar(data.dialect().relationsNamed(), {made});
        if (!present) return present.error();
        if (present->toInt() == 0)
            if (Result<QSqlQuery> done = data.run(stockTableIndexStatement(location)); !done) return done.error();
    }
    return {};
}

// Before the tables a later version added are made: the stock table of a location an earlier version let take the name
// of one of them moves to the name it has from then on (stockTableName), every row and index with it, so that the
// fixed table is made beside it and every reader finds each where it looks.
Result<void> locationTablesMovedAside(Tdata &data, int fromVersion)
{
    Result<QVariant> listed = data.scalar(data.dialect().tableExists(), {QStringLiteral("货位")});
    if (!listed) return listed.error();
    if (!listed->isValid()) return {}; // a new database
    Result<QStringList> locations = data.column(QStringLiteral("select 货位名称 from 货位"));
    if (!locations) return locations.error();
    for (const QString &location : *locations)
        for (const AddedTable &added : kAddedTables) {
            // a table of that name is the location's only before the version that made the fixed one
            if (added.version <= fromVersion ||
                QString::fromUtf16(added.table).compare(location, Qt::CaseInsensitive) != 0)
                continue;
            Result<QVariant> present = data.scalar(data.dialect().tableExists(), {location});
            if (!present) return present.error();
            if (!present->isValid()) continue;
            if (Result<QSqlQuery> moved =
                    data.run(QStringLiteral("alter table %1 rename to %2")
                                 .arg(quoteIdentifier(location), quoteIdentifier(stockTableName(location))));
                !moved)
                return moved.error();
        }
    return {};
}

// What a database needs beyond the missing tables, columns, indexes and views when it passes a version.
struct UpgradeStep {
    int version;
    Result<void> (*run)(Tdata &data);
};
constexpr UpgradeStep kUpgradeSteps[] = {
    {5, sortKeysInPlaceOfGbkCollation},
    {5, locationTablesInDoublePrecision},
    // the product search's substring index and the counts by category, with what keeps them in step (6); the
    // server's trigram indexes without pending list (7)
    {7, productIndexes},
    {11, locationIndexesNamedAsMade},
};

// Creates what is missing and runs the steps past `fromVersion`, in one transaction, and stamps the version.
Result<void> apply(Tdata &data, int fromVersion)
{
    TransactionScope tx(data);
    for (const QString &s : data.dialect().schemaPreamble()) {
        Result<QSqlQuery> done = data.run(s);
        if (!done) return done.error();
    }
    if (Result<void> moved = locationTablesMovedAside(data, fromVersion); !moved) return moved;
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
    for (const UpgradeStep &step : kUpgradeSteps)
        if (step.version > fromVersion)
            if (Result<void> done = step.run(data); !done) return done;
    Result<QSqlQuery> stamped = data.run(data.dialect().writeVersion(kSchemaVersion));
    if (!stamped) return stamped.error();
    return tx.commit();
}

// The fixed tables and their columns a database holds, as its catalogue tells it; names in lower case, as both
// engines compare them.
struct Catalogue {
    QSet<QString> tables;
    QSet<std::pair<QString, QString>> columns; // (table, column)
};

QString folded(const QString &name)
{
    return name.toLower();
}

// The catalogue of the database read through `rows`, by `dialect`'s statements.
Result<Catalogue> readCatalogue(const SqlDialect &dialect, const schema::CatalogueRows &rows)
{
    Result<QList<QStringList>> objects = rows(dialect.catalogueObjects());
    if (!objects) return objects.error();
    Catalogue found;
    for (const QStringList &row : *objects)
        if (row.value(0) == QLatin1String("table")) found.tables.insert(folded(row.value(1)));
    Result<QList<QStringList>> columns = rows(dialect.catalogueColumns());
    if (!columns) return columns.error();
    for (const QStringList &row : *columns)
        found.columns.insert({folded(row.value(0)), folded(row.value(1))});
    return found;
}

// The columns a table of the fixed schema had at `version`.
QStringList columnsOfVersion(const QString &table, int version)
{
    QStringList columns;
    for (const ColumnInfo &c : reference().columns.value(table))
        columns << c.name;
    for (const AddedColumn &added : kAddedColumns)
        if (added.version > version && QString::fromUtf16(added.table) == table)
            columns.removeOne(QString::fromUtf16(added.column));
    return columns;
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

QStringList laterTableNames()
{
    QStringList tables;
    for (const AddedTable &added : kAddedTables)
        tables << QString::fromUtf16(added.table);
    return tables;
}

QStringList tablesOfVersion(int version)
{
    if (version < 1 || version > kSchemaVersion) return {};
    QStringList tables = reference().tables;
    for (const AddedTable &added : kAddedTables)
        if (added.version > version) tables.removeOne(QString::fromUtf16(added.table));
    return tables;
}

CatalogueRows catalogueRowsOf(const Tdata &data)
{
    return [&data](const QString &sql) -> Result<QList<QStringList>> {
        QList<QStringList> found;
        Result<void> read = data.each(sql, {}, [&found](const RowView &row) {
            QStringList values;
            for (int i = 0; i < row.columns(); ++i)
                values << row.text(i);
            found << values;
            return true;
        });
        if (!read) return read.error();
        return found;
    };
}

Result<QString> missingTableOfVersion(int version, const SqlDialect &dialect, const CatalogueRows &rows)
{
    const QStringList tables = tablesOfVersion(version);
    if (tables.isEmpty()) return QString();
    const Result<Catalogue> found = readCatalogue(dialect, rows);
    if (!found) return found.error();
    for (const QString &table : tables)
        if (!found->tables.contains(folded(table))) return QStringLiteral("数据表 %1").arg(table);
    for (const QString &table : tables)
        for (const QString &column : columnsOfVersion(table, version))
            if (!found->columns.contains({folded(table), folded(column)}))
                return QStringLiteral("数据表 %1 的列 %2").arg(table, column);
    return QString();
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
    return apply(data, 0);
}

Result<void> upgrade(Tdata &data)
{
    Result<int> version = storedVersion(data);
    if (!version) return version.error();
    if (*version > kSchemaVersion)
        return makeError(newerVersionMessage(),
                         QStringLiteral("账套版本 %1，本程序版本 %2").arg(*version).arg(kSchemaVersion));
    if (*version == kSchemaVersion) return {};
    return apply(data, *version);
}

QString newerVersionMessage()
{
    return QStringLiteral("此账套由较新版本的程序建立，本程序不能打开它!请使用新版本的程序。");
}

const QList<SortKey> &sortKeys()
{
    static const QList<SortKey> keys{{QStringLiteral("商品"), QStringLiteral("品名"), QStringLiteral("品名键")}};
    return keys;
}

Result<void> refreshSortKeys(Tdata &data)
{
    if (data.dialect().serverKeepsSortKeys()) return {};
    for (const SortKey &k : sortKeys()) {
        // runs at every opening of a list: its statement stays prepared on the connection
        QList<std::pair<QVariant, QString>> rows;
        Result<void> stale = data.each(QStringLiteral("select rowid,%1 from %2 where %3 is null")
                                           .arg(quoted(k.column), quoted(k.table), quoted(k.key)),
                                       {}, [&rows](const RowView &row) {
                                           rows.append({row.value(0), row.value(1).toString()});
                                           return true;
                                       });
        if (!stale) return stale;
        if (rows.isEmpty()) continue;
        TransactionScope tx(data);
        PreparedStatement write(data,
                                QStringLiteral("update %1 set %2=? where rowid=?").arg(quoted(k.table), quoted(k.key)));
        if (Result<void> ready = write.prepare(); !ready) return ready;
        for (const auto &[row, name] : rows)
            if (Result<QSqlQuery *> written = write.run({gbk::sortKey(name), row}); !written) return written.error();
        if (Result<void> done = tx.commit(); !done) return done;
    }
    return {};
}

} // namespace schema
