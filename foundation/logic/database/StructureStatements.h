#pragma once

#include <QString>

class SqlDialect;

namespace schema {
// The catalogue statements a database's structure is read by (readStructure), on each engine: every row of each is
// one fact, each value as text.
struct StructureStatements {
    QString objects;     // kind, name, table, text, unique (1/0)
    QString columns;     // relation kind ('table'/'view'), relation, column, the column whole as one text
    QString constraints; // table, the constraint whole as one text, what it is called after "的" (约束 <name>, 外键)
    QString functions;   // name, arguments, the function whole as one text (none on SQLite)
    QString extension;   // a row when the substring index's extension is there
};
// The statements of `dialect`'s engine.
const StructureStatements &structureStatements(const SqlDialect &dialect);
} // namespace schema
