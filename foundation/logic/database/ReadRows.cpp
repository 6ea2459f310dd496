/*
 * Holds a query's rows in memory from one of three sources, read back through value() at the
 * current row. Server rows are kept whole and shared. SQLite rows are stored as typed cells, with
 * text and blobs packed into one byte buffer. Rows from a RowView are stored as variants. Cells
 * sit row after row, one per column.
 */
#include "foundation/logic/database/ReadRows.h"

#include "foundation/logic/database/RowView.h"
#include "foundation/logic/database/ServerStatement.h"
#include "foundation/logic/database/SqliteStatement.h"
#include "foundation/logic/text/Utf8Text.h"

#include <sqlite3.h>

ReadRows::ReadRows(ServerRows &&rows)
{
    // An empty result leaves no server rows and no names.
    if (rows.size() == 0) return;
    m_size = rows.size();
    m_names = rows.names();
    m_server = std::make_shared<const ServerRows>(std::move(rows));
}

void ReadRows::append(const SqliteStatement &statement)
{
    // The first row fixes the column names and each column's null value, which value() returns for
    // a NULL cell.
    if (m_size == 0) {
        m_names = statement.names();
        m_nulls.reserve(m_names.size());
        for (int c = 0; c < m_names.size(); ++c)
            m_nulls << statement.null(c);
    }
    sqlite3_stmt *const handle = statement.handle();
    for (int c = 0; c < m_names.size(); ++c) {
        Cell cell;
        switch (const int type = sqlite3_column_type(handle, c)) {
        case SQLITE_INTEGER:
            cell.kind = Cell::Kind::Integer;
            cell.integer = sqlite3_column_int64(handle, c);
            break;
        case SQLITE_FLOAT:
            cell.kind = Cell::Kind::Real;
            cell.real = sqlite3_column_double(handle, c);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const char *bytes = type == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_column_text(handle, c))
                                                    : static_cast<const char *>(sqlite3_column_blob(handle, c));
            cell.kind = type == SQLITE_TEXT ? Cell::Kind::Text : Cell::Kind::Bytes;
            cell.size = sqlite3_column_bytes(handle, c);
            // The cell records the offset and length of its bytes in the shared buffer instead of
            // owning a copy.
            cell.at = m_bytes.size();
            m_bytes.append(bytes, cell.size);
            break;
        }
        // A NULL leaves the cell as default-constructed.
        default:
            break;
        }
        m_cells << cell;
    }
    ++m_size;
}

void ReadRows::append(const RowView &row)
{
    if (m_size == 0) m_names = row.names();
    for (int c = 0; c < m_names.size(); ++c) {
        Cell cell;
        cell.kind = Cell::Kind::Variant;
        cell.at = m_variants.size();
        m_variants << row.value(c);
        m_cells << cell;
    }
    ++m_size;
}

QVariant ReadRows::value(int column) const
{
    if (m_server) return m_server->value(m_at, column);
    // Cells are row-major. For example, row 2 of a 3-column result at column 1 is cell 2*3+1 = 7.
    const Cell &cell = m_cells.at(qsizetype(m_at) * m_names.size() + column);
    switch (cell.kind) {
    case Cell::Kind::Integer:
        return QVariant(qlonglong(cell.integer));
    case Cell::Kind::Real:
        return QVariant(cell.real);
    case Cell::Kind::Text:
        return utf8::decode(m_bytes.constData() + cell.at, cell.size);
    case Cell::Kind::Bytes: // an empty blob is null, as the driver gives it
        return cell.size ? QByteArray(m_bytes.constData() + cell.at, cell.size) : QByteArray();
    case Cell::Kind::Variant:
        return m_variants.at(cell.at);
    case Cell::Kind::Null:
        break;
    }
    // This is reached only for a NULL cell, and gives the null value captured for that column.
    return m_nulls.at(column);
}
