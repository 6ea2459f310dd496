#include "foundation/logic/database/SchemaStructure.h"

#include "foundation/logic/database/ProductIndexes.h"
#include "foundation/logic/database/SqlDialect.h"
#include "foundation/logic/database/StructureStatements.h"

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

// A SQLite column's definition after its name, whole in one form: its type, then each of its clauses whole ("not
// null on conflict replace", "default 0", "collate nocase", "references 类别 ( 编码 ) on delete set null", "as (
// 数量 * 2 ) stored", a "constraint <name>" with the clause it names) in one order, however they were written or an
// upgrade's "add column" wrote them. A clause starts at its keyword unless that word stands inside another clause:
// "not" other than before "null", a word after "set", "always" or "constraint", a default's one value (a literal, a
// signed number, a parenthesised expression), whatever stands in parentheses.
QString columnDefinition(const QStringList &tokens)
{
    static const QSet<QString> starts{
        QStringLiteral("constraint"), QStringLiteral("primary"),   QStringLiteral("not"),     QStringLiteral("null"),
        QStringLiteral("unique"),     QStringLiteral("check"),     QStringLiteral("default"), QStringLiteral("collate"),
        QStringLiteral("references"), QStringLiteral("generated"), QStringLiteral("as")};
    QStringList type, clauses, current;
    int depth = 0;
    bool inDefault = false;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const QString &t = tokens.at(k);
        const QString before = k > 0 ? tokens.at(k - 1) : QString();
        const bool startsClause = depth == 0 && !inDefault && starts.contains(t) && before != QLatin1String("set") &&
                                  before != QLatin1String("always") && before != QLatin1String("constraint") &&
                                  (t != QLatin1String("not") || tokens.value(k + 1) == QLatin1String("null"));
        const bool named = current.size() == 2 && current.first() == QLatin1String("constraint");
        if (startsClause && !named) {
            if (!current.isEmpty()) clauses << current.join(QLatin1Char(' '));
            current.clear();
        }
        (current.isEmpty() && clauses.isEmpty() && !startsClause ? type : current) << t;
        const bool wasInDefault = inDefault;
        depth += t == QLatin1String("(") ? 1 : t == QLatin1String(")") ? -1 : 0;
        if (t == QLatin1String("default") && startsClause)
            inDefault = true;
        else if (wasInDefault && depth == 0 && t != QLatin1String("-") && t != QLatin1String("+"))
            inDefault = false;
    }
    if (!current.isEmpty()) clauses << current.join(QLatin1Char(' '));
    clauses.sort();
    return (QStringList{type.join(QLatin1Char(' '))} + clauses).join(QStringLiteral(" ; "));
}

// A SQLite table's statement, parted as its columns' definitions (by the column, folded, columnDefinition) and its
// own constraints ("" key, a line each, in one order).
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
    QStringList tableConstraints;
    for (const QStringList &part : parts) {
        if (part.isEmpty()) continue;
        if (tableConstraint.contains(part.first()))
            tableConstraints << part.join(QLatin1Char(' '));
        else
            clauses.insert(part.first(), columnDefinition(part.mid(1)));
    }
    tableConstraints.sort();
    if (!tableConstraints.isEmpty()) clauses.insert(QString(), tableConstraints.join(QLatin1Char('\n')));
    return clauses;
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

// A server's collation, type, operator or operator class in words, the name to come ("%1"); empty for another kind.
QString namedObjectWords(const QString &kind)
{
    static const QHash<QString, QString> words{{QStringLiteral("collation"), QStringLiteral("排序规则 %1")},
                                               {QStringLiteral("type"), QStringLiteral("数据类型 %1")},
                                               {QStringLiteral("operator"), QStringLiteral("运算符 %1")},
                                               {QStringLiteral("operator class"), QStringLiteral("运算符类 %1")}};
    return words.value(kind);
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
        else if (kind == QLatin1String("sequence")) // a server's: of a table's identity, or one of its own
            addFact(found, QStringLiteral("序列 %1").arg(name), text, table, true);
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
        else if (const QString words = namedObjectWords(kind); !words.isEmpty())
            addFact(found, words.arg(name), text, QString());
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
        addFact(found, QStringLiteral("数据表 %1 的%2").arg(row.value(0), row.value(2)), row.value(1), row.value(0));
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
