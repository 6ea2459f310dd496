/*
 * Builds the fixed table of document report windows, one entry per window class: purchase receipts
 * and returns, sales and sales returns, and other stock in and out. Each entry starts from over(),
 * which copies the table and column names from the document kind's row. The entry then gets its
 * captions, labels, titles, export tabs, and the group expressions for filter and category runs.
 * makeKinds runs once, on the first call to documentReportKinds, and documentReportKind looks up a
 * window class in that list.
 */
#include "reports/logic/DocumentReportKinds.h"

#include "foundation/logic/documents/DocumentKinds.h"

namespace reports {

namespace {

using V = DocumentReportView;

// The literals in this file are UTF-8 source text and are converted explicitly.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out << QString::fromUtf8(i);
    return out;
}

// The detail and summary titles of quantity, amount and date: "进货数量", "进货金额", "进货日期".
void titled(DocumentReportKind &k, const char *noun)
{
    // The detail and summary titles start out equal; a kind may overwrite the summary ones
    // afterwards, as the sales return does.
    k.detailQuantityTitle = k.summaryQuantityTitle = s(noun) + QStringLiteral("数量");
    k.detailAmountTitle = k.summaryAmountTitle = s(noun) + QStringLiteral("金额");
    k.dateTitle = s(noun) + QStringLiteral("日期");
}

// The first tab (the details) and the second (a summary), exported from MenuItem1 and MenuItem3.
DocumentReportTab detailTab(const QString &caption, const QString &exportFile)
{
    // Positional initialisation in DocumentReportTab's field order: view, caption, export caption,
    // menu objectName, file name.
    return {DocumentReportView::Detail, caption, s("导出明细报表"), s("MenuItem1"), exportFile};
}
DocumentReportTab summaryTab(DocumentReportView view, const QString &caption, const QString &exportFile)
{
    return {view, caption, s("导出汇总报表"), s("MenuItem3"), exportFile};
}

// A report over a document kind: its tables, the party's name, the line's location and price from the
// kind's row.
DocumentReportKind over(TDocumentKind document)
{
    // Only these five names come from the document kind's row; the callers set every other field.
    const DocumentKindInfo &d = documentKind(document);
    DocumentReportKind k;
    k.header = d.numberTable.toString(), k.lines = d.lineTable.toString();
    k.partnerColumn = d.columns.partyName.toString();
    k.lineLocation = d.lineLocationColumn.toString();
    k.linePrice = d.columns.price.toString();
    return k;
}

// The purchase receipts' and returns' reports share their right, the supplier box and the groupings.
DocumentReportKind purchaseReport(TDocumentKind document)
{
    DocumentReportKind k = over(document);
    k.right = s("采购报表汇总");
    k.side = PartnerSide::Supplier, k.partnerLabel = s("供应商："), k.partnerTitle = s("供应商");
    k.productPrice = s("进价");
    // Both purchase reports group the same way in filter and category runs. 货位 is grouped by
    // without being shown, so selection adds it as a hidden column.
    k.partnerGroupFilter = k.partnerGroupCategory = list({"l.品名", "h.货位", "l.编码", "h.公司名"});
    k.productGroupFilter = k.productGroupCategory = list({"l.品名", "h.货位", "l.编码"});
    return k;
}

QList<DocumentReportKind> makeKinds()
{
    QList<DocumentReportKind> kinds;
    // k is reassigned from over() or purchaseReport() before each window, so no field carries over
    // from the previous kind.
    DocumentReportKind k;

    k = purchaseReport(TDocumentKind::dkPurchaseReceipt);
    k.windowClass = s("Tcgjh_report_frm");
    k.caption = s("采购进货报表");
    k.locationLabel = s("入库仓库："), k.locationTitle = s("入库仓库");
    titled(k, "进货");
    k.tabs = {detailTab(s("采购进货明细表"), s("采购明细")),
              summaryTab(V::Partner, s("采购进货汇总表"), s("采购汇总")),
              {V::Product, s("商品进货汇总"), s("导出商品进货汇总"), s("N5"), s("采购汇总")}};
    kinds << k;

    k = purchaseReport(TDocumentKind::dkPurchaseReturn);
    k.windowClass = s("Tcgth_report_frm");
    k.caption = s("采购退货报表");
    k.locationLabel = s("出库仓库："), k.locationTitle = s("退货出库仓库");
    titled(k, "退货");
    k.tabs = {detailTab(s("采购退货明细表"), s("采购明细")),
              summaryTab(V::Partner, s("采购退货汇总表"), s("采购汇总")),
              {V::Product, s("采购商品退货汇总"), s("导出商品退货汇总"), s("N5"), s("采购汇总")}};
    kinds << k;

    k = over(TDocumentKind::dkSale);
    k.windowClass = s("Treport_sell_new_frm");
    k.caption = s("销售汇总表");
    k.right = s("商品销售汇总");
    k.side = PartnerSide::Customer, k.partnerLabel = s("销售客户："), k.partnerTitle = s("客户");
    k.locationLabel = s("出货仓库："), k.locationTitle = s("销售出货仓库");
    k.productPrice = s("售价"), k.filterShowsProductPrice = true;
    titled(k, "销售");
    k.tabs = {detailTab(s("销售出货明细表"), s("销售明细")),
              summaryTab(V::Partner, s("销售出货汇总表"), s("销售数据汇总")),
              {V::Product, s("商品销售汇总"), s("导出商品销售汇总"), s("N5"), s("销售数据汇总")},
              {V::Ranking, s("客户销售排行"), s("导出客户销售排行"), s("N7"), s("销售数据汇总")}};
    // Sales filter runs group by the line's 出货仓库, and category runs group by the header's 货位.
    k.partnerGroupFilter = list({"l.品名", "l.出货仓库", "l.编码", "h.客户名称"});
    k.partnerGroupCategory = list({"l.品名", "h.货位", "l.编码", "h.客户名称"});
    k.productGroupFilter = list({"l.品名", "l.出货仓库", "l.编码"});
    k.productGroupCategory = list({"l.品名", "h.货位", "l.编码"});
    kinds << k;

    k = over(TDocumentKind::dkSalesReturn);
    k.windowClass = s("Tfrm_report_khth_new");
    k.caption = s("销售退货汇总表");
    k.right = s("客户退货汇总");
    k.side = PartnerSide::Customer, k.partnerLabel = s("退货客户："), k.partnerTitle = s("退货客户");
    k.locationLabel = s("入货仓库："), k.locationTitle = s("退货入库仓库");
    k.productPrice = s("售价");
    titled(k, "退货");
    // Overrides the summary titles that titled just set; the detail titles stay 退货数量 and 退货金额.
    k.summaryQuantityTitle = s("销售退货数量"), k.summaryAmountTitle = s("销售退货金额");
    k.tabs = {detailTab(s("销售退货明细表"), s("销售退货明细")),
              summaryTab(V::Partner, s("销售退货汇总表"), s("销售退货数据汇总")),
              {V::Product, s("销售退货商品汇总"), s("导出退货商品汇总"), s("N5"), s("销售退货数据汇总")}};
    k.partnerGroupFilter = k.partnerGroupCategory = list({"l.品名", "l.编码", "h.客户名称"});
    k.productGroupFilter = k.productGroupCategory = list({"l.品名", "l.编码"});
    kinds << k;

    k = over(TDocumentKind::dkOtherIn);
    k.windowClass = s("Tfrm_report_other_input_new");
    k.caption = s("其它入库汇总表");
    k.subtitle = s("报溢汇总");
    k.right = s("其它入库汇总");
    // side stays None, so the detail selects this column hidden and documentReportJob adds no
    // party condition.
    k.partnerTitle = s("公司名"); // shown and grouped by, no box offered
    k.locationLabel = s("入库仓库："), k.locationTitle = s("入库仓库");
    k.productPrice = s("进价");
    titled(k, "入库");
    k.tabs = {detailTab(s("其它入库明细表"), s("其它入库明细")),
              summaryTab(V::Product, s("其它入库汇总表"), s("其它入库汇总"))};
    k.productGroupFilter = k.productGroupCategory = list({"l.品名", "h.货位", "l.编码", "h.公司名"});
    kinds << k;

    k = over(TDocumentKind::dkOtherOut);
    k.windowClass = s("Tfrm_report_other_sell_new");
    k.caption = s("其它出库报表");
    k.subtitle = s("报损报表");
    k.right = s("其它出库汇总");
    // With an empty partnerColumn, the detail view neither selects nor groups by a party.
    k.partnerColumn.clear(); // no party shown
    k.locationLabel = s("出库仓库："), k.locationTitle = s("出库仓库");
    k.productPrice = s("售价");
    titled(k, "出货");
    k.tabs = {detailTab(s("其它出库明细表"), s("其它出库明细")),
              summaryTab(V::Product, s("其它出库汇总表"), s("其它出库汇总"))};
    k.productGroupFilter = list({"l.品名", "h.货位", "l.编码"});
    // Here the category run drops 货位 from the product grouping, while the filter run keeps it.
    k.productGroupCategory = list({"l.品名", "l.编码"});
    kinds << k;
    return kinds;
}

} // namespace

const QList<DocumentReportKind> &documentReportKinds()
{
    // Function-local static initialisation builds the list once, on first use.
    static const QList<DocumentReportKind> kinds = makeKinds();
    return kinds;
}

const DocumentReportKind *documentReportKind(const QString &windowClass)
{
    // Linear search that returns the first match; the pointer points into the static list and
    // stays valid for the rest of the program.
    for (const DocumentReportKind &k : documentReportKinds())
        if (k.windowClass == windowClass) return &k;
    return nullptr;
}

} // namespace reports
