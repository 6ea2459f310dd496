#include "foundation/logic/database/SqlListModel.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/Money.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

SqlListModel::SqlListModel(QObject *parent) : QSqlQueryModel(parent) {}

Result<void> SqlListModel::load(const Tdata &data, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(data.database());
    if (!query.prepare(sql)) return statementError(sql, query.lastError());
    for (const QVariant &v : values)
        query.addBindValue(bindable(v));
    if (Result<void> done = execChecked(query); !done) return done;
    m_database = data.database();
    m_sql = sql;
    m_values = values;
    setQuery(std::move(query));
    if (lastError().isValid()) return statementError(sql, lastError());
    return {};
}

Result<void> SqlListModel::reload(const Tdata &data)
{
    return load(data, m_sql, m_values);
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
    QString statement = m_sql.trimmed();
    while (statement.endsWith(QLatin1Char(';')))
        statement.chop(1);
    QString select = QStringLiteral("select count(*)");
    for (const QString &column : columns)
        select += QStringLiteral(", total(%1)").arg(quoteIdentifier(column));
    QSqlQuery query(m_database);
    if (!query.prepare(select + QStringLiteral(" from (%1)").arg(statement)))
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
