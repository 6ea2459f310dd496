/*
 * Builds the SQL text and bound values for a stock list, drawn either from kc_tab_main over all
 * locations or from one location's stock table joined with 商品. Both sources get 类别 from 商品, so the
 * category filter works either way. The outer select takes kColumns, plus 货位 for one location,
 * from that source aliased q. It applies the one chosen filter and orders by 编码. Only a field from
 * stockQueryFields is put into the SQL text; the user's text and category go in as bound values.
 */
#include "inventory/logic/StockQueries.h"

#include "inventory/logic/StockTables.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/products/ProductSearch.h"

namespace inventory {
namespace {

// Every name here must exist in both sources: locationRows gives its joined columns these exact
// aliases so the same outer select serves both.
const QString kColumns = QStringLiteral("编码,条码,条形码,品名,单位,数量,加权价,金额,批价,售价,供应商,保质期,生产日期");

// One location's table in kc_tab_main's columns, with 货位.
QString locationRows(const QString &table)
{
    // 加权价 is 金额/数量 to four decimals, or the product's 进价 when the quantity is 0; e.g. 金额 10 and 数量
    // 3 give 3.3333.
    return QStringLiteral(
               "(select t.编码 as 编码,p.条码 as 条码,p.备注 as 条形码,p.品名 as 品名,p.单位 as 单位,"
               "t.数量 as 数量,case when t.数量<>0 then round(t.金额/t.数量,4) else p.进价 end as 加权价,"
               "t.金额 as 金额,p.批价 as 批价,p.售价 as 售价,p.公司名 as 供应商,p.保质期 as 保质期,"
               "p.生产日期 as 生产日期,t.货位 as 货位,p.类别 as 类别 from %1 t join 商品 p on p.编码=t.编码)")
        .arg(table);
}

} // namespace

QStringList stockQueryFields(const QString &location)
{
    return {location.isEmpty() ? QStringLiteral("条形码") : QStringLiteral("条码"), QStringLiteral("品名"),
            QStringLiteral("供应商"), QStringLiteral("保质期"), QStringLiteral("生产日期")};
}

Result<SqlStatement> stockQueryStatement(const Tdata &data, const StockQuery &query)
{
    // Only a location with non-blank text counts as one location; blanks mean all locations.
    const bool one = !query.location.trimmed().isEmpty();
    QString from = QStringLiteral("(select k.*,p.类别 as 类别 from kc_tab_main k join 商品 p on p.编码=k.编码)");
    QString columns = kColumns;
    if (one) {
        Result<QString> table = LocationStockTable(data, query.location.trimmed());
        if (!table) return table.error();
        from = locationRows(*table);
        columns += QStringLiteral(",货位");
    }
    QString where;
    QVariantList values;
    switch (query.filter) {
    case StockQuery::Filter::Text: {
        // The field is checked against the same list the caller offers for this location, so no
        // other text can reach the SQL as a column name.
        if (!stockQueryFields(one ? query.location : QString()).contains(query.field))
            return makeError(QStringLiteral("无效的筛选字段[%1]").arg(query.field), {}, ErrorKind::Invalid);
        where = QStringLiteral("%1 like ? escape '\\'").arg(query.field);
        values << containsPattern(query.text.trimmed());
        break;
    }
    case StockQuery::Filter::Zero:
        where = QStringLiteral("数量=0");
        break;
    case StockQuery::Filter::Negative:
        where = QStringLiteral("数量<0");
        break;
    case StockQuery::Filter::Positive:
        where = QStringLiteral("数量>0");
        break;
    case StockQuery::Filter::All:
    // EveryCategory lists the same rows as All: no condition at all.
    case StockQuery::Filter::EveryCategory:
        where = QStringLiteral("1=1");
        break;
    case StockQuery::Filter::Category:
        where = QStringLiteral("类别=?");
        values << query.text.trimmed();
        break;
    }
    return SqlStatement{QStringLiteral("select %1 from %2 q where %3 order by 编码").arg(columns, from, where), values};
}

} // namespace inventory
