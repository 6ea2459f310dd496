/*
 * Builds the list, reload, search and by-name statements of a PartyTable, all selecting its
 * listColumns from its table, and maps columns to their fields' titles.
 */
#include "masterdata/logic/PartyTable.h"

#include "foundation/logic/products/ProductSearch.h"

namespace masterdata {

QStringList PartyTable::fieldColumns() const
{
    QStringList columns;
    for (const PartyField &f : fields)
        columns << f.column;
    return columns;
}

QString PartyTable::titleOf(const QString &column) const
{
    for (const PartyField &f : fields)
        if (f.column == column) return f.title;
    // A column that no field writes keeps its own name as its title.
    return column;
}

namespace {
QString selectList(const PartyTable &t)
{
    return QStringLiteral("select %1 from %2").arg(t.listColumns.join(QLatin1Char(',')), t.table);
}
} // namespace

SqlStatement partyListStatement(const PartyTable &t)
{
    QString sql = selectList(t);
    // An empty start condition or order drops that clause, so the first list is every row in the
    // database's order.
    if (!t.startCondition.isEmpty()) sql += QStringLiteral(" where ") + t.startCondition;
    if (!t.startOrder.isEmpty()) sql += QStringLiteral(" order by ") + t.startOrder;
    return {sql, {}};
}

SqlStatement partyReloadStatement(const PartyTable &t)
{
    QString sql = selectList(t);
    if (!t.reloadOrder.isEmpty()) sql += QStringLiteral(" order by ") + t.reloadOrder;
    return {sql, {}};
}

SqlStatement partySearchCondition(const PartyTable &t, const QStringList &texts)
{
    QStringList terms;
    QVariantList values;
    for (int i = 0; i < t.fields.size(); ++i) {
        // Every field adds a term, even with an empty box; the trimmed text goes through
        // containsPattern with backslash as escape, and the terms are joined with and, so a row
        // must match all of them.
        terms << t.fields.at(i).column + QStringLiteral(" like ? escape '\\'");
        values << containsPattern(i < texts.size() ? texts.at(i).trimmed() : QString());
    }
    return {terms.join(QStringLiteral(" and ")), values};
}

SqlStatement partySearchStatement(const PartyTable &t, const QStringList &texts)
{
    const SqlStatement condition = partySearchCondition(t, texts);
    return {selectList(t) + QStringLiteral(" where ") + condition.sql, condition.values};
}

SqlStatement partyByNameStatement(const PartyTable &t, const QString &name)
{
    return {selectList(t) + QStringLiteral(" where ") + t.nameColumn() + QStringLiteral("=?"), {name.trimmed()}};
}

} // namespace masterdata
