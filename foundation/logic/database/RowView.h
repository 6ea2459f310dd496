#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QSqlQuery;
class ServerRows;
class SqliteStatement;

// The current row of a query walked as it is read (Tdata::each, Tdata::rows): valid only while its call runs.
class RowView {
  public:
    explicit RowView(const SqliteStatement &statement) : m_statement(&statement) {}
    explicit RowView(const QSqlQuery &query) : m_query(&query) {}
    RowView(const ServerRows &rows, int row) : m_rows(&rows), m_row(row) {}
    QVariant value(int column) const;
    // A text value's UTF-8 as the server sent it, valid while the call runs: for a caller that keeps bytes (none
    // on SQLite, for a null, another type or a query of the driver).
    std::optional<QByteArrayView> serverText(int column) const;
    // A text value's UTF-8 as the engine holds it (SQLite's or the server's), valid while the call runs: none for a
    // null, another type or a query of the driver.
    std::optional<QByteArrayView> utf8(int column) const;
    // A number value as a double (SQLite's integer or real; the server's integer, real or numeric read straight from
    // its text), for a caller that keeps doubles: none for a null, another type or a query of the driver.
    std::optional<double> number(int column) const;
    // value(column).toString() and value(column).toDouble(), read straight from the engine's own values (no
    // QVariant between): for the small reads that make a value of each row.
    QString text(int column) const;
    double real(int column) const;
    int columns() const;
    // The columns' names as the select list gives them.
    QStringList names() const;

  private:
    const SqliteStatement *m_statement = nullptr;
    const QSqlQuery *m_query = nullptr;
    const ServerRows *m_rows = nullptr;
    int m_row = 0;
};
