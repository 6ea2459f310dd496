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
// The longest table or index name PostgreSQL keeps, in UTF-8 bytes: it cuts a longer one short without a word. SQLite
// keeps any length; the names the program makes keep to this on both engines, so a set is named alike on either.
constexpr int kLongestIdentifierBytes = 63;
// The beginning of `name` of at most `bytes` UTF-8 bytes, cut between characters: with kLongestIdentifierBytes, the
// name the server keeps of it.
QString clippedIdentifier(const QString &name, qsizetype bytes = kLongestIdentifierBytes);
// Whether a text can name a location's stock table, as every version allowed it: not empty, at most 50 GBK bytes, no
// control characters, quotes or brackets, no "sqlite_" prefix and not the name of a fixed table or view (but one a
// later version added: its location's stock table has another name, stockTableName). What a set's readers ask of its
// locations' names.
Result<void> validateStockTableName(const QString &name);
// Whether a new location may take the name: validateStockTableName, no fixed table's or view's name, and its table and
// its index named whole
// ("<name>[编码]") within kLongestIdentifierBytes. Earlier versions allowed longer names (up to 50 GBK bytes); their
// index has a shorter name (stockTableIndexName), their table keeps the location's name.
Result<void> validateNewStockTableName(const QString &name);
