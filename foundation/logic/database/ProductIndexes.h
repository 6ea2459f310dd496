#pragma once

#include "foundation/logic/Result.h"

#include <QStringList>

class SqlDialect;
class Tdata;

// What serves the product search and the product list's record count on a large set, beside 商品 and kept in
// step with it by the database on every write (whoever writes: the programs, an import, the stock sqlite3 tool):
// - the substring index of 条码, 品名 and 编码: on SQLite the FTS5 table 商品_trigram (trigram tokenizer, its
//   content read from 商品), on PostgreSQL pg_trgm indexes on 商品 itself;
// - 商品类别计数: the number of products of each 类别.
namespace product_indexes {
// The schema's own step after its tables: makes what is missing and fills it from 商品 (a set made before these
// existed, or one whose substring index was lost). On PostgreSQL without the pg_trgm extension (a server where
// the set's owner may not add it) the search goes without its index.
Result<void> create(Tdata &data);
// SQLite: checks the substring index against 商品 by FTS5's own check (its pages, and its entries against the rows)
// and, where that fails, rebuilds it from the rows: derived data, never kept damaged. Another program's lock leaves it
// for a later opening; an index lacking one of its tables is left as it is. Nothing to do on PostgreSQL, whose
// indexes the server keeps.
Result<void> heal(Tdata &data);
// The name of the SQLite substring index.
QString trigramTable();
// What the substring index is made of, by name: on SQLite its FTS5 table and the tables FTS5 keeps it in, on
// PostgreSQL its indexes.
QStringList searchIndexParts(const SqlDialect &dialect);
} // namespace product_indexes
