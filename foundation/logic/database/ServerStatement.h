#pragma once

#include "foundation/logic/Result.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

// The rows of one run on the server read whole (one result of libpq), each value made from its text as Qt's
// driver makes it: int2/int4 as int, int8 as qlonglong (qulonglong when not negative, as the driver reads it),
// numeric and floats as double, bool, date, time, timestamps, bytea as QByteArray, anything else as QString; a NULL
// as the null of its column's type.
class ServerRows {
  public:
    ServerRows() = default;
    explicit ServerRows(PGresult *result);
    ServerRows(ServerRows &&other) noexcept;
    ServerRows &operator=(ServerRows &&other) noexcept;
    ServerRows(const ServerRows &) = delete;
    ServerRows &operator=(const ServerRows &) = delete;
    ~ServerRows();

    int size() const { return m_size; }
    // The rows a statement that changes rows changed.
    int changed() const;
    int columns() const { return int(m_kinds.size()); }
    QVariant value(int row, int column) const;
    // value(row, column).toString() and value(row, column).toDouble(), a text made straight from the server's bytes.
    QString string(int row, int column) const;
    double real(int row, int column) const;
    // The columns' names as the select list gives them.
    QStringList names() const;
    // The columns as Qt's driver describes them for a query read forward only: names, types, lengths, precisions.
    QSqlRecord record() const;

    enum class Kind : quint8 { Bool, Int, LongLong, Double, Date, Time, DateTime, Bytes, Text };
    Kind kind(int column) const { return m_kinds.at(column); }
    bool isNull(int row, int column) const;
    // A value's text as the server sent it (UTF-8), valid while the rows are.
    QByteArrayView text(int row, int column) const;
    // text(row, column), none for a null: the value looked up once where isNull() and text() look twice.
    std::optional<QByteArrayView> textOrNull(int row, int column) const;
    // value(row, column).toDouble() for a number column's value read in full from its digits; none for a null,
    // another type or a value without digits.
    std::optional<double> number(int row, int column) const;

  private:
    PGresult *m_result = nullptr;
    int m_size = 0;
    QList<Kind> m_kinds;
};

// A query prepared on a PostgreSQL connection under a name of ours (past Qt's driver, which reads a query one row
// at a time and prepares it again for each of its queries): run with values bound as text, its rows taken in one
// result. The statement is the connection's until DEALLOCATE or the connection's end.
class ServerStatement {
  public:
    ServerStatement(PGconn *connection, QByteArray name, QString text);

    // The text as the server reads it: `?` outside quotes becomes $1, $2 … when the statement has values.
    static QString numbered(const QString &sql);
    Result<void> prepare();
    // A failure's SQLSTATE goes to `state` when given.
    Result<ServerRows> run(const QVariantList &values, QByteArray *state = nullptr) const;
    // Runs the text once without preparing it under the name: parsed and planned for these values in one round trip.
    Result<ServerRows> runOnce(const QVariantList &values) const;

    const QByteArray &name() const { return m_name; }
    PGconn *connection() const { return m_connection; }

  private:
    AppError failure(PGresult *result, const char *what) const;
    Result<ServerRows> execute(const QVariantList &values, bool once, QByteArray *state) const;

    PGconn *m_connection;
    QByteArray m_name;
    QString m_text;
};

// libpq's handle of a PostgreSQL connection, or null on another engine.
PGconn *serverHandle(const QSqlDatabase &db);
PGconn *serverHandle(const QSqlDriver *driver);
// Whether the connection is free for a statement of ours: no statement of Qt's driver still going, such as a query
// still on its rows (a statement whose end Qt's driver has not taken yet is over once its end has come in).
bool serverIdle(PGconn *connection);
// Whether libpq found the connection broken (the server ended it, the network went away).
bool serverConnectionLost(PGconn *connection);
// Whether a transaction is open on the connection.
bool serverInTransaction(PGconn *connection);
// Lets go of statements prepared on the connection; for a connection free outside a transaction (failures ignored).
void deallocate(PGconn *connection, const QList<QByteArray> &names);
