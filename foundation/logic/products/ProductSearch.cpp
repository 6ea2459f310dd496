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

SqlStatement productSearchStatement(const SqlDialect &dialect, const QString &text)
{
    const QString trimmed = text.trimmed();
    const QString pattern = containsPattern(trimmed);
    const QString conditions = QStringLiteral(
        "淘汰否='否' and (条码 like ? escape '\\' or 品名 like ? escape '\\' or 编码 like ? escape '\\' or 备注=?)");
    // "条码||''": scan the rows found and sort them; walking the 条码 index instead visits every row out of order
    const QString order = QStringLiteral(" order by 条码||''");
    // the trigram index holds no shorter text: one or two characters are searched in every row
    if (dialect.isServer() || trimmed.toUcs4().size() < 3)
        return {QStringLiteral("select 编码,条码,品名,批价,售价,进价,单位 from 商品 where ") + conditions + order,
                {pattern, pattern, pattern, text}};
    // the phrase matches where the text stands anywhere (ignoring the case of more letters than LIKE does): the
    // same conditions then choose among those rows
    const QString phrase =
        QLatin1Char('"') + QString(trimmed).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return {
        QStringLiteral("select 编码,条码,品名,批价,售价,进价,单位 from 商品 where autoid in (select rowid from "
                       "商品_trigram where 商品_trigram match ? union all select autoid from 商品 where 备注=?) and ") +
            conditions + order,
        {phrase, text, pattern, pattern, pattern, text}};
}

Result<ReadRows> SearchProducts(const Tdata &data, const QString &text)
{
    const SqlStatement s = productSearchStatement(data.dialect(), text);
    return data.rows(s.sql, s.values);
}

namespace {
QList<SearchedProduct> collect(ReadRows &q)
{
    QList<SearchedProduct> rows;
    rows.reserve(q.size());
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    return rows;
}
} // namespace

Result<QList<SearchedProduct>> FindProductsByCode(const Tdata &data, const QString &text)
{
    Result<ReadRows> exact =
        data.rows(QStringLiteral("select 编码,条码,品名,批价,售价,进价,单位 from 商品 where 淘汰否='否' and 编码=? "
                                 "order by 编码"),
                  {text.trimmed()});
    if (!exact) return exact.error();
    QList<SearchedProduct> rows = collect(exact.value());
    if (!rows.isEmpty()) return rows;
    Result<ReadRows> found = SearchProducts(data, text);
    if (!found) return found.error();
    return collect(found.value());
}

Result<QList<SearchedProduct>> ActiveProducts(const Tdata &data)
{
    Result<ReadRows> found = SearchProducts(data, QString());
    if (!found) return found.error();
    return collect(found.value());
}
