#include "foundation/logic/database/SchemaStructure.h"

#include "foundation/logic/database/ProductIndexes.h"
#include "foundation/logic/database/SqlDialect.h"

#include <QHash>
#include <QSet>

namespace {

QString folded(const QString &name)
{
    return name.toLower();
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

} // namespace schema
