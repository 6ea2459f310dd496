#include "foundation/logic/database/PreparedStatement.h"

#include "foundation/logic/database/ServerStatement.h"
#include "foundation/logic/database/SqliteStatement.h"
#include "foundation/logic/database/Tdata.h"

PreparedStatement::PreparedStatement(Tdata &data, QString sql) : m_data(data), m_sql(std::move(sql)) {}

PreparedStatement::PreparedStatement(const Tdata &data, QString sql)
    : m_data(data), m_sql(std::move(sql)), m_readOnly(true)
{}

PreparedStatement::~PreparedStatement()
{
    if (m_stepped) m_data.giveStepped(m_sql, std::move(m_stepped));
    if (m_prepared) m_data.givePrepared(m_sql, std::move(m_query), false);
}

Result<void> PreparedStatement::prepare()
{
    // nothing is sent to run yet: on a connection lost since the last action it is prepared again once on a new one
    return m_data.readAgainWhenLost([this] { return prepareOnce(); });
}

Result<void> PreparedStatement::prepareOnce()
{
    // a connection found lost is made again (prepare) before anything is sent on it
    if (Result<void> usable = m_data.admitOnConnection(); !usable) return usable;
    if (m_connection != m_data.connectionNumber()) {
        // prepared on a connection that has gone (connected again since): nothing of it is used or given back
        m_stepped.reset();
        m_query = QSqlQuery();
        m_prepared = m_server = false;
        m_connection = m_data.connectionNumber();
    }
    if (m_prepared || m_stepped || m_server) return {};
    if (m_readOnly) {
        if (Result<void> query = Tdata::admitRead(m_sql); !query) return query.error();
    } else if (writesOnly(m_sql)) {
        Result<std::shared_ptr<SqliteStatement>> stepped = m_data.takeStepped(m_sql);
        if (!stepped) return stepped.error();
        m_stepped = std::move(stepped).value();
        if (m_stepped) return {};
        Result<std::shared_ptr<ServerStatement>> server = m_data.serverStatement(m_sql, m_sql.contains(u'?'));
        if (!server) return server.error();
        m_server = *server != nullptr;
        if (m_server) return {};
    }
    return prepareQuery();
}

Result<void> PreparedStatement::prepareQuery()
{
    if (m_prepared) return {};
    Result<QSqlQuery> taken = m_data.takePrepared(m_sql);
    if (!taken) return taken.error();
    m_query = std::move(taken).value();
    m_prepared = true;
    return {};
}

Result<QSqlQuery *> PreparedStatement::run(const QVariantList &values)
{
    if (Result<void> admitted = m_data.admitInScope(); !admitted) return admitted.error();
    if (Result<void> ready = prepare(); !ready) return ready.error();
    // a query on a connection lost since the last action runs again once on a new one (a change is not sent twice)
    if (!isQuery(m_sql)) return runOnce(values);
    return m_data.readAgainWhenLost([&] { return runOnce(values); });
}

Result<QSqlQuery *> PreparedStatement::runOnce(const QVariantList &values)
{
    if (Result<void> ready = prepareOnce(); !ready) return ready.error();
    // a statement stepped directly has no query to hand back: Qt's driver prepares its own
    if (Result<void> ready = prepareQuery(); !ready) return ready.error();
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, bindable(values.at(i)));
    if (Result<void> done = execChecked(m_query); !done) return m_data.noteFailure(done.error());
    return &m_query;
}

Result<int> PreparedStatement::write(const QVariantList &values)
{
    if (Result<void> admitted = m_data.admitInScope(); !admitted) return admitted.error();
    if (Result<void> ready = prepare(); !ready) return ready.error();
    if (m_stepped) {
        Result<int> changed = m_stepped->write(values);
        if (!changed) m_data.noteFailure(changed.error());
        return changed;
    }
    if (m_server) {
        Result<std::optional<ServerRows>> served = m_data.runOnServer(m_sql, values);
        if (!served) return served.error();
        if (*served) return (*served)->changed();
        // a query of Qt's driver is still on its rows: the driver runs this one too
    }
    Result<QSqlQuery *> ran = run(values);
    if (!ran) return ran.error();
    const int changed = (*ran)->numRowsAffected();
    (*ran)->finish();
    return changed;
}

Result<QVariant> PreparedStatement::value(const QVariantList &values)
{
    if (Tdata::admitRead(m_sql)) return m_data.scalar(m_sql, values);
    Result<QSqlQuery *> q = run(values);
    if (!q) return q.error();
    QVariant v = (*q)->next() ? (*q)->value(0) : QVariant();
    (*q)->finish();
    return v;
}
