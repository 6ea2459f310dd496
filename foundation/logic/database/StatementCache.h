#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/PreparedStatement.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <memory>

class Tdata;

// The statements of one piece of work that runs the same texts for many rows (the lines of a document):
// each distinct text is prepared on its first run and reused afterwards. Runs inside the caller's
// transaction; keep it no longer than that piece of work.
class StatementCache {
  public:
    // Any statement, on a connection the caller may write through.
    explicit StatementCache(Tdata &data) : m_data(data), m_writable(&data) {}
    // Queries only: any other statement fails.
    explicit StatementCache(const Tdata &data) : m_data(data) {}

    // Runs `sql` with `values`; the query stays valid until the next run of the same text.
    Result<QSqlQuery *> run(const QString &sql, const QVariantList &values);
    // Runs a statement that changes rows: how many it changed.
    Result<int> write(const QString &sql, const QVariantList &values);
    // The first column of the first row, or an invalid value when there is no row.
    Result<QVariant> value(const QString &sql, const QVariantList &values);

  private:
    Result<PreparedStatement *> statement(const QString &sql);

    const Tdata &m_data;
    QHash<QString, std::shared_ptr<PreparedStatement>> m_statements;
    Tdata *m_writable = nullptr; // null: queries only
};
