#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/Schema.h"

#include <QMap>
#include <QStringList>

class SqlDialect;

namespace schema {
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
} // namespace schema
