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

Result<void> validateStockTableName(const QString &name)
{
    const QString refused = QStringLiteral("货位名称[%1]不能作为库存表名称，请换一个名称!").arg(name);
    if (name.trimmed().isEmpty() || name != name.trimmed()) return makeError(refused);
    if (gbk::byteLength(name) > 50) return makeError(refused);
    // The server cuts longer names silently (two locations could meet in one table); both engines refuse alike.
    if (stockTableIndexName(name).toUtf8().size() > kLongestIdentifierBytes) return makeError(refused);
    for (const QChar ch : name)
        if (ch.category() == QChar::Other_Control || ch == QLatin1Char('"') || ch == QLatin1Char('\'') ||
            ch == QLatin1Char('[') || ch == QLatin1Char(']') || ch == QLatin1Char('`'))
            return makeError(refused);
    if (name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive)) return makeError(refused);
    for (const QString &fixed : schema::fixedTableNames())
        if (fixed.compare(name, Qt::CaseInsensitive) == 0) return makeError(refused);
    return {};
}
