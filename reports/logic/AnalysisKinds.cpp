/*
 * Describes the six sales and purchase analysis windows. A static table, built once, maps each
 * kind to its window class, titles, right, party box and finder options. It can be searched by
 * class name or by kind, and analysisColumns gives each kind's report columns. hasBracket tests
 * product text for square brackets.
 */
#include "reports/logic/AnalysisKinds.h"

namespace reports {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QList<AnalysisKindInfo> makeKinds()
{
    QList<AnalysisKindInfo> kinds;
    AnalysisKindInfo k;
    // k is reused without being cleared for the next two kinds. ProductMargin therefore keeps
    // CustomerMargin's right, party label, area and salesman flag, cost choice and label field.
    // SalesPromotion keeps the party label, the area and salesman flag and the label field, and
    // changes only what it sets. The comma operator joins each kind's assignments into one
    // statement.
    k.kind = AnalysisKind::CustomerMargin, k.windowClass = s("Tfrm_spjytj"), k.title = s("客户销售毛利核算"),
    k.heading = s("客户销售利润"), k.right = s("毛利核算"), k.party = PartyBox::Customer,
    k.partyLabel = s("客户名称："), k.areaAndSalesman = true, k.cost = CostChoice::Both, k.labelField = s("品名");
    kinds << k;
    k.kind = AnalysisKind::ProductMargin, k.windowClass = s("Tfrm_spxshs"), k.title = s("商品销售毛利核算"),
    k.heading = s("商品销售核算"), k.party = PartyBox::None;
    kinds << k;
    k.kind = AnalysisKind::SalesPromotion, k.windowClass = s("Tfrm_spcxqk"), k.title = s("商品销售促销情况"),
    k.heading = s("销售促销查询"), k.right = s("促销查询"), k.party = PartyBox::Customer,
    k.cost = CostChoice::WeightedOnly, k.finderSearchOnChange = true;
    kinds << k;
    // Clearing k here starts the purchase and summary kinds from defaults, so no customer-kind
    // values carry over.
    k = {};
    k.kind = AnalysisKind::PurchasePromotion, k.windowClass = s("Tfrm_jhcxqk"), k.title = s("供商进货促销情况"),
    k.heading = s("进货促销查询"), k.right = s("供商促销汇总"), k.party = PartyBox::Supplier,
    k.partyLabel = s("供商名称："), k.cost = CostChoice::WeightedOnly, k.labelField = s("进货品名");
    kinds << k;
    k = {};
    k.kind = AnalysisKind::CustomerSummary, k.windowClass = s("Tfrm_khxshzb"), k.title = s("客户销售汇总表"),
    k.heading = s("客户销售汇总"), k.right = s("销售报表汇总"), k.party = PartyBox::Customer,
    k.partyLabel = s("客户名称："), k.areaAndSalesman = true, k.finderHideButton = true, k.labelField = s("品名");
    kinds << k;
    k = {};
    k.kind = AnalysisKind::SupplierSummary, k.windowClass = s("Tfrm_gyshzb"), k.title = s("供应商进退货汇总表"),
    k.heading = s("采购进退汇总表"), k.right = s("采购报表汇总"), k.party = PartyBox::Supplier,
    k.partyLabel = s("供商名称："), k.finderSearchOnChange = true, k.bracketTestOnRun = false, k.labelField = s("品名");
    kinds << k;
    return kinds;
}

ReportColumn hidden(ReportColumn c)
{
    c.hidden = true;
    return c;
}

ReportColumn look(ReportColumn c, ReportColumn::Look l)
{
    c.look = l;
    return c;
}

} // namespace

const QList<AnalysisKindInfo> &analysisKinds()
{
    // The table is built on first use and kept for the rest of the program, so the references and
    // pointers handed out below stay valid.
    static const QList<AnalysisKindInfo> kinds = makeKinds();
    return kinds;
}

const AnalysisKindInfo *analysisKind(const QString &windowClass)
{
    // Returns the first match by class name; an unknown class gives nullptr.
    for (const AnalysisKindInfo &k : analysisKinds())
        if (k.windowClass == windowClass) return &k;
    return nullptr;
}

