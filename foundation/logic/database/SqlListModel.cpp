#include "foundation/logic/database/SqlListModel.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/Money.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

SqlListModel::SqlListModel(QObject *parent) : QSqlQueryModel(parent) {}

namespace {

// Where a statement's own trailing ORDER BY starts (-1: none), and whether it ends in a LIMIT.
struct StatementTail {
    qsizetype orderAt = -1;
    bool limited = false;
};

StatementTail tailOf(const QString &sql)
{
    int depth = 0;
    QChar quote;
    qsizetype orderAt = -1;
    const QString lower = sql.toLower();
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"'))
            quote = ch;
        else if (ch == QLatin1Char('('))
            ++depth;
        else if (ch == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && (i == 0 || !lower.at(i - 1).isLetterOrNumber())) {
            if (lower.mid(i, 5) == QLatin1String("limit")) return {orderAt, true};
            static const QRegularExpression orderBy(QStringLiteral("^order\\s+by\\b"));
            if (lower.at(i) == QLatin1Char('o') && orderBy.match(QStringView(lower).mid(i)).hasMatch()) orderAt = i;
        }
    }
    return {orderAt, false};
}

// The statement without its own trailing ORDER BY (which a new order replaces), so that the list's index can
// still serve the new order. Statements with a LIMIT keep theirs: there the order chooses the rows.
QString withoutOwnOrder(const QString &sql)
{
    const StatementTail tail = tailOf(sql);
    return tail.limited || tail.orderAt < 0 ? sql : sql.left(tail.orderAt);
}

QString trimmedStatement(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

} // namespace

Result<void> SqlListModel::run(const QSqlDatabase &database, const QString &sql, const QVariantList &values,
                               const QString &statement)
{
    QSqlQuery query(database);
    if (!query.prepare(m_dialect.translate(statement))) return statementError(statement, query.lastError());
    for (const QVariant &v : values)
        query.addBindValue(bindable(v));
    if (Result<void> done = execChecked(query); !done) return done;
    m_database = database;
    m_sql = sql;
    m_values = values;
    setQuery(std::move(query));
    if (lastError().isValid()) return statementError(statement, lastError());
    return {};
}

void SqlListModel::setSortKey(const QString &column, const QString &keyColumn)
{
    m_sortKeys.insert(column, keyColumn);
}

QString SqlListModel::statement() const
{
    if (m_sortColumn.isEmpty()) return m_sql;
    const QString direction = m_sortOrder == Qt::DescendingOrder ? QStringLiteral("desc") : QStringLiteral("asc");
    const QString inner = withoutOwnOrder(trimmedStatement(m_sql));
    // the key column belongs to the statement's own table: its index serves the order
    if (const auto key = m_sortKeys.constFind(m_sortColumn); key != m_sortKeys.cend() && !tailOf(inner).limited)
        return QStringLiteral("%1 order by %2 %3").arg(inner, quoteIdentifier(*key), direction);
    return QStringLiteral("select * from (%1) as listed order by %2 %3")
        .arg(inner, gbkOrderTerm(quoteIdentifier(m_sortColumn)), direction);
}

Result<void> SqlListModel::load(const Tdata &data, const QString &sql, const QVariantList &values)
{
    m_dialect = data.dialect();
    if (!m_sortColumn.isEmpty()) {
        const QString previous = m_sql;
        m_sql = sql;
        const QString ordered = statement();
        m_sql = previous;
        if (run(data.database(), sql, values, ordered)) return {};
        m_sortColumn.clear(); // the new statement has no such column: its own order
    }
    return run(data.database(), sql, values, sql);
}

Result<void> SqlListModel::reload(const Tdata &data)
{
    return load(data, m_sql, m_values);
}

Result<void> SqlListModel::sortBy(const QString &column, Qt::SortOrder order)
{
    if (!m_database.isOpen()) return makeError(QStringLiteral("列表尚未读取"));
    if (!column.isEmpty()) {
        QStringList columns; // the list's own columns are the fixed list a sort column is taken from
        const QSqlRecord fields = record();
        for (int c = 0; c < fields.count(); ++c)
            columns << fields.fieldName(c);
        Result<QString> checked = checkedColumnName(column, columns);
        if (!checked) return checked.error();
    }
    const QString previousColumn = m_sortColumn;
    const Qt::SortOrder previousOrder = m_sortOrder;
    m_sortColumn = column;
    m_sortOrder = order;
    Result<void> done = run(m_database, m_sql, m_values, statement());
    if (!done) {
        m_sortColumn = previousColumn;
        m_sortOrder = previousOrder;
    }
    return done;
}

