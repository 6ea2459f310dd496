#include "foundation/logic/database/PreparedStatement.h"

#include "foundation/logic/database/Tdata.h"

PreparedStatement::PreparedStatement(const Tdata &data, QString sql)
    : m_data(data), m_query(data.database()), m_sql(data.dialect().translate(sql))
{
    m_query.setForwardOnly(true); // rows are read once, in order: nothing is cached
}

Result<void> PreparedStatement::prepare()
{
    if (Result<void> admitted = m_data.admit(); !admitted) return admitted;
    if (m_query.prepare(m_sql)) return {};
    m_data.noteFailure();
    return statementError(m_sql, m_query.lastError());
}

Result<QSqlQuery *> PreparedStatement::run(const QVariantList &values)
{
    if (Result<void> admitted = m_data.admit(); !admitted) return admitted.error();
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, bindable(values.at(i)));
    if (Result<void> done = execChecked(m_query); !done) {
        m_data.noteFailure();
        return done.error();
    }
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
