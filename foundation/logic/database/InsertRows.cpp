/*
 * Inserts many rows per statement. Each full batch reuses one prepared statement, and only the
 * final short batch gets one-off SQL.
 */
#include "foundation/logic/database/InsertRows.h"

#include "foundation/logic/database/PreparedStatement.h"
#include "foundation/logic/database/Tdata.h"

#include <algorithm>

namespace {
constexpr int kValuesPerStatement = 800; // far below either engine's limit of bound values

QString insertOf(const QString &table, const QStringList &columns, int rows)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    QStringList tuples;
    tuples.fill(QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')'), rows);
    return QStringLiteral("insert into %1(%2) values").arg(table, columns.join(QLatin1Char(','))) +
           tuples.join(QLatin1Char(','));
}
} // namespace

Result<void> insertRows(Tdata &data, const QString &table, const QStringList &columns, qsizetype count,
                        const std::function<void(qsizetype, QVariantList &)> &row)
{
    // Nothing is written, and success is returned, for no rows or no columns.
    if (count <= 0 || columns.isEmpty()) return {};
    // Example: 7 columns give 800/7 = 114 rows (798 values) per statement. With more than 800
    // columns, each statement still holds one row.
    const int perStatement = std::max(1, kValuesPerStatement / int(columns.size()));
    PreparedStatement full(data, insertOf(table, columns, perStatement));
    QVariantList values;
    values.reserve(qsizetype(perStatement) * columns.size());
    for (qsizetype at = 0; at < count; at += perStatement) {
        // With count 250 and 114 rows per statement, the batches hold 114, 114 and 22 rows. The
        // last one builds its own three-tuple SQL.
        const qsizetype n = std::min<qsizetype>(perStatement, count - at);
        values.clear();
        // The callback appends each row's values in column order, so the flat list matches the
        // placeholders.
        for (qsizetype i = at; i < at + n; ++i)
            row(i, values);
        Result<int> added =
            n == perStatement ? full.write(values) : data.write(insertOf(table, columns, int(n)), values);
        if (!added) return added.error();
    }
    return {};
}
