#include "foundation/logic/database/TransactionScope.h"

#include "foundation/logic/database/Tdata.h"

#include <QSqlError>

#include <atomic>

namespace {
const QString &busyMessage()
{
    static const QString text = QStringLiteral("数据库正忙，请稍后再试!");
    return text;
}

bool execRaw(const Tdata &data, const QString &sql, std::optional<AppError> *error = nullptr)
{
    QSqlQuery q(data.database());
    if (q.exec(sql)) return true;
    if (error) *error = statementError(sql, q.lastError());
    return false;
}
} // namespace

TransactionScope::TransactionScope(Tdata &data) : m_data(data)
{
    static std::atomic<int> counter{0};
    if (data.m_refusal) {
        m_beginError = data.m_refusal; // an outer scope never began; this one cannot either
        return;
    }
    if (data.m_transactionDepth > 0) m_savepoint = QStringLiteral("sp%1").arg(++counter);
    const QString begin =
        m_savepoint.isEmpty() ? data.dialect().beginTransaction() : QStringLiteral("SAVEPOINT ") + m_savepoint;
    m_started = execRaw(data, begin, &m_beginError);
    // a server connection lost since the last action: connected again once, the action goes on
    if (!m_started && m_savepoint.isEmpty() && data.reconnect(m_beginError ? &*m_beginError : nullptr))
        m_started = execRaw(data, begin, &m_beginError);
    if (m_started) {
        ++data.m_transactionDepth;
    } else {
        if (!m_beginError) m_beginError = makeError(busyMessage(), {}, ErrorKind::Busy);
        // a lost connection is named as such; anything else is another program's lock
        if (m_beginError->kind != ErrorKind::Disconnected)
            m_beginError = makeError(busyMessage(), m_beginError->detail, ErrorKind::Busy);
        data.m_refusal = m_beginError;
        m_ownsRefusal = true;
    }
}

TransactionScope::~TransactionScope()
{
    if (!m_started) {
        if (m_ownsRefusal) m_data.m_refusal.reset();
        return;
    }
    if (m_done) return;
    if (m_savepoint.isEmpty()) {
        execRaw(m_data, QStringLiteral("ROLLBACK"));
        m_data.m_failedDepth = 0;
    } else {
        execRaw(m_data, QStringLiteral("ROLLBACK TO ") + m_savepoint);
        execRaw(m_data, QStringLiteral("RELEASE ") + m_savepoint);
        if (m_data.m_failedDepth >= m_data.m_transactionDepth) m_data.m_failedDepth = 0;
    }
    --m_data.m_transactionDepth;
}

Result<void> TransactionScope::commit()
{
    if (!m_started) return *m_beginError;
    if (m_done) return {};
    const QString failed = QStringLiteral("保存失败，数据未写入!");
    // PostgreSQL ends a transaction in which a statement failed with a rollback, even when asked to commit.
    if (m_savepoint.isEmpty() && m_data.dialect().isServer() && m_data.m_failedDepth != 0) {
        execRaw(m_data, QStringLiteral("ROLLBACK"));
        m_data.m_failedDepth = 0;
        --m_data.m_transactionDepth;
        m_done = true;
        return makeError(failed, QStringLiteral("a statement of the transaction failed"));
    }
    std::optional<AppError> error;
    const bool ok = execRaw(
        m_data, m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_savepoint, &error);
    if (!ok) {
        // A failed COMMIT leaves nothing of the transaction; a failed RELEASE is undone by the destructor.
        if (m_savepoint.isEmpty()) {
            execRaw(m_data, QStringLiteral("ROLLBACK"));
            m_data.m_failedDepth = 0;
            --m_data.m_transactionDepth;
            m_done = true;
        }
        if (error->kind == ErrorKind::Disconnected) return *error;
        return makeError(failed, error->detail);
    }
    --m_data.m_transactionDepth;
    m_done = true;
    return {};
}
