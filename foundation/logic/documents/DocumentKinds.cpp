#include "foundation/logic/documents/DocumentKinds.h"

#include <QList>

namespace {
using K = TDocumentKind;
// Transfers post two locations; their line names the receiving one here (出货仓库 is the other).
constexpr DocumentKindInfo kKinds[] = {
    {.kind = K::dkSale,
     .prefix = u"X",
     .numberTable = u"销售主",
     .numberColumn = u"单号",
     .lineTable = u"销售子",
     .lineLocationColumn = u"出货仓库",
     .linesFreezeUnits = true,
     .entryRight = u"出货单开票",
     .stock = StockEffect::Out,
     .ledger = LedgerEffect::Receivable,
     .ledgerSign = +1,
     .completes = K::dkCustomerOrder,
     .wholeReturn = K::dkSalesReturn,
     .logNoun = u"销售单据",
     .copySummary = u"销售出货",
     .partyMissing = u"请正确输入客户名称!",
     .columns = {.partyCode = u"客户编码",
                 .partyName = u"客户名称",
                 .account = u"帐户",
                 .rounding = u"本次收款",
                 .price = u"售价",
                 .enteredPrice = u"件售价",
                 .previousPrice = u"成本价",
                 .lineRemark = u"有效期",
                 .productionDate = u"备注"},
     .stockAtPurchasePrice = true,
     .hiddenParty = u"商场POS直接客户",
     .locationKey = u"销售出货",
     .discountKey = u"销售出货默认折扣"},
    {K::dkSalesReturn, u"XT", u"销售退货主", u"单号", u"销售退货子", u"出货仓库", true},
    {K::dkCustomerOrderMenu, u"DD", u"客户订单主", u"单号", u"客户订单子", u"出货仓库"},
    {K::dkCustomerOrder, u"GX", u"客户订单主", u"单号", u"客户订单子", u"出货仓库"},
    // Both order windows write one set of orders; a window's row decides its numbers and questions.
    {.kind = K::dkPurchaseOrder,
     .prefix = u"GJ",
     .numberTable = u"采购订单主",
     .numberColumn = u"单号",
     .lineTable = u"采购订单子",
     .lineLocationColumn = u"入库仓库",
     .linesFreezeUnits = true,
     .entryRight = u"进货订单开票",
     .logNoun = u"采购订单单据",
     .partyMissing = u"请正确输入供应商名称!",
     .completionColumn = u"完成标志",
     .deliveryDateColumn = u"交货日期",
     .refusesReverseOfFinished = true,
     .reverseQuestion = u"确定要反审单据吗？"},
    {.kind = K::dkPurchaseOrderMenu,
     .prefix = u"G",
     .numberTable = u"采购订单主",
     .numberColumn = u"单号",
     .lineTable = u"采购订单子",
     .lineLocationColumn = u"入库仓库",
     .linesFreezeUnits = true,
     .entryRight = u"进货订单开票",
     .logNoun = u"采购订单单据",
     .partyMissing = u"请正确输入供应商名称!",
     .completionColumn = u"完成标志",
     .deliveryDateColumn = u"交货日期",
     .linesMarkProgress = true,
     .storesPreviousPrice = false,
     .approveQuestion = u"此订单还没有完成,您确实要强制审核单据吗？",
     .reverseQuestion = u"此订单已经完成业务,您真的要反审单据吗？",
     .approvesSilently = true},
    {.kind = K::dkPurchaseReceipt,
     .prefix = u"J",
     .numberTable = u"进货主",
     .numberColumn = u"单号",
     .lineTable = u"进货子",
     .lineLocationColumn = u"入库仓库",
     .linesFreezeUnits = true,
     .entryRight = u"采购进货开票",
     .stock = StockEffect::In,
     .ledger = LedgerEffect::Payable,
     .ledgerSign = +1,
     .completes = K::dkPurchaseOrder,
     .wholeReturn = K::dkPurchaseReturn,
     .logNoun = u"进货单据",
     .copySummary = u"复制入库单",
     .partyMissing = u"请正确输入供应商名称!",
     .setsPurchasePrice = true,
     .setsProductionDate = true},
    {.kind = K::dkPurchaseReturn,
     .prefix = u"CH",
     .numberTable = u"退货主",
     .numberColumn = u"单号",
     .lineTable = u"退货子",
     .lineLocationColumn = u"退货仓库",
     .linesFreezeUnits = true,
     .entryRight = u"采购退货开票",
     .stock = StockEffect::Out,
     .ledger = LedgerEffect::Payable,
     .ledgerSign = -1,
     .logNoun = u"采购退货单据",
     .partyMissing = u"请正确输入供应商名称!",
     .approveQuestion = u"审核单据后不能再修改数据,您确实要审核单据吗？"},
    // Other issues and receipts name no party and book no money.
    {.kind = K::dkOtherOut,
     .prefix = u"QT",
     .numberTable = u"其它出库主",
     .numberColumn = u"单号",
     .lineTable = u"其它出库子",
     .lineLocationColumn = u"出货仓库",
     .linesFreezeUnits = true,
     .entryRight = u"其它出库开票",
     .stock = StockEffect::Out,
     .logNoun = u"其它出库单据",
     .columns = {.partyCode = u"客户编码",
                 .partyName = u"客户名称",
                 .account = u"帐户",
                 .rounding = u"本次收款",
                 .price = u"售价",
                 .enteredPrice = u"件售价",
                 .previousPrice = u"成本价",
                 .lineRemark = u"备注",
                 .productionDate = u""},
     .stockAtPurchasePrice = true,
     .locationKey = u"其它出库",
     .approveQuestion = u"单据审核后不能修改,您确实要审核单据吗？",
     .reverseQuestion = u"真的要反审单据吗？",
     .storesLinePrice = false,
     .storesEnteredUnit = true},
    {.kind = K::dkOtherIn,
     .prefix = u"OJ",
     .numberTable = u"其它入库主",
     .numberColumn = u"单号",
     .lineTable = u"其它入库子",
     .lineLocationColumn = u"入库仓库",
     .linesFreezeUnits = true,
     .entryRight = u"其它入库开票",
     .stock = StockEffect::In,
     .logNoun = u"其它入库单据",
     .columns = {.lineRemark = u"", .productionDate = u""},
     .locationKey = u"其它入库",
     .storesPreviousPrice = false,
     .approveQuestion = u"单据审核后将不能修改数据,您确实要审核单据吗？",
     .reverseQuestion = u"真的要反审单据吗？"},
    {K::dkStocktake, u"PD", u"盘点主", u"单号", u"盘点子", u"", true},
    {K::dkTransfer, u"DBd", u"库存调拨主", u"单号", u"库存调拨子", u"入库仓库", true},
    {K::dkLendReturn, u"JC", u"归还主", u"单号", u"归还子", u"出货仓库"},
    {K::dkTillSale, u"POS", u"销售主", u"单号", u"销售子", u"出货仓库", true},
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

QStringList unitFreezingLineTables()
{
    QStringList tables;
    for (const DocumentKindInfo &k : kKinds)
        if (k.linesFreezeUnits && !tables.contains(k.lineTable.toString())) tables << k.lineTable.toString();
    return tables;
}
