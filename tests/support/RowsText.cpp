/*
 * Turns a statement's result into one string, so that a test can compare rows from either engine
 * with a single expected text.
 */
#include "tests/support/RowsText.h"

#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

QString rowsText(TestDatabase &db, const QString &sql, QChar cells, QChar rows)
{
    Result<QSqlQuery> q = db.data().run(sql);
    EXPECT_TRUE(q.ok()) << sql.toStdString();
    if (!q) return {};
    QSqlQuery query = std::move(q).value();
    QStringList out;
    while (query.next()) {
        QStringList row;
        for (int c = 0; c < query.record().count(); ++c) {
            const QVariant v = query.value(c);
            const int type = v.metaType().id();
            const bool number = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
            row << (number ? QString::number(v.toDouble(), 'g', 15) : v.toString());
        }
        out << row.join(cells);
    }
    return out.join(rows);
}
