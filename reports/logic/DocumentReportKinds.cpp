#include "reports/logic/DocumentReportKinds.h"

namespace reports {

namespace {

using V = DocumentReportView;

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

QList<DocumentReportKind> makeKinds()
{
    QList<DocumentReportKind> kinds;
    DocumentReportKind k;

    k = {};
    k.windowClass = s("Tcgjh_report_frm");
    k.caption = s("采购进货报表");
    k.right = s("采购报表汇总");
    k.header = s("进货主"), k.lines = s("进货子");
    k.side = PartnerSide::Supplier, k.partnerColumn = s("公司名"), k.partnerLabel = s("供应商："),
    k.partnerTitle = s("供应商");
    k.lineLocation = s("入库仓库"), k.locationLabel = s("入库仓库："), k.locationTitle = s("入库仓库");
    k.linePrice = s("进价"), k.productPrice = s("进价");
    k.detailQuantityTitle = k.summaryQuantityTitle = s("进货数量");
    k.detailAmountTitle = k.summaryAmountTitle = s("进货金额");
    k.dateTitle = s("进货日期");
    k.tabs = {{V::Detail, s("采购进货明细表"), s("导出明细报表"), s("MenuItem1"), s("采购明细")},
              {V::Partner, s("采购进货汇总表"), s("导出汇总报表"), s("MenuItem3"), s("采购汇总")},
              {V::Product, s("商品进货汇总"), s("导出商品进货汇总"), s("N5"), s("采购汇总")}};
    k.partnerGroupFilter = k.partnerGroupCategory = list({"l.品名", "h.货位", "l.编码", "h.公司名"});
    k.productGroupFilter = k.productGroupCategory = list({"l.品名", "h.货位", "l.编码"});
    kinds << k;

    k.windowClass = s("Tcgth_report_frm");
    k.caption = s("采购退货报表");
    k.header = s("退货主"), k.lines = s("退货子");
    k.lineLocation = s("退货仓库"), k.locationLabel = s("出库仓库："), k.locationTitle = s("退货出库仓库");
    k.detailQuantityTitle = k.summaryQuantityTitle = s("退货数量");
    k.detailAmountTitle = k.summaryAmountTitle = s("退货金额");
    k.dateTitle = s("退货日期");
    k.tabs = {{V::Detail, s("采购退货明细表"), s("导出明细报表"), s("MenuItem1"), s("采购明细")},
              {V::Partner, s("采购退货汇总表"), s("导出汇总报表"), s("MenuItem3"), s("采购汇总")},
              {V::Product, s("采购商品退货汇总"), s("导出商品退货汇总"), s("N5"), s("采购汇总")}};
    kinds << k;

    k = {};
    k.windowClass = s("Treport_sell_new_frm");
    k.caption = s("销售汇总表");
    k.right = s("商品销售汇总");
    k.header = s("销售主"), k.lines = s("销售子");
    k.side = PartnerSide::Customer, k.partnerColumn = s("客户名称"), k.partnerLabel = s("销售客户："),
    k.partnerTitle = s("客户");
    k.lineLocation = s("出货仓库"), k.locationLabel = s("出货仓库："), k.locationTitle = s("销售出货仓库");
    k.linePrice = s("售价"), k.productPrice = s("售价"), k.filterShowsProductPrice = true;
    k.detailQuantityTitle = k.summaryQuantityTitle = s("销售数量");
    k.detailAmountTitle = k.summaryAmountTitle = s("销售金额");
    k.dateTitle = s("销售日期");
    k.tabs = {{V::Detail, s("销售出货明细表"), s("导出明细报表"), s("MenuItem1"), s("销售明细")},
              {V::Partner, s("销售出货汇总表"), s("导出汇总报表"), s("MenuItem3"), s("销售数据汇总")},
              {V::Product, s("商品销售汇总"), s("导出商品销售汇总"), s("N5"), s("销售数据汇总")},
              {V::Ranking, s("客户销售排行"), s("导出客户销售排行"), s("N7"), s("销售数据汇总")}};
    k.partnerGroupFilter = list({"l.品名", "l.出货仓库", "l.编码", "h.客户名称"});
    k.partnerGroupCategory = list({"l.品名", "h.货位", "l.编码", "h.客户名称"});
    k.productGroupFilter = list({"l.品名", "l.出货仓库", "l.编码"});
    k.productGroupCategory = list({"l.品名", "h.货位", "l.编码"});
    kinds << k;

    k = {};
    k.windowClass = s("Tfrm_report_khth_new");
    k.caption = s("销售退货汇总表");
    k.right = s("客户退货汇总");
    k.header = s("销售退货主"), k.lines = s("销售退货子");
    k.side = PartnerSide::Customer, k.partnerColumn = s("客户名称"), k.partnerLabel = s("退货客户："),
    k.partnerTitle = s("退货客户");
    k.lineLocation = s("出货仓库"), k.locationLabel = s("入货仓库："), k.locationTitle = s("退货入库仓库");
    k.linePrice = s("售价"), k.productPrice = s("售价");
    k.detailQuantityTitle = s("退货数量"), k.detailAmountTitle = s("退货金额");
    k.summaryQuantityTitle = s("销售退货数量"), k.summaryAmountTitle = s("销售退货金额");
    k.dateTitle = s("退货日期");
    k.tabs = {{V::Detail, s("销售退货明细表"), s("导出明细报表"), s("MenuItem1"), s("销售退货明细")},
              {V::Partner, s("销售退货汇总表"), s("导出汇总报表"), s("MenuItem3"), s("销售退货数据汇总")},
              {V::Product, s("销售退货商品汇总"), s("导出退货商品汇总"), s("N5"), s("销售退货数据汇总")}};
    k.partnerGroupFilter = k.partnerGroupCategory = list({"l.品名", "l.编码", "h.客户名称"});
    k.productGroupFilter = k.productGroupCategory = list({"l.品名", "l.编码"});
    kinds << k;

    k = {};
    k.windowClass = s("Tfrm_report_other_input_new");
    k.caption = s("其它入库汇总表");
    k.subtitle = s("报溢汇总");
    k.right = s("其它入库汇总");
    k.header = s("其它入库主"), k.lines = s("其它入库子");
    k.partnerColumn = s("公司名"), k.partnerTitle = s("公司名");
    k.lineLocation = s("入库仓库"), k.locationLabel = s("入库仓库："), k.locationTitle = s("入库仓库");
    k.linePrice = s("进价"), k.productPrice = s("进价");
    k.detailQuantityTitle = k.summaryQuantityTitle = s("入库数量");
    k.detailAmountTitle = k.summaryAmountTitle = s("入库金额");
    k.dateTitle = s("入库日期");
    k.tabs = {{V::Detail, s("其它入库明细表"), s("导出明细报表"), s("MenuItem1"), s("其它入库明细")},
              {V::Product, s("其它入库汇总表"), s("导出汇总报表"), s("MenuItem3"), s("其它入库汇总")}};
    k.productGroupFilter = k.productGroupCategory = list({"l.品名", "h.货位", "l.编码", "h.公司名"});
    kinds << k;

    k = {};
    k.windowClass = s("Tfrm_report_other_sell_new");
    k.caption = s("其它出库报表");
    k.subtitle = s("报损报表");
    k.right = s("其它出库汇总");
    k.header = s("其它出库主"), k.lines = s("其它出库子");
    k.lineLocation = s("出货仓库"), k.locationLabel = s("出库仓库："), k.locationTitle = s("出库仓库");
    k.linePrice = s("售价"), k.productPrice = s("售价");
    k.detailQuantityTitle = k.summaryQuantityTitle = s("出货数量");
    k.detailAmountTitle = k.summaryAmountTitle = s("出货金额");
    k.dateTitle = s("出货日期");
    k.tabs = {{V::Detail, s("其它出库明细表"), s("导出明细报表"), s("MenuItem1"), s("其它出库明细")},
              {V::Product, s("其它出库汇总表"), s("导出汇总报表"), s("MenuItem3"), s("其它出库汇总")}};
    k.productGroupFilter = list({"l.品名", "h.货位", "l.编码"});
    k.productGroupCategory = list({"l.品名", "l.编码"});
    kinds << k;
    return kinds;
}

} // namespace

const QList<DocumentReportKind> &documentReportKinds()
{
    static const QList<DocumentReportKind> kinds = makeKinds();
    return kinds;
}

const DocumentReportKind *documentReportKind(const QString &windowClass)
{
    for (const DocumentReportKind &k : documentReportKinds())
        if (k.windowClass == windowClass) return &k;
    return nullptr;
}

} // namespace reports
