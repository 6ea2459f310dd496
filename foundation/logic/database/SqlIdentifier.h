#pragma once

#include "foundation/logic/Result.h"

#include <QString>
#include <QStringList>

class Tdata;

// The one way a table or column name that comes from data reaches SQL: checked, then quoted.
QString quoteIdentifier(const QString &name);
// A table that exists in the database (fixed or a location's stock table), quoted.
Result<QString> checkedTableName(const Tdata &data, const QString &name);
// An ORDER BY term that orders text as GBK bytes compare (roughly pinyin), numbers by value, empty values first.
QString gbkOrderTerm(const QString &quotedExpression);
// A column from a fixed list, quoted.
Result<QString> checkedColumnName(const QString &name, const QStringList &allowed);
// The longest table or index name PostgreSQL keeps, in UTF-8 bytes.
constexpr int kLongestIdentifierBytes = 63;
// Whether a text can name a location's stock table: not empty, at most 50 GBK bytes, the table's index name
// within kLongestIdentifierBytes, no control characters or quotes, no "sqlite_" prefix and not the name of a
// fixed table or view.
Result<void> validateStockTableName(const QString &name);
