#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/Schema.h"

#include <QMap>
#include <QStringList>

class SqlDialect;

namespace schema {
// One fact of a database's structure: a canonical text of one catalogue object as its engine describes it whole
// (however the statement that made it was written), the table it belongs to, and whether a database may hold it beyond
// what the program makes (a table of its own, an index that serves reads only). What belongs to a table or view of its
// own may be extra too, but a trigger or a rule, which may write into the set's tables.
struct StructureFact {
    // "数据表 商品 的列 编码", "索引 ux_商品_编码", "触发器 商品_trigram_增", "函数 gbk_key(text)", "数据表 商品 的规则
    // r", "数据表 商品类别计数 的约束 商品类别计数_pkey", "序列 类别_autoid_seq"
    QString words;
    QString text;
    QString table;
    bool mayBeExtra = false;
};
// A database's structure as its engine's own catalogue gives it, each object whole: on a server every catalogue row of
// each relation (table, view, materialized view, sequence, index with its pg_index row), column, constraint of every
// kind, trigger, rule, row-level policy and function outside an extension, all but what two copies of the same
// structure hold otherwise (object ids, storage, statistics, owners, privileges), ids given as the names they stand
// for; on SQLite every object's statement in canonical form (a table's each column definition whole, whatever order
// its clauses were written or added in) and every row of its pragmas (columns, keys' indexes, foreign keys).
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
