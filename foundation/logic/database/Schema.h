#pragma once

#include "foundation/logic/Result.h"

#include <QMap>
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
// beyond its fixed tables is compared once it is brought up to date (structureDifferences).
Result<QString> missingTableOfVersion(int version, const SqlDialect &dialect, const CatalogueRows &rows);

// One fact of a database's structure: a canonical text of what the object is (however the statement that made it
// was written), the table it belongs to, and whether a database may hold it beyond what the program makes (a table
// of its own, an index that serves reads only). What belongs to a table or view of its own may be extra too, but a
// trigger or a rule, which may write into the set's tables.
struct StructureFact {
    // "数据表 商品 的列 编码", "索引 ux_商品_编码", "触发器 商品_trigram_增", "函数 gbk_key(text)", "数据表 商品 的规则
    // r"
    QString words;
    QString text;
    QString table;
    bool mayBeExtra = false;
};
// A database's structure as its engine's own catalogue gives it: every table with its columns (type, not-null,
// default, key, collation, checks, what a conflicting write does instead, how its identity counts) and constraints, its
// options (SQLite: strict, without rowid; a server: unlogged, row-level security, inheritance), every view with its
// definition and columns, every index (its table, what it covers, uniqueness, condition), every trigger and whether it
// fires and, on a server, every rule and row-level policy, and every function outside an extension with its body.
struct Structure {
    QMap<QString, StructureFact> facts; // by the words, folded to lower case
    bool trigramExtension = false;      // a server database with pg_trgm
};
// Reads the structure of the database read through `rows` on `dialect`'s engine: a few catalogue reads.
Result<Structure> readStructure(const SqlDialect &dialect, const CatalogueRows &rows);
// How `found` differs from `made`, the structure the program makes for a set of its version (with the same
// locations), a line each: what it lacks, holds otherwise or holds beyond it (but what may be extra). The server's
// substring index is asked for only where `found` has its extension. Empty when they agree.
QStringList structureDifferences(const Structure &found, const Structure &made, const SqlDialect &dialect);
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
