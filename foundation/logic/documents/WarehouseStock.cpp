/*
 * Builds the SQL for the one operation the mode selects, then runs its statements in order through
 * Tdata and stops at the first failure.
 */
#include "foundation/logic/documents/WarehouseStock.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

Result<void> MaintainWarehouseStockTable(const Tdata &data, StockTableMode mode, const QString &name)
{
    // The name is checked before any SQL is built, so a refused name runs nothing.
    Result<void> valid = validateStockTableName(name);
    if (!valid) return valid;
    const QString table = quoteIdentifier(name);
    QStringList statements;
    QVariantList values;
    switch (mode) {
    case StockTableMode::Create:
        // The unique index on 编码 keeps one row per product. The index is named after the table
        // plus _编码, so each location's index has its own name.
        statements << QStringLiteral(
                          "create table %1(货位 TEXT NOT NULL DEFAULT '',编码 TEXT NOT NULL DEFAULT '',"
                          "数量 REAL NOT NULL DEFAULT 0,金额 REAL NOT NULL DEFAULT 0,日期 TEXT NOT NULL DEFAULT '',"
                          "标记 INTEGER NOT NULL DEFAULT 0,组合库存 TEXT NOT NULL DEFAULT '0')")
                          .arg(table)
                   << QStringLiteral("create unique index %1 on %2(编码)")
                          .arg(quoteIdentifier(name + QStringLiteral("_编码")), table);
        break;
    case StockTableMode::Drop:
        statements << QStringLiteral("drop table %1").arg(table);
        break;
    case StockTableMode::Fill:
        statements << QStringLiteral("insert into %1(货位,编码,数量,金额,日期,标记,组合库存) "
                                     "select ?,编码,0,0,?,标记,'0' from 库存")
                          .arg(table);
        // Each filled row's 货位 is the table's own name. Every statement gets these values, so only
        // Fill uses placeholders.
        values = {name, todayText()};
        break;
    }
    // Create runs two statements. If the index fails after the table is made, the error is
    // returned and the caller's transaction decides what remains.
    for (const QString &sql : statements) {
        Result<QSqlQuery> done = data.run(sql, values);
        if (!done) return done.error();
    }
    return {};
}
