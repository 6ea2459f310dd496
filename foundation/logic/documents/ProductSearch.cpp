#include "foundation/logic/documents/ProductSearch.h"

#include "foundation/logic/database/Tdata.h"

QString containsPattern(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

SqlStatement productSearchStatement(const QString &text)
{
    const QString pattern = containsPattern(text.trimmed());
    return {QStringLiteral("select 编码,条码,品名,批价,售价,进价,单位 from 商品 where 淘汰否='否' and "
                           "(条码 like ? escape '\\' or 品名 like ? escape '\\' or 编码 like ? escape '\\' or 备注=?) "
                           // "条码||''": scan the table and sort the few matches; walking the 条码 index instead
                           // visits every row out of order and is ten times slower on a large set.
                           "order by 条码||''"),
            {pattern, pattern, pattern, text}};
}

Result<QSqlQuery> SearchProducts(const Tdata &data, const QString &text)
{
    const SqlStatement s = productSearchStatement(text);
    return data.run(s.sql, s.values);
}
