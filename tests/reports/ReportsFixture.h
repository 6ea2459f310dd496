#pragma once

#include "tests/support/ReportRun.h"
#include "tests/support/TestDatabase.h"

#include <QMap>

#include <gtest/gtest.h>

// Inserts one row: column names from the map's keys (fixed test literals), values bound.
inline void insertRow(TestDatabase &db, const QString &table, const QVariantMap &row)
{
    QStringList marks;
    for (int i = 0; i < row.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("insert into %1(%2) values(%3)")
                .arg(table, row.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            row.values());
}

// The rows as text, one line per row, the named columns joined by "|".
inline QStringList rowTexts(const reports::ReportRows &rows, const QStringList &fields)
{
    QStringList out;
    for (qint64 r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (const QString &f : fields) {
            const QVariant v = rows.value(r, rows.columnOf(f));
            cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}
