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
    Result<QStringList> tables =
        data.column(QStringLiteral("select distinct c.table_name from information_schema.columns c join 货位 l "
                                   "on l.货位名称 = c.table_name where c.table_schema = current_schema() "
                                   "and c.column_name in ('数量','金额') and c.data_type = 'real'"));
    if (!tables) return tables.error();
    for (const QString &table : *tables)
        if (Result<QSqlQuery> done = data.run(
                QStringLiteral("alter table %1 alter column 数量 type double precision using cast(数量::text as "
                               "double precision), alter column 金额 type double precision using "
                               "round(cast(金额::text as numeric),2)")
                    .arg(quoted(table)));
            !done)
            return done.error();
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
        QVariantList earlier{location};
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

// A CREATE statement as SQLite keeps it, in one canonical form: comments and the spacing between words gone, words
// and identifiers in lower case and without their quotes (SQLite reads "名"/[名]/`名`/名 alike, and ignores the case
// of names), literals as written, "if not exists" left out.
QStringList canonicalTokens(const QString &sql)
{
    QStringList tokens;
    const qsizetype n = sql.size();
    const auto quotedUntil = [&](qsizetype from, QChar close) {
        QString text;
        qsizetype i = from + 1;
        for (; i < n; ++i) {
            if (sql.at(i) == close) {
                if (close != u']' && i + 1 < n && sql.at(i + 1) == close) { // a doubled quote stands for itself
                    text += close;
                    ++i;
                    continue;
                }
                break;
            }
            text += sql.at(i);
        }
        return std::pair{text, i + 1};
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'') {
            const auto [text, next] = quotedUntil(i, u'\'');
            tokens << QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
                          QLatin1Char('\'');
            i = next;
        } else if (c == u'"' || c == u'`' || c == u'[') {
            const auto [text, next] = quotedUntil(i, c == u'[' ? QChar(u']') : c);
            tokens << text.toLower();
            i = next;
        } else if (c.isLetterOrNumber() || c == u'_' || c == u'$' || c.isSurrogate() || c.unicode() > 0x7f) {
            const qsizetype start = i;
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'_' || sql.at(i) == u'$' ||
                             sql.at(i).isSurrogate() || (sql.at(i).unicode() > 0x7f && !sql.at(i).isSpace())))
                ++i;
            tokens << sql.mid(start, i - start).toLower();
        } else {
            tokens << QString(c);
            ++i;
        }
    }
    for (qsizetype i = 0; i + 2 < tokens.size(); ++i)
        if (tokens.at(i) == QLatin1String("if") && tokens.at(i + 1) == QLatin1String("not") &&
            tokens.at(i + 2) == QLatin1String("exists")) {
            tokens.remove(i, 3);
            break;
        }
    if (!tokens.isEmpty() && tokens.last() == QLatin1String(";")) tokens.removeLast();
    return tokens;
}

QString canonicalSql(const QString &sql)
{
    return canonicalTokens(sql).join(QLatin1Char(' '));
}

// What a SQLite table's statement declares that its pragmas do not tell: each column's collation and CHECK clauses
// (by the column, folded) and the table's own constraints ("" key, a line each).
QHash<QString, QString> declaredClauses(const QString &createTable)
{
    const QStringList tokens = canonicalTokens(createTable);
    QHash<QString, QString> clauses;
    qsizetype i = tokens.indexOf(QStringLiteral("("));
    if (i < 0) return clauses;
    QList<QStringList> parts{{}};
    for (int depth = 0; ++i < tokens.size();) {
        const QString &t = tokens.at(i);
        if (t == QLatin1String(")") && depth == 0) break;
        if (t == QLatin1String(",") && depth == 0) {
            parts.append(QStringList());
            continue;
        }
        depth += t == QLatin1String("(") ? 1 : t == QLatin1String(")") ? -1 : 0;
        parts.last() << t;
    }
    static const QStringList tableConstraint{QStringLiteral("constraint"), QStringLiteral("primary"),
                                             QStringLiteral("unique"), QStringLiteral("check"),
                                             QStringLiteral("foreign")};
    for (const QStringList &part : parts) {
        if (part.isEmpty()) continue;
        if (tableConstraint.contains(part.first())) {
            clauses[QString()] += part.join(QLatin1Char(' ')) + QLatin1Char('\n');
            continue;
        }
        QStringList declared;
        for (qsizetype k = 1; k < part.size(); ++k) {
            if (part.at(k) == QLatin1String("collate") && k + 1 < part.size()) {
                declared << QStringLiteral("collate ") + part.at(++k);
            } else if (part.at(k) == QLatin1String("on") && k + 2 < part.size() &&
                       part.at(k + 1) == QLatin1String("conflict")) {
                // what a write that breaks the constraint before it does instead (REPLACE deletes the row it meets)
                QString constraint;
                for (qsizetype back = k - 1; back > 0 && constraint.isEmpty(); --back)
                    if (part.at(back) == QLatin1String("unique") || part.at(back) == QLatin1String("key") ||
                        part.at(back) == QLatin1String("null"))
                        constraint = part.at(back);
                declared << QStringLiteral("%1 on conflict %2").arg(constraint, part.at(k + 2));
                k += 2;
            } else if (part.at(k) == QLatin1String("check") || part.at(k) == QLatin1String("references")) {
                // to the end of its parentheses: the rest of a column's definition holds nothing else of ours
                declared << part.mid(k).join(QLatin1Char(' '));
                break;
            }
        }
        clauses.insert(part.first(), declared.join(QLatin1Char(' ')));
    }
    return clauses;
}

