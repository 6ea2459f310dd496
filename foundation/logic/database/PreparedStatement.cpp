#include "foundation/logic/database/PreparedStatement.h"

#include "foundation/logic/database/Tdata.h"

PreparedStatement::PreparedStatement(const Tdata &data, QString sql) : m_query(data.database()), m_sql(std::move(sql))
{}

Result<void> PreparedStatement::prepare()
{
    if (m_query.prepare(m_sql)) return {};
    return statementError(m_sql, m_query.lastError());
}

Result<QSqlQuery *> PreparedStatement::run(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, bindable(values.at(i)));
    if (Result<void> done = execChecked(m_query); !done) return done.error();
    return &m_query;
}

Result<QVariant> PreparedStatement::value(const QVariantList &values)
{
    Result<QSqlQuery *> q = run(values);
    if (!q) return q.error();
    QVariant v = (*q)->next() ? (*q)->value(0) : QVariant();
    (*q)->finish();
    return v;
}
