#include "foundation/logic/products/ProductSearch.h"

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

namespace {
QList<SearchedProduct> collect(QSqlQuery &q)
{
    QList<SearchedProduct> rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    return rows;
}
} // namespace

Result<QList<SearchedProduct>> FindProductsByCode(const Tdata &data, const QString &text)
{
    Result<QSqlQuery> exact =
        data.run(QStringLiteral("select 编码,条码,品名,批价,售价,进价,单位 from 商品 where 淘汰否='否' and 编码=? "
                                "order by 编码"),
                 {text.trimmed()});
    if (!exact) return exact.error();
    QList<SearchedProduct> rows = collect(exact.value());
    if (!rows.isEmpty()) return rows;
    Result<QSqlQuery> found = SearchProducts(data, text);
    if (!found) return found.error();
    return collect(found.value());
}

Result<QList<SearchedProduct>> ActiveProducts(const Tdata &data)
{
    Result<QSqlQuery> found = SearchProducts(data, QString());
    if (!found) return found.error();
    return collect(found.value());
}
