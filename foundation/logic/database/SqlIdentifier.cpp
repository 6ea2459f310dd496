/*
 * Turns names that come from data into SQL identifiers. quoteIdentifier wraps a name in double
 * quotes and doubles the quotes inside; checkedTableName first asks the database whether the table
 * exists, and checkedColumnName checks the name against a caller's list. The two validators decide
 * which location names may name a stock table: the new-name check adds stricter rules on top of
 * the check existing names pass.
 */
#include "foundation/logic/database/SqlIdentifier.h"

#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "foundation/logic/text/GbkCodec.h"

QString quoteIdentifier(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

Result<QString> checkedTableName(const Tdata &data, const QString &name)
{
    Result<QVariant> found = data.scalar(data.dialect().tableExists(), {name});
    if (!found) return found.error();
    // An invalid value means tableExists gave no row.
    if (!found->isValid()) return makeError(QStringLiteral("数据表[%1]不存在!").arg(name));
    return quoteIdentifier(name);
}

QString gbkOrderTerm(const QString &quotedExpression)
{
    return quotedExpression + QStringLiteral(" collate GBK");
}

Result<QString> checkedColumnName(const QString &name, const QStringList &allowed)
{
    if (!allowed.contains(name)) return makeError(QStringLiteral("无效的列名[%1]").arg(name));
    return quoteIdentifier(name);
}

QString clippedIdentifier(const QString &name, qsizetype bytes)
{
    QString beginning;
    qsizetype used = 0;
    // The name is walked by code point, so a surrogate pair is never split. With bytes = 4, "名称"
    // (three UTF-8 bytes per character) gives "名".
    for (const char32_t character : name.toUcs4()) {
        const QString next = QString::fromUcs4(&character, 1);
        used += next.toUtf8().size();
        // Stops at the first character that does not fit, so the result is always a prefix of the
        // name.
        if (used > bytes) break;
        beginning += next;
    }
    return beginning;
}

namespace {
AppError refusedStockTableName(const QString &name)
{
    return makeError(QStringLiteral("货位名称[%1]不能作为库存表名称，请换一个名称!").arg(name));
}
} // namespace

Result<void> validateStockTableName(const QString &name)
{
    const AppError refused = refusedStockTableName(name);
    // Refuses empty names and names with leading or trailing blanks.
    if (name.trimmed().isEmpty() || name != name.trimmed()) return refused;
    if (gbk::byteLength(name) > 50) return refused;
    for (const QChar ch : name)
        if (ch.category() == QChar::Other_Control || ch == QLatin1Char('"') || ch == QLatin1Char('\'') ||
            ch == QLatin1Char('[') || ch == QLatin1Char(']') || ch == QLatin1Char('`'))
            return refused;
    if (name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive)) return refused;
    // a location an earlier version let take the name of a table a later one added keeps its stock elsewhere
    const QStringList later = schema::laterTableNames();
    // A fixed name is refused unless it belongs to a later version's table; a location already
    // holding such a name keeps its stock under another table name.
    for (const QString &fixed : schema::fixedTableNames())
        if (fixed.compare(name, Qt::CaseInsensitive) == 0 && !later.contains(fixed)) return refused;
    return {};
}

Result<void> validateNewStockTableName(const QString &name)
{
    if (Result<void> valid = validateStockTableName(name); !valid) return valid;
    // New names may take no fixed name at all, including the later versions' names.
    for (const QString &fixed : schema::fixedTableNames())
        if (fixed.compare(name, Qt::CaseInsensitive) == 0) return refusedStockTableName(name);
    // The server would cut a longer name short (two locations could meet in one table); both engines refuse alike.
    if (!stockTableIndexNamedWhole(name)) return refusedStockTableName(name);
    return {};
}
