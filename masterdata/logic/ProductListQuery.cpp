/*
 * Builds the SQL text and bound values for every product list view: the opening list, the
 * name-sorted list, the category filters, the search, the counts and the print. Each listing
 * selects the same column list from columns(), so the model's columns match whichever statement is
 * loaded. The count and print statements wrap a listing statement as a subquery and reuse its
 * values unchanged.
 */
#include "masterdata/logic/ProductListQuery.h"

#include "foundation/logic/database/Tdata.h"

namespace {

// The search joins 库存, which also has 编码, so it passes "商品.编码" to keep the column unambiguous.
QString columns(const QString &codeColumn = QStringLiteral("编码"))
{
    return codeColumn +
           // in the order the list shows them; 价格11 to 价格20 and 类别 come last, unseen
           QStringLiteral(",条码,品名,单位,进价,批价,售价,上限,下限,供应商,公司名,淘汰否,价格一,价格二,价格三,价格四,"
                          "价格五,价格六,价格七,价格八,价格九,价格十,柜组,备注,大包装,换算数,小包装,保质期,生产日期,"
                          "积分,价格11,价格12,价格13,价格14,价格15,价格16,价格17,价格18,价格19,价格20,类别");
}

QString byName()
{
    return QStringLiteral(" order by 品名键 asc"); // the GBK order of 品名, served by its index
}

} // namespace

// These match the tail of columns(), in the same order: 价格11 to 价格20, then 类别.
QStringList productListUnseenColumns()
{
    QStringList unseen;
    for (int level = 11; level <= 20; ++level)
        unseen << QStringLiteral("价格%1").arg(level);
    return unseen << QStringLiteral("类别");
}

SqlStatement productListOpenStatement()
{
    // There is no order by, so rows come in the order the database returns them.
    return {QStringLiteral("select ") + columns() + QStringLiteral(" from 商品"), {}};
}

SqlStatement productListSortedStatement()
{
    return {QStringLiteral("select ") + columns() + QStringLiteral(" from 商品") + byName(), {}};
}

SqlStatement productCategoryStatement(const QString &categoryCode, bool isRoot)
{
    // The root category takes the same statement as 排序.
    if (isRoot) return productListSortedStatement();
    return {QStringLiteral("select ") + columns() + QStringLiteral(" from 商品 where 类别=?") + byName(),
            {categoryCode}};
}

SqlStatement productCodePrefixStatement(const QString &categoryCode, bool isRoot)
{
    if (isRoot) return productListSortedStatement();
    QString pattern = containsPattern(QStringLiteral("B") + categoryCode.trimmed());
    pattern.remove(0, 1); // begins with: no "%" in front
    // The same pattern is tested against 编码 and against 'B'||编码. For category "01", 编码 "0105"
    // matches as "B0105", and 编码 "B0105" matches directly.
    return {QStringLiteral("select ") + columns() +
                QStringLiteral(" from 商品 where 'B'||编码 like ? escape '\\' or 编码 like ? escape '\\'") + byName(),
            {pattern, pattern}};
}

SqlStatement productListSearchStatement(const ProductListCriteria &c)
{
    QString sql =
        QStringLiteral("select ") +
        columns(QStringLiteral("商品.编码")).replace(QStringLiteral(",类别"), QStringLiteral(",商品.类别")) +
        QStringLiteral(
            " from 商品 join 库存 on 商品.编码=库存.编码 where 商品.编码 like ? escape '\\' and 条码 like ? escape '\\'"
            " and 品名 like ? escape '\\' and 公司名 like ? escape '\\' and 备注 like ? escape '\\'");
    // The values follow the five placeholders in order: code, shorthand, name, supplier, barcode.
    QVariantList values = {containsPattern(c.code.trimmed()), containsPattern(c.shorthand.trimmed()),
                           containsPattern(c.name.trimmed()), containsPattern(c.supplier.trimmed()),
                           containsPattern(c.barcode.trimmed())};
    const QString location = c.location.trimmed();
    // An empty location or "全部仓库" adds no location condition and binds no value.
    if (!location.isEmpty() && location != QStringLiteral("全部仓库")) {
        sql += QStringLiteral(" and 库存.货位=?");
        values << location;
    }
    // This condition binds no value, so the values list still matches the placeholders.
    if (c.unclassifiedOnly) sql += QStringLiteral(" and 商品.类别=''");
    return {sql, values};
}

SqlStatement productsAddedStamp()
{
    // coalesce gives 0 when 商品 is empty, so the stamp is always a number.
    return {QStringLiteral("select coalesce(max(autoid),0) from 商品"), {}};
}

SqlStatement countStatementOf(const SqlStatement &s)
{
    // Wrapping the statement as a subquery counts any listing, including the join and the order
    // by, with its own values.
    return {QStringLiteral("select count(*) from (") + s.sql + QStringLiteral(") as listed"), s.values};
}

SqlStatement productCategoryCountStatement(const QString &categoryCode, bool isRoot)
{
    // The sum of the per-category counts in 商品类别计数 stands in for counting 商品 rows. coalesce gives
    // 0 when no count row matches.
    if (isRoot) return {QStringLiteral("select coalesce(sum(数量),0) from 商品类别计数"), {}};
    return {QStringLiteral("select coalesce(sum(数量),0) from 商品类别计数 where 类别=?"), {categoryCode}};
}

Result<qint64> productCount(const Tdata &data, const SqlStatement &countStatement)
{
    Result<QVariant> counted = data.scalar(countStatement.sql, countStatement.values);
    if (!counted) return counted.error();
    return counted->toLongLong();
}

SqlStatement productPrintStatement(const SqlStatement &list, bool withPurchasePrice)
{
    const QString columns = withPurchasePrice ? QStringLiteral("备注 as 条形码,品名,单位,批价,售价,进价,公司名")
                                              : QStringLiteral("备注 as 条形码,品名,单位,批价,售价,公司名");
    // An empty list statement, meaning no click or search yet, falls back to every product sorted
    // by name.
    const SqlStatement from = list.sql.isEmpty() ? productListSortedStatement() : list;
    return {QStringLiteral("select ") + columns + QStringLiteral(" from (") + from.sql + QStringLiteral(") as listed"),
            from.values};
}
