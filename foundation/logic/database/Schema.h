#pragma once

#include "foundation/logic/Result.h"

#include <QStringList>

#include <functional>

class SqlDialect;
class Tdata;

namespace schema {
// The version a database carries (SQLite: PRAGMA user_version) once it holds every fixed table.
int currentVersion();
// Splits a script into statements: each ends with ";" at a line end; "--" lines are comments.
QStringList splitScript(const QString &script);
// The statements of the schema file, in order.
QStringList statements();
// Names of the fixed tables and views (never usable as a location's stock table).
QStringList fixedTableNames();
// Names of the fixed tables a version after the first added: a location of a set made before one of them may carry its
// name, its stock table then moved aside by the upgrade (stockTableName).
QStringList laterTableNames();
// The fixed tables every database stamped with `version` holds: a set of that version lacking one is damaged (its
// opening makes only the tables of later versions). None for a version this program does not know.
QStringList tablesOfVersion(int version);
// Runs one catalogue statement on a database the caller reads without a Tdata and gives its rows, each value as text.
using CatalogueRows = std::function<Result<QList<QStringList>>(const QString &sql)>;
// The catalogue statements of an open set's connection, each value as text.
CatalogueRows catalogueRowsOf(const Tdata &data);
// The first fixed table, or column of one, that a set stamped with `version` held and the database read through
// `rows` (on `dialect`'s engine) lacks, named in words, or an empty text: its opening would make it anew, empty, so
// a backup lacking it lost its rows. Nothing is asked for a version this program does not know. What the set holds
// beyond its fixed tables is compared once it is brought up to date (SchemaStructure.h).
Result<QString> missingTableOfVersion(int version, const SqlDialect &dialect, const CatalogueRows &rows);

// The version stamped in the database; 0 when it carries none (not a database of ours).
Result<int> storedVersion(const Tdata &data);
// Every fixed table, index and view and the version stamp, in one transaction (a new database).
Result<void> create(Tdata &data);
// Brings an older database up to date in one transaction: creates missing tables, columns, indexes and views,
// then runs the upgrade steps of the versions it passes (each named in Schema.cpp). No data is dropped.
// A database of a newer version is refused (newerVersionMessage()) and left untouched.
Result<void> upgrade(Tdata &data);
// "此账套由较新版本的程序建立，本程序不能打开它!请使用新版本的程序。"
QString newerVersionMessage();

// A column beside a name holding the name's GBK bytes (gbk::sortKey), so that an ordinary index serves the GBK
// order and no index names a custom collation (a set stays readable by the stock sqlite3 tool).
struct SortKey {
    QString table, column, key;
};
const QList<SortKey> &sortKeys();
// Writes the key of every row that has none: a row added or renamed by any tool since (SQLite's trigger empties
// a key whose name changed). A server keeps its keys itself: nothing to do there.
Result<void> refreshSortKeys(Tdata &data);
} // namespace schema
