/*
 * Keeps one prepared statement for each distinct SQL text, made on the writable connection when
 * the cache was given one and on the read-only one otherwise. run, write and value each fetch the
 * statement through statement() and hand the work to it.
 */
#include "foundation/logic/database/StatementCache.h"

Result<PreparedStatement *> StatementCache::statement(const QString &sql)
{
    // operator[] adds an empty slot for a new text, which is removed again if preparing fails so
    // that a later call tries again. The returned pointer stays valid across rehashing because the
    // statement lives on the heap.
    std::shared_ptr<PreparedStatement> &statement = m_statements[sql];
    if (!statement) {
        auto made = m_writable ? std::make_shared<PreparedStatement>(*m_writable, sql)
                               : std::make_shared<PreparedStatement>(m_data, sql);
        if (Result<void> prepared = made->prepare(); !prepared) {
            m_statements.remove(sql);
            return prepared.error();
        }
        statement = std::move(made);
    }
    return statement.get();
}

Result<QSqlQuery *> StatementCache::run(const QString &sql, const QVariantList &values)
{
    Result<PreparedStatement *> prepared = statement(sql);
    if (!prepared) return prepared.error();
    return (*prepared)->run(values);
}

Result<int> StatementCache::write(const QString &sql, const QVariantList &values)
{
    Result<PreparedStatement *> prepared = statement(sql);
    if (!prepared) return prepared.error();
    return (*prepared)->write(values);
}

Result<QVariant> StatementCache::value(const QString &sql, const QVariantList &values)
{
    Result<PreparedStatement *> prepared = statement(sql);
    if (!prepared) return prepared.error();
    return (*prepared)->value(values);
}
