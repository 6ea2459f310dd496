/*
 * Builds the SQL for the analysis windows: gross margin by customer or by product, sales and
 * purchase promotions (lines with a zero amount), and the customer and supplier summaries, whose
 * selects come from summarySelect and summaryFill. Each kind has two forms of its select. The
 * per-row form looks up the weighted average purchase price with a subquery inside each row. The
 * reshaped form computes those averages once in materialized common table expressions and joins
 * them. selectOf picks the builder; analysisSelect and analysisJob use the reshaped form, and
 * analysisSubquerySelect uses the other. Conditions are gathered in a Where whose text and bound
 * values grow together, so placeholders and values stay in step.
 */
#include "reports/logic/AnalysisKinds.h"

#include "reports/logic/ReportFilters.h"
#include "reports/logic/SummaryStatements.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/products/ProductSearch.h"

namespace reports {

namespace {

// A statement being written: conditions appended in order, each value bound.
struct Where {
    // The first condition added gets " where " and later ones get " and ", so the order of add
    // calls is the order of the text.
    QString text;
    // Values for the placeholders, in the order their conditions were added; a condition with
    // several ? passes its values in text order.
    QVariantList values;
    void add(const QString &condition, const QVariantList &bound = {})
    {
        text += (text.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + condition;
        values << bound;
    }
    // One like test on the column, with the box text turned into its pattern as the single bound
    // value.
    void like(const QString &column, const QString &box) { add(likeTest(column), {likePattern(box)}); }
    void period(const QString &header, const AnalysisFilter &f)
    {
        // The from date is bound before the to date, matching the two placeholders, and both ends
        // are inclusive.
        add(header + QStringLiteral(".日期>=? and ") + header + QStringLiteral(".日期<=?"), {f.from, f.to});
    }
    void category(const CategoryPick &c)
    {
        // The root pick uses the like form with an empty box; any other pick matches the category
        // code exactly.
        if (c.root)
            like(QStringLiteral("商品.类别"), QString());
        else
            add(QStringLiteral("商品.类别=?"), {c.code});
    }
};

// 客户 is joined so that the area and street conditions in marginWhere can test its columns.
const QString kSales =
    QStringLiteral(" from 销售主 join 销售子 on 销售子.单号=销售主.单号 join 商品 on 商品.编码=销售子.编码 "
                   "join 客户 on 销售主.客户编码=客户.编码");
// No supplier table is joined; the party box tests 进货主.公司名 directly.
const QString kPurchases =
    QStringLiteral(" from 进货主 join 进货子 on 进货子.单号=进货主.单号 join 商品 on 商品.编码=进货子.编码");

// The weighted average purchase price of approved receipts, by code or by name; null without a quantity.
QString averageOf(const QString &key, const QString &outer, bool never)
{
    // With never set, " and 1=-1" leaves the subquery no rows, so it yields null and the caller's
    // case falls back to 商品.进价; this is how LastPrice is applied. A zero total quantity also gives
    // null, through nullif, rather than a division by zero.
    return QStringLiteral("(select sum(j.金额)/nullif(sum(j.数量),0) from 进货子 j join 进货主 jh on jh.单号=j.单号 "
                          "where jh.审核标志=1 and j.%1=%2%3)")
        .arg(key, outer, never ? QStringLiteral(" and 1=-1") : QString());
}

// Grouped by the key as an expression ("||''"), so that the lines are read in their stored order and sorted,
// not looked up one by one in the key's index order (on a year of receipts about twice as fast, the same rows).
QString averageCte(const QString &name, const QString &key)
{
    // The CTE has no placeholders, so a statement that starts with it still binds only its Where's
    // values.
    return QStringLiteral(
               "%1 as materialized (select j.%2||'' as 键, sum(j.金额)/nullif(sum(j.数量),0) as 均价 from 进货子 j "
               "join 进货主 jh on jh.单号=j.单号 where jh.审核标志=1 group by j.%2||'')")
        .arg(name, key);
}

// freeOnly keeps only lines with a zero amount, for the promotion run. A category run keeps the
// category test and, for every kind but ProductMargin, the party box; it ignores the product, area
// and salesman boxes. The like calls come in a different order for each kind, and that order is
// the order of the bound values.
Where marginWhere(AnalysisKind kind, const AnalysisRequest &r, bool freeOnly)
{
    const AnalysisFilter &f = r.filter;
    const bool customer = kind != AnalysisKind::ProductMargin;
    Where w;
    if (freeOnly) w.add(QStringLiteral("销售子.金额=0"));
    w.add(QStringLiteral("销售主.审核标志=1"));
    w.period(QStringLiteral("销售主"), f);
    if (r.category) {
        w.category(*r.category);
        if (customer) w.like(QStringLiteral("销售主.客户名称"), f.party);
        return w;
    }
    if (kind == AnalysisKind::SalesPromotion) w.like(QStringLiteral("销售子.品名"), f.product);
    w.like(QStringLiteral("客户.所处街区"), QString());
    if (kind != AnalysisKind::SalesPromotion) w.like(QStringLiteral("销售子.品名"), f.product);
    w.like(QStringLiteral("客户.所处片区"), f.area);
    if (kind == AnalysisKind::CustomerMargin) w.like(QStringLiteral("销售主.客户名称"), f.party);
    w.like(QStringLiteral("销售主.业务员"), f.salesman);
    if (kind == AnalysisKind::SalesPromotion) w.like(QStringLiteral("销售主.客户名称"), f.party);
    return w;
}

// Gross margin: 加权价 from the average by code (above 0) or 商品.进价; 毛利率 from the rounded 毛利.
SqlStatement marginSelect(AnalysisKind kind, const AnalysisRequest &r, bool reshaped)
{
    const bool customer = kind == AnalysisKind::CustomerMargin;
    const bool never = r.cost == CostMethod::LastPrice;
    const QString party = customer ? QStringLiteral("销售主.客户名称,") : QString();
    const QString groups = party + QStringLiteral("销售子.品名,销售子.编码,商品.单位,商品.进价,销售子.成本价");
    // Both forms build their conditions from this same Where, so one request gives the same bound
    // values in each form.
    const Where w = marginWhere(kind, r, false);
    if (!reshaped) {
        // Per-row form: the average subquery text is repeated in 成本价, 毛利, 毛利率 and 加权价.
        const QString average = averageOf(QStringLiteral("编码"), QStringLiteral("销售子.编码"), never);
        const QString price = QStringLiteral("(case when %1>0 then %1 else 商品.进价 end)").arg(average);
        const QString cost = QStringLiteral("sum(销售子.数量)*") + price;
        // Example: 数量 10, 金额 100 and an average of 7.5 give 成本价 75, 毛利 25 and 毛利率 25. An average
        // of 0 or null falls back to 商品.进价, and 金额 0 makes 毛利率 null.
        const QString margin = QStringLiteral("round(sum(销售子.金额)-%1,3)").arg(cost);
        return {
            QStringLiteral("select ") + party +
                QStringLiteral("销售子.品名,商品.单位,sum(销售子.数量) as 数量,sum(销售子.金额) as 金额,%1 as 成本价,"
                               "%2 as 毛利,round(%2/nullif(sum(销售子.金额),0)*100,3) as 毛利率,销售子.编码,"
                               "%3 as 加权价,商品.进价,销售子.成本价 as 行成本价")
                    .arg(cost, margin, price) +
                kSales + w.text + QStringLiteral(" group by ") + groups,
            w.values};
    }
    // the lines summed per group first; the average is then looked up once per group, not once per line
    QString sql = QStringLiteral("with ");
    // LastPrice leaves out both the wavg CTE and its join, and the price is then g.进价 alone.
    if (!never) sql += averageCte(QStringLiteral("wavg"), QStringLiteral("编码")) + QStringLiteral(", ");
    // g sums the lines per group before any average is used. The Where sits inside g, so its
    // values are still the statement's only bound values.
    sql += QStringLiteral("g as (select ") + (customer ? QStringLiteral("销售主.客户名称 as 客户名称,") : QString()) +
           QStringLiteral("销售子.品名 as 品名,商品.单位 as 单位,sum(销售子.数量) as 数量,sum(销售子.金额) as 金额,"
                          "销售子.编码 as 编码,商品.进价 as 进价,销售子.成本价 as 行成本价") +
           kSales + w.text + QStringLiteral(" group by ") + groups + QStringLiteral(") ");
    const QString price =
        never ? QStringLiteral("g.进价") : QStringLiteral("(case when wavg.均价>0 then wavg.均价 else g.进价 end)");
    // The same margin arithmetic as the per-row form, applied to the group totals.
    const QString margin = QStringLiteral("round(g.金额-g.数量*%1,3)").arg(price);
    sql += QStringLiteral("select ") + (customer ? QStringLiteral("g.客户名称,") : QString()) +
           QStringLiteral("g.品名,g.单位,g.数量,g.金额,g.数量*%1 as 成本价,%2 as 毛利,"
                          "round(%2/nullif(g.金额,0)*100,3) as 毛利率,g.编码,%1 as 加权价,g.进价,g.行成本价 from g")
               .arg(price, margin) +
           (never ? QString() : QStringLiteral(" left join wavg on wavg.键=g.编码"));
    return {sql, w.values};
}

SqlStatement salesPromotionSelect(const AnalysisRequest &r, bool reshaped)
{
    // The sales promotion values goods at the average over receipts with the same 品名, not the same
    // code, and ignores the cost method.
    const QString price = reshaped ? QStringLiteral("wname.均价")
                                   : averageOf(QStringLiteral("品名"), QStringLiteral("销售子.品名"), false);
    QString sql = reshaped ? QStringLiteral("with ") + averageCte(QStringLiteral("wname"), QStringLiteral("品名")) +
                                 QLatin1Char(' ')
                           : QString();
    sql += QStringLiteral("select 销售主.客户名称,销售子.编码,销售子.品名,商品.单位,sum(销售子.数量) as 数量,"
                          "sum(销售子.数量)*%1 as 成本价,%1 as 加权价,商品.进价,销售子.成本价 as 行成本价")
               .arg(price) +
           kSales + (reshaped ? QStringLiteral(" left join wname on wname.键=销售子.品名") : QString());
    const Where w = marginWhere(AnalysisKind::SalesPromotion, r, true);
    // wname.均价 is selected without an aggregate, so the reshaped form also groups by it. Each name
    // has one average, so the groups stay the same.
    sql += w.text +
           QStringLiteral(" group by 销售子.品名,销售子.编码,商品.单位,商品.进价,销售子.成本价,销售主.客户名称") +
           (reshaped ? QStringLiteral(",wname.均价") : QString());
    return {sql, w.values};
}

SqlStatement purchasePromotionSelect(const AnalysisRequest &r, bool reshaped)
{
    // 促销金额 is the free quantity valued at the average purchase price for the same name.
    const QString price = reshaped ? QStringLiteral("wname.均价")
                                   : averageOf(QStringLiteral("品名"), QStringLiteral("进货子.品名"), false);
    QString sql = reshaped ? QStringLiteral("with ") + averageCte(QStringLiteral("wname"), QStringLiteral("品名")) +
                                 QLatin1Char(' ')
                           : QString();
    sql += QStringLiteral("select 进货主.公司名,进货主.日期,进货子.编码,进货子.品名 as 进货品名,商品.单位,"
                          "sum(进货子.数量) as 数量,sum(进货子.数量)*%1 as 促销金额,%1 as 加权价,进货子.原进价")
               .arg(price) +
           kPurchases + (reshaped ? QStringLiteral(" left join wname on wname.键=进货子.品名") : QString());
    Where w;
    w.add(QStringLiteral("进货子.金额=0"));
    w.add(QStringLiteral("进货主.审核标志=1"));
    w.period(QStringLiteral("进货主"), r.filter);
    // A category run ignores the product and supplier boxes.
    if (r.category) {
        w.category(*r.category);
    } else {
        w.like(QStringLiteral("进货子.品名"), r.filter.product);
        w.like(QStringLiteral("进货主.公司名"), r.filter.party);
    }
    sql += w.text +
           QStringLiteral(" group by 进货子.编码,商品.单位,进货子.品名,进货主.日期,进货子.原进价,进货主.公司名") +
           (reshaped ? QStringLiteral(",wname.均价") : QString());
    return {sql, w.values};
}

// The kind's select: the reshaped form, or the per-row subqueries it was first written with.
SqlStatement selectOf(AnalysisKind kind, const AnalysisRequest &request, bool reshaped)
{
    // The default branch serves the two summary kinds, the only enum values not listed.
    switch (kind) {
    case AnalysisKind::CustomerMargin:
    case AnalysisKind::ProductMargin:
        return marginSelect(kind, request, reshaped);
    case AnalysisKind::SalesPromotion:
        return salesPromotionSelect(request, reshaped);
    case AnalysisKind::PurchasePromotion:
        return purchasePromotionSelect(request, reshaped);
    default:
        return summarySelect(kind, request, reshaped);
    }
}

} // namespace

SqlStatement analysisSubquerySelect(AnalysisKind kind, const AnalysisRequest &request)
{
    return selectOf(kind, request, false);
}

SqlStatement analysisSelect(AnalysisKind kind, const AnalysisRequest &request)
{
    return selectOf(kind, request, true);
}

ReportJob analysisJob(AnalysisKind kind, const AnalysisRequest &request)
{
    ReportJob job;
    job.columns = analysisColumns(kind);
    // Kinds other than the summaries are a single select, with no steps and no scratch table.
    if (kind != AnalysisKind::CustomerSummary && kind != AnalysisKind::SupplierSummary) {
        job.select = selectOf(kind, request, true);
        return job;
    }
    const bool customer = kind == AnalysisKind::CustomerSummary;
    const QString table = customer ? QStringLiteral("客户销售汇总表") : QStringLiteral("采购进货汇总表");
    const QString columns = customer
                                ? QStringLiteral("客户名称,品名,单位,销售数量,销售金额,退货数量,退货金额,赠送数量")
                                : QStringLiteral("供商名称,品名,单位,进货数量,进货金额,退货数量,退货金额,赠送数量");
    // The steps run in order. The scratch table is emptied first so that rows from an earlier run
    // do not mix in, then summaryFill inserts this run's rows under the listed columns.
    job.steps << SqlStatement{QStringLiteral("delete from ") + table, {}} << summaryFill(kind, request, table, columns);
    // The read binds nothing; the filter was applied while the table was filled.
    job.select = {QStringLiteral("select %1 from %2").arg(columns, table), {}};
    job.scratchTables << table;
    return job;
}

Result<QStringList> filterComboItems(const Tdata &data, int kind)
{
    // Any kind other than 1 returns the areas, with no order by; only the salesmen are sorted,
    // using the GBK collation.
    if (kind == 1) return data.column(QStringLiteral("select 业务员姓名 from 业务员 order by 业务员姓名 collate GBK"));
    return data.column(QStringLiteral("select distinct 所处片区 from 客户 where 所处片区<>''"));
}

} // namespace reports
