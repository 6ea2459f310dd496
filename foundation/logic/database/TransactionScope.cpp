#include "foundation/logic/database/TransactionScope.h"

#include "foundation/logic/database/Tdata.h"

#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <atomic>

namespace {
bool insideTransaction(const Tdata &data)
{
    const QVariant handle = data.database().driver()->handle();
    if (!handle.isValid()) return false;
    auto *sqlite = *static_cast<sqlite3 *const *>(handle.data());
    return sqlite && sqlite3_get_autocommit(sqlite) == 0;
}

bool execRaw(const Tdata &data, const QString &sql, QString *error = nullptr)
{
    QSqlQuery q(data.database());
    if (q.exec(sql)) return true;
    if (error) *error = q.lastError().text();
    return false;
}
} // namespace

TransactionScope::TransactionScope(const Tdata &data) : m_data(data)
{
    static std::atomic<int> counter{0};
    if (insideTransaction(data)) m_savepoint = QStringLiteral("sp%1").arg(++counter);
    m_started = execRaw(
        data, m_savepoint.isEmpty() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + m_savepoint,
        &m_beginError);
}

TransactionScope::~TransactionScope()
{
    if (!m_started || m_done) return;
    if (m_savepoint.isEmpty()) {
        execRaw(m_data, QStringLiteral("ROLLBACK"));
    } else {
        execRaw(m_data, QStringLiteral("ROLLBACK TO ") + m_savepoint);
        execRaw(m_data, QStringLiteral("RELEASE ") + m_savepoint);
    }
}

Result<void> TransactionScope::commit()
{
    if (!m_started) return makeError(QStringLiteral("数据库正忙，请稍后再试!"), m_beginError, ErrorKind::Busy);
    QString error;
    const bool ok = execRaw(
        m_data, m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_savepoint, &error);
    if (!ok) return makeError(QStringLiteral("保存失败，数据未写入!"), error);
    m_done = true;
    return {};
}
