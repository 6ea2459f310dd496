/*
 * Answers each read of the current row from the source the view was made on: a SQLite statement
 * first, then a server row set at m_row, else Qt's query. Each constructor sets just one of these
 * pointers, so exactly one branch serves every call. The byte and number reads give none through
 * Qt's driver.
 */
#include "foundation/logic/database/RowView.h"

#include "foundation/logic/database/ServerStatement.h"
#include "foundation/logic/database/SqliteStatement.h"

#include <QSqlQuery>
#include <QSqlRecord>

QVariant RowView::value(int column) const
{
    if (m_statement) return m_statement->value(column);
    if (m_rows) return m_rows->value(m_row, column);
    return m_query->value(column);
}

std::optional<QByteArrayView> RowView::serverText(int column) const
{
    // None unless a server row set is held, the cell is not null and its column's kind is Text; a
    // SQLite statement also gets none here.
    if (!m_rows || m_rows->isNull(m_row, column) || m_rows->kind(column) != ServerRows::Kind::Text) return {};
    return m_rows->text(m_row, column);
}

std::optional<QByteArrayView> RowView::utf8(int column) const
{
    if (m_statement) return m_statement->utf8(column);
    // Without a statement this falls to serverText, which gives none for Qt's query.
    return serverText(column);
}

std::optional<double> RowView::number(int column) const
{
    if (m_statement) return m_statement->number(column);
    if (!m_rows) return {};
    return m_rows->number(m_row, column);
}

QString RowView::text(int column) const
{
    if (m_statement) return m_statement->text(column);
    if (m_rows) return m_rows->string(m_row, column);
    return m_query->value(column).toString();
}

double RowView::real(int column) const
{
    if (m_statement) return m_statement->real(column);
    if (m_rows) return m_rows->real(m_row, column);
    return m_query->value(column).toDouble();
}

int RowView::columns() const
{
    if (m_statement) return m_statement->columns();
    if (m_rows) return m_rows->columns();
    return m_query->record().count();
}

QStringList RowView::names() const
{
    if (m_statement) return m_statement->names();
    if (m_rows) return m_rows->names();
    // Qt's query gives names through its record, one per field, in column order.
    QStringList names;
    const QSqlRecord record = m_query->record();
    for (int c = 0; c < record.count(); ++c)
        names << record.fieldName(c);
    return names;
}
