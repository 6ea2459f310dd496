/*
 * Names and builds the stock table kept for each location. A table takes the location's own name
 * unless that name matches one of the schema's later tables, which adds "[库存]". Its unique 编码
 * index is "<name>[编码]", or a clipped name plus a hash mark when that would pass the identifier
 * byte limit. MaintainWarehouseStockTable validates the name, and for Create also refuses a name
 * any relation already holds. It then runs the create, drop or fill statements one by one,
 * wrapping a failure in words naming the location.
 */
#include "foundation/logic/stock/WarehouseStock.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

#include <QCryptographicHash>

namespace {
QString wholeIndexName(const QString &name)
{
    return name + QStringLiteral("[编码]");
}
} // namespace

QString stockTableName(const QString &location)
{
    for (const QString &later : schema::laterTableNames())
        if (later.compare(location, Qt::CaseInsensitive) == 0) return location + QStringLiteral("[库存]");
    return location;
}

Result<QString> checkedStockTable(const Tdata &data, const QString &location)
{
    if (Result<void> valid = validateStockTableName(location); !valid) return valid.error();
    return checkedTableName(data, stockTableName(location));
}

bool stockTableIndexNamedWhole(const QString &name)
{
    // Measured in UTF-8 bytes, where each Chinese character takes three.
    return wholeIndexName(name).toUtf8().size() <= kLongestIdentifierBytes;
}

QString stockTableIndexName(const QString &name)
{
    if (stockTableIndexNamedWhole(name)) return wholeIndexName(name);
    // The mark holds the first 8 hex digits of the full name's SHA-256, so long names that share a
    // clipped prefix still get different index names; the prefix is cut by the mark's byte length
    // so the whole fits.
    const QString mark = QStringLiteral("[编码-%1]")
                             .arg(QString::fromLatin1(
                                 QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(8)));
    return clippedIdentifier(name, kLongestIdentifierBytes - mark.toUtf8().size()) + mark;
}

QString stockTableIndexStatement(const QString &name)
{
    return QStringLiteral("create unique index %1 on %2(编码)")
        .arg(quoteIdentifier(stockTableIndexName(name)), quoteIdentifier(stockTableName(name)));
}

namespace {
// The columns of a location's stock table that a new row is given.
constexpr QStringView kRowColumns = u"货位,编码,数量,金额,日期,标记,组合库存";
} // namespace

QString stockRowStatement(const QString &table)
{
    // Six parameters in order: 货位, 编码, 数量, 金额, 日期, 组合库存. 金额 is rounded to 2 places on insert and
    // 标记 is always 0.
    return QStringLiteral("insert into %1(%2) values(?,?,?,round(cast(? as numeric),2),?,0,?)").arg(table, kRowColumns);
}

namespace {
// Whether any table, index or view (fixed ones included) already has this name.
Result<bool> nameTaken(const Tdata &data, const QString &name)
{
    Result<QVariant> found = data.scalar(data.dialect().relationsNamed(), {name});
    if (!found) return found.error();
    return found->toInt() > 0;
}

// The stock table of a location and its index, as the program makes them.
QStringList stockTableStatements(const SqlDialect &dialect, const QString &name)
{
    // REAL as the schema's tables read it on each engine (a server's REAL would be single precision)
    return {
        dialect.schemaStatement(
            QStringLiteral("create table %1(货位 TEXT NOT NULL DEFAULT '',编码 TEXT NOT NULL DEFAULT '',"
                           "数量 REAL NOT NULL DEFAULT 0,金额 REAL NOT NULL DEFAULT 0,日期 TEXT NOT NULL DEFAULT '',"
                           "标记 INTEGER NOT NULL DEFAULT 0,组合库存 TEXT NOT NULL DEFAULT '0')")
                .arg(quoteIdentifier(stockTableName(name)))),
        stockTableIndexStatement(name)};
}

Result<void> runStockTableStatements(Tdata &data, const QString &name, const QStringList &statements,
                                     const QVariantList &values = {})
{
    for (const QString &sql : statements) {
        Result<int> done = data.write(sql, values);
        // Statements after a failing one are not run.
        if (!done) return withWords(QStringLiteral("仓库[%1]的库存表操作失败").arg(name), done.error());
    }
    return {};
}
} // namespace

Result<void> makeStockTableOf(Tdata &data, const QString &name)
{
    // Unlike Create mode, no check is made that the name is free.
    if (Result<void> valid = validateStockTableName(name); !valid) return valid;
    return runStockTableStatements(data, name, stockTableStatements(data.dialect(), name));
}

Result<void> MaintainWarehouseStockTable(Tdata &data, StockTableMode mode, const QString &name)
{
    Result<void> valid =
        mode == StockTableMode::Create ? validateNewStockTableName(name) : validateStockTableName(name);
    if (!valid) return valid;
    if (mode == StockTableMode::Create) {
        // The check uses the bare location name, not the table name stockTableName gives.
        Result<bool> taken = nameTaken(data, name);
        if (!taken) return taken.error();
        if (*taken)
            return makeError(QStringLiteral("货位名称[%1]已被数据库中的其它表或索引使用，请换一个名称!").arg(name));
    }
    const QString table = quoteIdentifier(stockTableName(name));
    QStringList statements;
    QVariantList values;
    switch (mode) {
    case StockTableMode::Create:
        statements = stockTableStatements(data.dialect(), name);
        break;
    case StockTableMode::Drop:
        statements << QStringLiteral("drop table %1").arg(table);
        break;
    case StockTableMode::Fill:
        // every product's zero row at once, with its 标记
        statements
            << QStringLiteral("insert into %1(%2) select ?,编码,0,0,?,标记,'0' from 库存").arg(table, kRowColumns);
        values = {name, todayText()};
        break;
    }
    return runStockTableStatements(data, name, statements, values);
}
