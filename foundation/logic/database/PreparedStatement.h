#pragma once

#include "foundation/logic/Result.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>

class SqliteStatement;
class Tdata;

// A statement prepared once and run many times (for every row of an import, every product created): values
// bound by position, every failure an AppError. Runs inside the caller's transaction, written once for
// both engines like every statement. The prepared statement is the connection's: taken from what an earlier
// PreparedStatement of the same text left, and left for the next one when this one goes. A statement kept past
// a lost connection is prepared again on the new one.
class PreparedStatement {
  public:
    // Any statement, on a connection the caller may write through.
    PreparedStatement(Tdata &data, QString sql);
    // A query only: any other statement fails when it runs.
    PreparedStatement(const Tdata &data, QString sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;
    // Fails with the driver's reason when the statement cannot be prepared. Outside a transaction, on a connection
    // found lost, it connects again once and prepares on the new connection.
    Result<void> prepare();
    Result<QSqlQuery *> run(const QVariantList &values);
    // Runs a statement that changes rows: how many it changed (on SQLite stepped directly, past Qt's driver).
    Result<int> write(const QVariantList &values);
    // The first column of the first row, or an invalid value when there is no row (a query is read as
    // Tdata::scalar reads it).
    Result<QVariant> value(const QVariantList &values);

  private:
    // prepare() on the connection open now.
    Result<void> prepareOnce();
    // The query of Qt's driver, for a run whose rows the caller reads.
    Result<void> prepareQuery();
    Result<QSqlQuery *> runOnce(const QVariantList &values);

    const Tdata &m_data;
    QSqlQuery m_query;
    std::shared_ptr<SqliteStatement> m_stepped; // a statement that only writes, on SQLite
    bool m_server = false; // a statement that only writes, kept prepared on the server by the connection's pool
    QString m_sql;
    bool m_prepared = false;
    bool m_readOnly = false;
    quint64 m_connection = 0; // the connection it was prepared on (Tdata::connectionNumber)
};