// The catalogue statements a structure is read by, on each engine: every row of each is one fact.
struct StructureStatements {
    QString objects;     // kind, name, table, text, unique (1/0)
    QString columns;     // relation kind ('table'/'view'), relation, column, its facts as one text
    QString constraints; // table, what the constraint is, its name (SQLite: the columns it keeps unique)
    QString functions;   // name, arguments, its facts as one text
    QString extension;   // a row when the substring index's extension is there
};

const StructureStatements &structureStatements(const SqlDialect &dialect)
{
    static const StructureStatements sqlite{
        QStringLiteral("select type, name, tbl_name, coalesce(sql,''), "
                       "case when sql like 'create unique%' then 1 else 0 end from sqlite_master "
                       "where name not like 'sqlite\\_%' escape '\\' and sql is not null"),
        QStringLiteral("select m.type, m.name, p.name, upper(trim(p.type)) || '|' || p.\"notnull\" || '|' || "
                       "coalesce(p.dflt_value, 'null') || '|' || p.pk || '|' || p.hidden from sqlite_master m "
                       "join pragma_table_xinfo(m.name) p where m.type in ('table','view') "
                       "and m.name not like 'sqlite\\_%' escape '\\'"),
        QStringLiteral("select m.name, l.origin, 'unique(' || (select group_concat(i.name, ',') from "
                       "pragma_index_info(l.name) i) || ')' from sqlite_master m join pragma_index_list(m.name) l "
                       "where m.type = 'table' and l.origin <> 'c' and m.name not like 'sqlite\\_%' escape '\\'"),
        QString(),
        QStringLiteral("select 1 where 0"),
    };
    // canonical texts of the server's own: pg_get_viewdef, pg_get_indexdef, pg_get_triggerdef, a function's source
    static const StructureStatements server{
        QStringLiteral(
            "select case when c.relkind in ('v','m') then 'view' else 'table' end, c.relname::text, c.relname::text, "
            "case when c.relkind in ('v','m') then pg_get_viewdef(c.oid, true) else c.relkind::text || '|' || "
            "c.relpersistence::text || '|' || c.relrowsecurity::text || '|' || c.relforcerowsecurity::text || '|' || "
            "coalesce((select string_agg(p.relname::text, ',' order by p.relname) from pg_inherits h "
            "join pg_class p on p.oid = h.inhparent where h.inhrelid = c.oid), '') || '|' || "
            "exists (select 1 from pg_inherits h where h.inhparent = c.oid)::text end, 0 "
            "from pg_class c join pg_namespace n on n.oid = c.relnamespace where n.nspname = current_schema() "
            "and c.relkind in ('r','p','f','v','m') "
            "union all select 'index', i.relname::text, t.relname::text, pg_get_indexdef(x.indexrelid), "
            "case when x.indisunique then 1 else 0 end from pg_index x join pg_class i on i.oid = x.indexrelid "
            "join pg_class t on t.oid = x.indrelid join pg_namespace n on n.oid = i.relnamespace "
            "where n.nspname = current_schema() "
            "union all select 'trigger', g.tgname::text, c.relname::text, pg_get_triggerdef(g.oid) || '|' || "
            "g.tgenabled::text, 0 from pg_trigger g join pg_class c on c.oid = g.tgrelid join pg_namespace n "
            "on n.oid = c.relnamespace where n.nspname = current_schema() and not g.tgisinternal "
            // a view's own rule (_RETURN) is its definition, above
            "union all select 'rule', r.rulename::text, c.relname::text, pg_get_ruledef(r.oid) || '|' || "
            "r.ev_enabled::text, 0 from pg_rewrite r join pg_class c on c.oid = r.ev_class join pg_namespace n "
            "on n.oid = c.relnamespace where n.nspname = current_schema() and r.rulename <> '_RETURN' "
            "union all select 'policy', p.polname::text, c.relname::text, p.polcmd::text || '|' || "
            "p.polpermissive::text || '|' || coalesce(pg_get_expr(p.polqual, p.polrelid), '') || '|' || "
            "coalesce(pg_get_expr(p.polwithcheck, p.polrelid), ''), 0 from pg_policy p join pg_class c "
            "on c.oid = p.polrelid join pg_namespace n on n.oid = c.relnamespace where n.nspname = current_schema()"),
        QStringLiteral("select case when c.relkind in ('v','m') then 'view' else 'table' end, c.relname::text, "
                       "a.attname::text, format_type(a.atttypid, a.atttypmod) || '|' || a.attnotnull::text || '|' || "
                       "coalesce(pg_get_expr(d.adbin, d.adrelid), 'null') || '|' || a.attidentity::text || '|' || "
                       "a.attgenerated::text || '|' || coalesce((select k.collname::text from pg_collation k "
                       "join pg_type t on t.oid = a.atttypid where k.oid = a.attcollation "
                       "and a.attcollation <> t.typcollation), '') || '|' || coalesce((select s.seqincrement || "
                       "',' || s.seqmin || ',' || s.seqmax || ',' || s.seqcycle::text from pg_depend p "
                       "join pg_sequence s on s.seqrelid = p.objid where p.classid = 'pg_class'::regclass "
                       "and p.refobjid = c.oid and p.refobjsubid = a.attnum and p.deptype = 'i'), '') "
                       "from pg_attribute a join pg_class c "
                       "on c.oid = a.attrelid "
                       "join pg_namespace n on n.oid = c.relnamespace left join pg_attrdef d on d.adrelid = a.attrelid "
                       "and d.adnum = a.attnum where n.nspname = current_schema() "
                       "and c.relkind in ('r','p','f','v','m') and a.attnum > 0 and not a.attisdropped"),
        // unique and key constraints are indexes there (above); checks, foreign keys and exclusions
        QStringLiteral("select c.relname::text, pg_get_constraintdef(k.oid), k.conname::text from pg_constraint k "
                       "join pg_class c on c.oid = k.conrelid join pg_namespace n on n.oid = c.relnamespace "
                       "where n.nspname = current_schema() and k.contype in ('c','f','x')"),
        QStringLiteral(
            "select p.proname::text, pg_get_function_identity_arguments(p.oid), p.prokind::text || '|' || "
            "l.lanname::text || '|' || coalesce(pg_get_function_result(p.oid), '') || '|' || p.provolatile::text || "
            "'|' || p.proisstrict::text || '|' || p.proparallel::text || '|' || "
            "coalesce(a.aggtransfn::regprocedure::text, "
            "'') || '|' || coalesce(format_type(a.aggtranstype, null), '') || '|' || coalesce(a.agginitval, '') || '|' "
            "|| p.prosrc from pg_proc p join pg_namespace n on n.oid = p.pronamespace join pg_language l "
            "on l.oid = p.prolang left join pg_aggregate a on a.aggfnoid = p.oid where n.nspname = current_schema() "
            "and not exists (select 1 from pg_depend d where d.classid = 'pg_proc'::regclass and d.objid = p.oid "
            "and d.deptype = 'e')"),
        QStringLiteral("select extname::text from pg_extension where extname = 'pg_trgm'"),
    };
    return dialect.isServer() ? server : sqlite;
}

