#pragma once

#include "foundation/logic/Result.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class Tdata;

// Writes `count` rows into `table`, many rows to a statement: one run per hundred rows or so instead of one per row,
// which on the server is one round trip. `row(i, values)` appends row i's values, one per column in the order of
// `columns`. Inside the caller's transaction; the table and its columns are the code's own names.
Result<void> insertRows(Tdata &data, const QString &table, const QStringList &columns, qsizetype count,
                        const std::function<void(qsizetype, QVariantList &)> &row);
