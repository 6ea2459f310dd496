#include "foundation/logic/database/PreparedStatement.h"

#include "foundation/logic/database/Tdata.h"

PreparedStatement::PreparedStatement(Tdata &data, QString sql) : m_data(data), m_sql(std::move(sql)) {}

PreparedStatement::PreparedStatement(const Tdata &data, QString sql)
    : m_data(data), m_sql(std::move(sql)), m_readOnly(true)
{}

PreparedStatement::~PreparedStatement()
{
    if (m_prepared) m_data.givePrepared(m_sql, std::move(m_query), false);
}

Result<void> PreparedStatement::prepare()
{
    if (m_prepared) return {};
    if (m_readOnly)
        if (Result<void> query = Tdata::admitRead(m_sql); !query) return query.error();
    Result<QSqlQuery> taken = m_data.takePrepared(m_sql);
    if (!taken) return taken.error();
    m_query = std::move(taken).value();
    m_prepared = true;
    return {};
}

Result<QSqlQuery *> PreparedStatement::run(const QVariantList &values)
{
    if (Result<void> admitted = m_data.admit(); !admitted) return admitted.error();
    if (!m_prepared)
        if (Result<void> ready = prepare(); !ready) return ready.error();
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
