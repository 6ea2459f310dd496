#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class RowView;
class ServerRows;
class SqliteStatement;

// The rows of a query read whole, its statement already back with the connection: walked like a query, with
// next() before the first row. A value is made when it is read (a cell nobody reads is never turned into a QVariant
// or a QString): SQLite's rows are kept as they were stepped (numbers as numbers, texts as their UTF-8 bytes), the
// server's as its one result came.
class ReadRows {
  public:
    ReadRows() = default;

    bool next()
    {
        if (m_at + 1 >= m_size) {
            m_at = m_size;
            return false;
        }
        ++m_at;
        return true;
    }
    // A value of the current row.
    QVariant value(int column) const;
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
    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    int columns() const { return int(m_names.size()); }
    QString name(int column) const { return m_names.at(column); }

  private:
    friend class Tdata;
    // The server's rows as they came (none: no row, and no names).
    explicit ReadRows(ServerRows &&rows);
    // The statement's current row added; the names and the nulls' types come with the first.
    void append(const SqliteStatement &statement);
    // A row read through Qt's driver added, its values as the driver gives them.
    void append(const RowView &row);

    // A value of SQLite's own type; a null takes its column's type, anything else (Qt's driver) is kept whole.
    struct Cell {
        enum class Kind : quint8 { Null, Integer, Real, Text, Bytes, Variant };
        Kind kind = Kind::Null;
        qint32 size = 0; // of a text or bytes
        union {
            qint64 integer = 0;
            double real;
            qsizetype at; // of a text or bytes in m_bytes, of a value in m_variants
        };
    };

    QStringList m_names;
    int m_size = 0;
    int m_at = -1;
    QList<Cell> m_cells; // row after row
    QByteArray m_bytes;
    QList<QVariant> m_nulls; // a column's null
    QList<QVariant> m_variants;
    std::shared_ptr<const ServerRows> m_server;
};
