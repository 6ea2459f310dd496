/*
 * Builds the SQL and bound values for the salesman performance report, and reads the choices its
 * filter lists offer. Both statements share a head and a tail. The head selects approved sales
 * between two dates, joined to products and customers, and sums quantity and amount. The tail adds
 * the customer and salesman filters, the grouping and the GBK ordering. The two statements differ
 * only in the terms placed between head and tail.
 */
#include "reports/logic/SalesmanPerformance.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/RowView.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/DocumentKinds.h"

namespace reports {

namespace {
// The sales tables come from the document kinds' table.
const QString kHead =
    QStringLiteral("select L.编码,H.客户名称,L.品名,商品.单位 as 小单位,sum(L.数量) as \"销售数量[最小单位统计]\","
                   "sum(L.金额) as 销售金额 "
                   "from %1 H join %2 L on H.单号=L.单号 join 商品 on 商品.编码=L.编码 "
                   "join 客户 on H.客户编码=客户.编码 "
                   "where H.审核标志=1 and H.日期>=? and H.日期<=?")
        .arg(headerTableOf(TDocumentKind::dkSale), lineTableOf(TDocumentKind::dkSale));
// The tail's two placeholders come after any middle terms, so values must be listed as: dates,
// middle-term values, customer, salesman.
const QString kTail = QStringLiteral(" and H.客户名称 like ? escape '\\' and H.业务员 like ? escape '\\' "
                                     "group by H.客户名称,L.品名,L.编码,商品.单位 "
                                     "order by H.客户名称 collate GBK,L.品名 collate GBK");
const QString kLike = QStringLiteral(" like ? escape '\\'");
} // namespace

SqlStatement performanceStatement(const PerformanceFilter &f)
{
    // Binding order: from, to, street, district, customer, salesman. Every text is trimmed and
    // matched as a contained pattern.
    return {kHead + QStringLiteral(" and 客户.所处街区") + kLike + QStringLiteral(" and 客户.所处片区") + kLike + kTail,
            {dateText(f.from), dateText(f.to), containsPattern(f.street.trimmed()),
             containsPattern(f.district.trimmed()), containsPattern(f.customer.trimmed()),
             containsPattern(f.salesman.trimmed())}};
}

SqlStatement performanceCategoryStatement(const PerformanceFilter &f, const std::optional<QString> &category)
{
    QVariantList values{dateText(f.from), dateText(f.to)};
    QString categoryTerm;
    // Without a category, neither a term nor a value is added, so sales of every category are
    // counted.
    if (category) {
        categoryTerm = QStringLiteral(" and 商品.类别=?");
        values << category->trimmed();
    }
    values << containsPattern(f.customer.trimmed()) << containsPattern(f.salesman.trimmed());
    return {kHead + categoryTerm + kTail, values};
}

Result<QStringList> performanceSalesmen(const Tdata &data)
{
    return data.column(QStringLiteral("select 业务员姓名 from 业务员 order by 业务员姓名 collate GBK"));
}

Result<QStringList> performanceDistricts(const Tdata &data)
{
    // Blank district names are left out, and grouping collapses duplicates; streets below follow
    // the same rule.
    return data.column(
        QStringLiteral("select 所处片区 from 客户 where 所处片区<>'' group by 所处片区 order by 所处片区 collate GBK"));
}

Result<QStringList> performanceStreets(const Tdata &data)
{
    return data.column(
        QStringLiteral("select 所处街区 from 客户 where 所处街区<>'' group by 所处街区 order by 所处街区 collate GBK"));
}

} // namespace reports