const AnalysisKindInfo &analysisKind(AnalysisKind kind)
{
    for (const AnalysisKindInfo &k : analysisKinds())
        if (k.kind == kind) return k;
    // An unknown kind falls back to the first entry, CustomerMargin, instead of failing.
    return analysisKinds().first();
}

bool hasBracket(const QString &productText)
{
    // True when either bracket appears anywhere in the text, as in "茶叶[500g]" or a lone "]"; empty
    // text gives false.
    return !productText.isEmpty() && (productText.contains(QLatin1Char('[')) || productText.contains(QLatin1Char(']')));
}

QList<ReportColumn> analysisColumns(AnalysisKind kind)
{
    using L = ReportColumn::Look;
    // Every kind shares this unit column, built from 单位 and 小单位.
    const ReportColumn unit = textColumn(s("单位"), s("小单位"));
    switch (kind) {
    case AnalysisKind::CustomerMargin:
    case AnalysisKind::ProductMargin: {
        QList<ReportColumn> c;
        // Only the customer kind starts with the customer column; the product kind begins at 品名.
        if (kind == AnalysisKind::CustomerMargin) c << textColumn(s("客户名称"));
        // The 成本价 column gets 成本金额 as its second text only for ProductMargin; the hidden code and
        // price columns follow the visible ones.
        c << textColumn(s("品名")) << unit << numberColumn(s("数量"), s("销售数量[最小单位统计]"), true)
          << numberColumn(s("金额"), s("销售金额"), true, 2)
          << numberColumn(s("成本价"), kind == AnalysisKind::CustomerMargin ? QString() : s("成本金额"), true, 2)
          << look(numberColumn(s("毛利"), {}, true), L::RedText)
          << look(numberColumn(s("毛利率"), s("毛利率%")), L::InfoBackground) << hidden(textColumn(s("编码")))
          << hidden(numberColumn(s("加权价"))) << hidden(numberColumn(s("进价")))
          << hidden(numberColumn(s("行成本价")));
        return c;
    }
    case AnalysisKind::SalesPromotion:
        return {textColumn(s("客户名称")),
                textColumn(s("编码")),
                textColumn(s("品名")),
                unit,
                numberColumn(s("数量"), s("促销数量[最小单位统计]"), true),
                numberColumn(s("成本价"), s("促销成本金额"), true, 2),
                hidden(numberColumn(s("加权价"))),
                hidden(numberColumn(s("进价"))),
                hidden(numberColumn(s("行成本价")))};
    case AnalysisKind::PurchasePromotion:
        return {textColumn(s("公司名"), s("促销供应商")),
                textColumn(s("日期"), s("进货日期")),
                textColumn(s("编码")),
                textColumn(s("进货品名")),
                unit,
                numberColumn(s("数量"), s("促销数量[最小单位统计]"), true),
                numberColumn(s("促销金额"), {}, true, 2),
                hidden(numberColumn(s("加权价"))),
                hidden(numberColumn(s("原进价")))};
    case AnalysisKind::CustomerSummary:
    case AnalysisKind::SupplierSummary: {
        const bool customer = kind == AnalysisKind::CustomerSummary;
        // The prefix forms the summary's names. For example, SupplierSummary gives 供商名称, 进货数量 with
        // 进货数量[最小单位统计], and 进货金额.
        const QString in = customer ? s("销售") : s("进货");
        return {textColumn(customer ? s("客户名称") : s("供商名称")),
                textColumn(s("品名")),
                unit,
                numberColumn(in + s("数量"), in + s("数量[最小单位统计]"), true),
                numberColumn(in + s("金额"), {}, true, 2),
                numberColumn(s("退货数量"), s("退货数量[最小单位统计]"), true),
                numberColumn(s("退货金额"), {}, true, 2),
                hidden(numberColumn(s("赠送数量"), s("赠送促销数量"), true))};
    }
    }
    // Reached only by a value outside the six handled kinds, which gets no columns.
    return {};
}

} // namespace reports