void SqlListModel::fetchAll()
{
    while (canFetchMore())
        fetchMore();
}

Result<SqlListModel::Totals> SqlListModel::totals(const QStringList &columns) const
{
    Totals totals;
    QList<int> indexes;
    for (const QString &column : columns) {
        const int c = columnIndex(column);
        if (c < 0) return makeError(QStringLiteral("列表中没有列 %1").arg(column));
        indexes << c;
    }
    // footers asked for before the list has read anything: no rows and nothing to sum, and no statement to run
    if (!m_database.isOpen()) {
        totals.sums.fill(0, indexes.size());
        return totals;
    }
    if (!canFetchMore()) {
        totals.count = rowCount();
        for (int c : indexes) {
            double sum = 0;
            for (int r = 0; r < rowCount(); ++r)
                sum += QSqlQueryModel::data(index(r, c), Qt::EditRole).toDouble();
            totals.sums << sum;
        }
        return totals;
    }
    // counted without any order: the order does not change the count or the sums
    const QString statement = withoutOwnOrder(trimmedStatement(m_sql));
    QString select = QStringLiteral("select count(*)");
    for (const QString &column : columns)
        select += QStringLiteral(", total(%1)").arg(quoteIdentifier(column));
    QSqlQuery query(m_database);
    if (!query.prepare(m_dialect.translate(select + QStringLiteral(" from (%1) as listed").arg(statement))))
        return statementError(statement, query.lastError());
    for (const QVariant &v : m_values)
        query.addBindValue(bindable(v));
    if (Result<void> done = execChecked(query); !done) return done.error();
    if (query.next()) {
        totals.count = query.value(0).toLongLong();
        for (int i = 0; i < columns.size(); ++i)
            totals.sums << query.value(i + 1).toDouble();
    }
    return totals;
}

int SqlListModel::columnIndex(const QString &name) const
{
    return record().indexOf(name);
}

QVariant SqlListModel::valueAt(int row, const QString &column) const
{
    const int c = columnIndex(column);
    return c < 0 ? QVariant() : QSqlQueryModel::data(index(row, c), Qt::EditRole);
}

void SqlListModel::setMoneyColumns(const QStringList &columns, const QString &mask)
{
    m_moneyColumns = columns;
    m_mask = mask;
    m_kinds.clear();
}

void SqlListModel::setFlagColumns(const QStringList &columns)
{
    m_flagColumns = columns;
    m_kinds.clear();
}

SqlListModel::ColumnKind SqlListModel::columnKind(int column) const
{
    // record() builds a new QSqlRecord on every call: look the columns up once per statement
    if (m_kinds.isEmpty() && columnCount() > 0) {
        const QSqlRecord fields = record();
        for (int c = 0; c < fields.count(); ++c) {
            const QString name = fields.fieldName(c);
            m_kinds << (m_flagColumns.contains(name)    ? ColumnKind::Flag
                        : m_moneyColumns.contains(name) ? ColumnKind::Money
                                                        : ColumnKind::Plain);
        }
    }
    return m_kinds.value(column, ColumnKind::Plain);
}

void SqlListModel::queryChange()
{
    m_kinds.clear();
    QSqlQueryModel::queryChange();
}

void SqlListModel::clear()
{
    m_kinds.clear();
    QSqlQueryModel::clear();
}

QVariant SqlListModel::data(const QModelIndex &index, int role) const
{
    const ColumnKind kind = columnKind(index.column());
    if (role == Qt::TextAlignmentRole && kind == ColumnKind::Money) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || kind == ColumnKind::Plain) return QSqlQueryModel::data(index, role);
    const QVariant raw = QSqlQueryModel::data(index, Qt::EditRole);
    if (kind == ColumnKind::Flag)
        return raw.toString() == QLatin1String("1") ? QStringLiteral("已审核") : QStringLiteral("未审核");
    return raw.isNull() ? raw : QVariant(formatMoney(raw.toDouble(), m_mask));
}