// What a statement's text tells of a table beyond its columns (SQLite: how its rows are keyed, or a virtual table's
// whole definition).
QString tableText(const SqlDialect &dialect, const QString &text)
{
    if (dialect.isServer()) return text;
    const QString canonical = canonicalSql(text);
    if (canonical.startsWith(QLatin1String("create virtual table"))) return canonical;
    QStringList traits{QStringLiteral("table")};
    if (canonical.contains(QLatin1String(" autoincrement"))) traits << QStringLiteral("autoincrement");
    // its options after the columns ("strict", "without rowid"), in any order
    const QStringList tokens = canonicalTokens(text);
    qsizetype i = tokens.indexOf(QStringLiteral("("));
    for (int depth = 0; i >= 0 && ++i < tokens.size();) {
        depth += tokens.at(i) == QLatin1String("(") ? 1 : tokens.at(i) == QLatin1String(")") ? -1 : 0;
        if (depth < 0) break;
    }
    QStringList options = i < 0 ? QStringList() : tokens.mid(i + 1).join(QLatin1Char(' ')).split(QStringLiteral(" , "));
    options.removeAll(QString());
    options.sort();
    traits << options;
    return traits.join(QLatin1Char(' '));
}

void addFact(schema::Structure &into, const QString &words, const QString &text, const QString &table,
             bool mayBeExtra = false)
{
    QString key = folded(words);
    // names of triggers are per table on a server
    if (into.facts.contains(key)) key += QLatin1Char('\x1f') + folded(table);
    into.facts.insert(key, schema::StructureFact{words, text, table, mayBeExtra});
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

Result<Structure> readStructure(const SqlDialect &dialect, const CatalogueRows &rows)
{
    const StructureStatements &statements = structureStatements(dialect);
    Structure found;
    Result<QList<QStringList>> objects = rows(statements.objects);
    if (!objects) return objects.error();
    QHash<QString, QHash<QString, QString>> declared; // SQLite: by table, folded
    for (const QStringList &row : *objects) {
        const QString kind = row.value(0), name = row.value(1), table = row.value(2), text = row.value(3);
        const bool unique = row.value(4) == QLatin1String("1");
        if (kind == QLatin1String("table") && !dialect.isServer()) {
            declared.insert(folded(name), declaredClauses(text));
            if (const QString constraints = declared[folded(name)].value(QString()); !constraints.isEmpty())
                addFact(found, QStringLiteral("数据表 %1 的约束").arg(name), constraints, name);
        }
        if (kind == QLatin1String("table"))
            addFact(found, QStringLiteral("数据表 %1").arg(name), tableText(dialect, text), name, true);
        else if (kind == QLatin1String("view"))
            addFact(found, QStringLiteral("视图 %1").arg(name), dialect.isServer() ? text : canonicalSql(text), name);
        else if (kind == QLatin1String("index"))
            addFact(found, QStringLiteral("索引 %1").arg(name), dialect.isServer() ? text : canonicalSql(text), table,
                    !unique);
        else if (kind == QLatin1String("trigger"))
            addFact(found, QStringLiteral("触发器 %1").arg(name), dialect.isServer() ? text : canonicalSql(text),
                    table);
        else if (kind == QLatin1String("rule"))
            addFact(found, QStringLiteral("数据表 %1 的规则 %2").arg(table, name), text, table);
        else if (kind == QLatin1String("policy"))
            addFact(found, QStringLiteral("数据表 %1 的行级安全策略 %2").arg(table, name), text, table);
    }
    Result<QList<QStringList>> columns = rows(statements.columns);
    if (!columns) return columns.error();
    for (const QStringList &row : *columns)
        addFact(found,
                QStringLiteral("%1 %2 的列 %3")
                    .arg(row.value(0) == QLatin1String("view") ? QStringLiteral("视图") : QStringLiteral("数据表"),
                         row.value(1), row.value(2)),
                row.value(3) + QLatin1Char('|') + declared.value(folded(row.value(1))).value(folded(row.value(2))),
                row.value(1));
    Result<QList<QStringList>> constraints = rows(statements.constraints);
    if (!constraints) return constraints.error();
    for (const QStringList &row : *constraints)
        addFact(found, QStringLiteral("数据表 %1 的约束 %2").arg(row.value(0), row.value(2)), row.value(1),
                row.value(0));
    if (!statements.functions.isEmpty()) {
        Result<QList<QStringList>> functions = rows(statements.functions);
        if (!functions) return functions.error();
        for (const QStringList &row : *functions)
            addFact(found, QStringLiteral("函数 %1(%2)").arg(row.value(0), row.value(1)), row.value(2), QString());
    }
    Result<QList<QStringList>> extension = rows(statements.extension);
    if (!extension) return extension.error();
    found.trigramExtension = !extension->isEmpty();
    return found;
}

QStringList structureDifferences(const Structure &found, const Structure &made, const SqlDialect &dialect)
{
    // a server set without the extension goes without the substring index (a server where it may not be added)
    QSet<QString> notAskedFor;
    if (dialect.isServer() && !found.trigramExtension)
        for (const QString &part : product_indexes::searchIndexParts(dialect))
            notAskedFor.insert(folded(QStringLiteral("索引 %1").arg(part)));
    QStringList differences;
    for (auto fact = made.facts.cbegin(); fact != made.facts.cend(); ++fact) {
        if (notAskedFor.contains(fact.key())) continue;
        const auto there = found.facts.constFind(fact.key());
        if (there == found.facts.cend())
            differences << QStringLiteral("缺少%1").arg(fact->words);
        else if (there->text != fact->text)
            differences << QStringLiteral("%1 与本程序所建的不同").arg(fact->words);
    }
    QSet<QString> madeTables;
    for (const StructureFact &fact : made.facts)
        madeTables.insert(folded(fact.table));
    for (auto fact = found.facts.cbegin(); fact != found.facts.cend(); ++fact) {
        if (made.facts.contains(fact.key())) continue;
        // a table of its own, with what belongs to it, and an index that serves reads only change nothing the
        // programs do; a trigger or rule anywhere may write into the set's tables
        if (fact->mayBeExtra ||
            (!fact->table.isEmpty() && !madeTables.contains(folded(fact->table)) &&
             !fact->words.startsWith(QStringLiteral("触发器")) && !fact->words.contains(QStringLiteral("的规则 "))))
            continue;
        differences << QStringLiteral("多出%1").arg(fact->words);
    }
    return differences;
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
