#pragma once

#include "foundation/logic/Result.h"

#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A statement stepped on SQLite's own handle of a connection, past Qt's driver (which sets up the column
// descriptions again at every run): for the reads that run often. Values come as Qt's driver gives them: an
// integer as qlonglong, a real as double, text as QString, a blob as QByteArray, a NULL as the null of its
// declared column type (text when it has none).
class SqliteStatement {
  public:
    SqliteStatement() = default;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    ~SqliteStatement();

    Result<void> prepare(sqlite3 *db, const QString &sql);
    // Binds by position, after a reset; a null QString binds as NULL like everywhere else.
    Result<void> bind(const QVariantList &values);
    // True on a row, false once every row is read.
    Result<bool> step();
    // Binds, runs a statement that changes rows to its end and resets it: how many rows it changed.
    Result<int> write(const QVariantList &values);
    // Lets go of the rows (the database's snapshot with them); the statement stays prepared.
    void reset();
    void finalize();

    int columns() const { return m_columns; }
    QVariant value(int column) const;
    // value(column).toString() and value(column).toDouble(), made straight from SQLite's own text and numbers.
    QString text(int column) const;
    double real(int column) const;
    // A text value's UTF-8 as SQLite holds it, valid until the next step (none for another type or a NULL).
    std::optional<QByteArrayView> utf8(int column) const;
    // An integer or real value as a double (none for a text, a blob or a NULL).
    std::optional<double> number(int column) const;
    // The column's name as the select list gives it, without a table's prefix.
    QString name(int column) const { return m_names.at(column); }
    const QStringList &names() const { return m_names; }
    // The null of the column's declared type.
    const QVariant &null(int column) const { return m_nulls.at(column); }
    sqlite3_stmt *handle() const { return m_statement; }
    sqlite3 *database() const { return m_db; }
    // The last failure in words, Busy when a lock did not come in time.
    AppError failure() const;

  private:
    void describeColumns();
    int bindText(int index, QStringView text);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QString m_text;
    int m_columns = 0;
    QList<QVariant> m_nulls;
    QStringList m_names; // made once, at preparing
    // the texts and blobs bound, one a value, alive until it is bound again (a text's room is used again)
    std::vector<QByteArray> m_bytes;
};

// SQLite's handle of a connection, or null on another engine (or once the connection is closed).
sqlite3 *sqliteHandle(const QSqlDatabase &db);
sqlite3 *sqliteHandle(const QSqlDriver *driver);
