#pragma once

#include <QString>
#include <QVariantList>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

// The hand-written side of a measurement: bound values and a read of every cell, on the bare sqlite3 handle.

// Texts bound as text, whole numbers as integers, every other value as a real.
inline void bareBind(sqlite3_stmt *stmt, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        if (v.typeId() == QMetaType::QString) {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::Int) {
            sqlite3_bind_int(stmt, i + 1, v.toInt());
        } else {
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
        }
    }
}

// Runs `sql` and reads every column of at most `limit` rows as text; returns the rows read. A statement that
// does not prepare stops the program.
inline int bareQuery(sqlite3 *db, const QString &sql, const QVariantList &values = {}, int limit = 1 << 30)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    bareBind(stmt, values);
    int rows = 0;
    while (rows < limit && sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}
