#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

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
    // A number value (integer, real, numeric) read straight from the server's text, for a caller that keeps doubles
    // (none on SQLite, for a null, another type or a query of the driver).
    std::optional<double> serverNumber(int column) const;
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

// The rows of a query read whole, its statement already back with the connection: walked like a query, with
// next() before the first row.
class ReadRows {
  public:
    ReadRows() = default;
    ReadRows(QStringList names, QList<QVariant> values) : m_names(std::move(names)), m_values(std::move(values)) {}

    bool next()
    {
        if (m_at + 1 >= size()) {
            m_at = size();
            return false;
        }
        ++m_at;
        return true;
    }
    // A value of the current row.
    QVariant value(int column) const { return m_values.at(m_at * m_names.size() + column); }
    // By the column's name in the select list, any case; an invalid value when there is no such column.
    QVariant value(const QString &column) const
    {
        const int c = indexOf(column);
        return c < 0 ? QVariant() : value(c);
    }
    int indexOf(const QString &column) const
    {
        for (int c = 0; c < m_names.size(); ++c)
            if (m_names.at(c).compare(column, Qt::CaseInsensitive) == 0) return c;
        return -1;
    }
    int size() const { return m_names.isEmpty() ? 0 : int(m_values.size() / m_names.size()); }
    bool isEmpty() const { return m_values.isEmpty(); }
    int columns() const { return int(m_names.size()); }
    QString name(int column) const { return m_names.at(column); }

  private:
    QStringList m_names;
    QList<QVariant> m_values; // row after row
    int m_at = -1;
};
