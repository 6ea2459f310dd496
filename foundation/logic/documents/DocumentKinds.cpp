#include "foundation/logic/documents/DocumentKinds.h"

#include <QList>

namespace {
using K = TDocumentKind;
constexpr DocumentKindInfo kKinds[] = {
    {K::dkSale, u"X", u"销售主", u"单号"},
    {K::dkSalesReturn, u"XT", u"销售退货主", u"单号"},
    {K::dkCustomerOrderMenu, u"DD", u"客户订单主", u"单号"},
    {K::dkCustomerOrder, u"GX", u"客户订单主", u"单号"},
    {K::dkPurchaseOrder, u"GJ", u"采购订单主", u"单号"},
    {K::dkPurchaseOrderMenu, u"G", u"采购订单主", u"单号"},
    {K::dkPurchaseReceipt, u"J", u"进货主", u"单号"},
    {K::dkPurchaseReturn, u"CH", u"退货主", u"单号"},
    {K::dkOtherOut, u"QT", u"其它出库主", u"单号"},
    {K::dkOtherIn, u"OJ", u"其它入库主", u"单号"},
    {K::dkStocktake, u"PD", u"盘点主", u"单号"},
    {K::dkTransfer, u"DBd", u"库存调拨主", u"单号"},
    {K::dkLendReturn, u"JC", u"归还主", u"单号"},
    {K::dkTillSale, u"POS", u"销售主", u"单号"},
    {K::dkReceivable, u"YS", u"销售应收款表", u"应收款编码"},
    {K::dkReceivableEntry, u"ysk", u"销售应收款表", u"处理单据"},
    {K::dkPayable, u"YF", u"采购应付款表", u"应付款编码"},
    {K::dkPayableEntry, u"yfk", u"采购应付款表", u"处理单据"},
    {K::dkReceipt, u"SK", u"销售收款表", u"收款单编码"},
    {K::dkPayment, u"FK", u"采购付款表", u"付款单编码"},
    {K::dkCashJournal, u"ZDBM", u"现金明细表", u"自动编码"},
    {K::dkBankTransfer, u"BK", u"存取款表", u"单据"},
    {K::dkOtherIncome, u"IN", u"其它费用收入表", u"编码"},
    {K::dkOtherExpense, u"OU", u"其它费用支出表", u"编码"},
};
} // namespace

const DocumentKindInfo &documentKind(TDocumentKind kind)
{
    for (const DocumentKindInfo &k : kKinds)
        if (k.kind == kind) return k;
    Q_UNREACHABLE();
}

const DocumentKindInfo *documentKindByPrefix(const QString &prefix)
{
    for (const DocumentKindInfo &k : kKinds)
        if (k.prefix == prefix) return &k;
    return nullptr;
}

QList<DocumentKindInfo> DocumentNumberPrefixes()
{
    return QList<DocumentKindInfo>(std::begin(kKinds), std::end(kKinds));
}
