/*
 * Defines the constant table of every document and record kind, and the lookups the rest of the
 * program makes against it. Document rows name their head and line tables, columns, rights, stock
 * and ledger effects, questions and lookup columns. A field left out keeps its DocumentKindInfo
 * default, and the DocumentColumns defaults are the supplier-side names. Rows without a logNoun
 * (the till sale and the record kinds built by record()) fail isEngineKind(). Several rows share
 * tables: sale and till sale write 销售主, both customer-order rows write 客户订单主 and both
 * purchase-order rows write 采购订单主, so a table alone does not identify a kind. The table is
 * read-only and reached only through the functions below, which can be called in any order.
 */
#include "foundation/logic/documents/DocumentKinds.h"

#include <QList>

namespace {
using K = TDocumentKind;
// The customer-side documents' columns; they differ in the grid's remark and date columns.
constexpr DocumentColumns customerColumns(QStringView lineRemark, QStringView productionDate)
{
    // Only the party, account, rounding and price columns and the two passed line columns get
    // customer-side names; previousPrice maps onto 成本价, while date, time, approval date and the
    // two totals keep the DocumentColumns defaults.
    return {.partyCode = u"客户编码",
            .partyName = u"客户名称",
            .account = u"帐户",
            .rounding = u"本次收款",
            .price = u"售价",
            .enteredPrice = u"件售价",
            .previousPrice = u"成本价",
            .lineRemark = lineRemark,
            .productionDate = productionDate};
}
// The customer-side documents without the sale's extra line columns: the grid's remark is the line's 备注.
constexpr DocumentColumns kCustomerLines = customerColumns(u"备注", u"生产日期");
// Lines without a production date (customer orders, other issues, lending).
constexpr DocumentColumns kUndatedCustomerLines = customerColumns(u"备注", u"");
// The sale's lines (the back office's and the till's): the grid's remark is 有效期, its date column 备注.
constexpr DocumentColumns kSaleLines = customerColumns(u"有效期", u"备注");
// The customer documents' lookups: their sort columns and the columns of their line list, in order.
constexpr QStringView kCustomerSorts = u"单号,客户编码,客户名称,金额合计,审核标志,日期,时间,操作员,业务员";
// The other issues' and receipts' lookups sort by these alone (their heads name no party).
constexpr QStringView kOtherDocumentSorts = u"单号,金额合计,审核标志,日期,时间,操作员";
// Shared by the sale, the sales return, the GX customer order, other issues and the lend return;
// the DD order row lists the same columns in its own order instead.
constexpr QStringView kCustomerLookupLines =
    u"序号,单号,品名,编码,单位,售价,数量,金额,大单位,件数量,进率,件售价,原售价,出货仓库,备注,成本价,客户编码,颜色";
// Records without lines name no document columns.
constexpr DocumentColumns kNoColumns{.partyCode = u"",
                                     .partyName = u"",
                                     .account = u"",
                                     .rounding = u"",
                                     .price = u"",
                                     .enteredPrice = u"",
                                     .previousPrice = u"",
                                     .lineRemark = u"",
                                     .productionDate = u"",
                                     .date = u"",
                                     .time = u"",
                                     .approvalDate = u"",
                                     .quantityTotal = u"",
                                     .amountTotal = u""};
// Builds the row of a record kind: lineTable and logNoun stay empty, so isEngineKind() is false,
// and every column name is empty, so namedColumnsOf reports only the number column. For example,
// record(K::dkReceipt, u"SK", u"销售收款表", u"收款单编码") yields the single pair (销售收款表, 收款单编码).
constexpr DocumentKindInfo record(TDocumentKind kind, QStringView prefix, QStringView table, QStringView column)
{
    // kNoColumns is needed because the DocumentColumns defaults name supplier-side columns (供应商,
    // 进价, …), which namedColumnsOf would otherwise report for the record's table.
    return {.kind = kind, .prefix = prefix, .numberTable = table, .numberColumn = column, .columns = kNoColumns};
}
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
     .copySummary = u"复制销售单",
     .partyMissing = u"请正确输入客户名称!",
     .partyTable = u"客户",
     .columns = kSaleLines,
     .stockAtPurchasePrice = true,
     .hiddenParty = u"商场POS直接客户",
     .locationKey = u"销售出货",
     .discountKey = u"销售出货默认折扣",
     .linePartyColumn = u"客户编码",
     .approveQuestion = u"单据审核后将不能修改数据,您确实要审核单据吗？？",
     .reverseQuestion = u"真的要反审单据吗？(如果存在相应的应收款也会被同时删除)",
     .storesEnteredUnit = true,
     .lookupSorts = kCustomerSorts,
     .lookupDefaultSort = u"客户名称",
     .lookupHeadExtras = u"业务员",
     .lookupLines = kCustomerLookupLines,
     .locationNoun = u"出货仓库"},
    {.kind = K::dkSalesReturn,
     .prefix = u"XT",
     .numberTable = u"销售退货主",
     .numberColumn = u"单号",
     .lineTable = u"销售退货子",
     .lineLocationColumn = u"出货仓库",
     .linesFreezeUnits = true,
     .entryRight = u"销售退货开票",
     .stock = StockEffect::In,
     .ledger = LedgerEffect::Receivable,
     .ledgerSign = -1,
     .logNoun = u"客户退货单据",
     .partyMissing = u"请正确输入客户名称!",
     .partyTable = u"客户",
     .columns = kCustomerLines,
     .stockAtPurchasePrice = true,
     .locationKey = u"销售退货",
     .linePartyColumn = u"客户编码",
     .reverseQuestion = u"真的要反审单据吗？(如果存在相应的应收款也会被同时删除)",
     .approvesWithoutQuestion = true,
     .storesEnteredUnit = true,
     .lookupSorts = kCustomerSorts,
     .lookupDefaultSort = u"客户名称",
     .lookupHeadExtras = u"业务员",
     .lookupLines = kCustomerLookupLines,
     .locationNoun = u"出货仓库"},
    // Both customer-order windows write one set of orders; a window's row decides its numbers and questions.
    {.kind = K::dkCustomerOrderMenu,
     .prefix = u"DD",
     .numberTable = u"客户订单主",
     .numberColumn = u"单号",
     .lineTable = u"客户订单子",
     .lineLocationColumn = u"出货仓库",
     .entryRight = u"出货订单开票",
     .logNoun = u"销售订单单据",
     .partyMissing = u"请正确输入客户名称!",
     .partyTable = u"客户",
     .columns = kUndatedCustomerLines,
     .linePartyColumn = u"客户编码",
     .completionColumn = u"完成标志",
     .deliveryDateColumn = u"交货日期",
     .approvalReopens = true,
     .approveQuestion = u"此订单还没有完成,你要强制审核吗？？",
     .reverseQuestion = u"此单据已完成,你真的要反审单据吗？",
     .approvedMessage = u"审核成功！",
     .settlementColumn = u"结算标志",
     .writesSettlement = true,
     .storesLinePrice = false,
     .storesEnteredUnit = true,
     .lookupSorts = kCustomerSorts,
     .lookupDefaultSort = u"客户名称",
     .lookupHeadExtras = u"业务员",
     .lookupLines = u"序号,单号,编码,品名,单位,件数量,件售价,进率,金额,售价,数量,大单位,原售价,出货仓库,备注,成本价,"
                    u"客户编码,颜色"},
    {.kind = K::dkCustomerOrder,
     .prefix = u"GX",
     .numberTable = u"客户订单主",
     .numberColumn = u"单号",
     .lineTable = u"客户订单子",
     .lineLocationColumn = u"出货仓库",
     .entryRight = u"出货订单开票",
     .logNoun = u"销售订单单据",
     .approvalLogNoun = u"客户销售订单",
     .partyMissing = u"请正确输入客户名称!",
     .partyTable = u"客户",
     .columns = kUndatedCustomerLines,
     .locationKey = u"销售出货",
     .linePartyColumn = u"客户编码",
     .completionColumn = u"完成标志",
     .deliveryDateColumn = u"交货日期",
     .refusesReverseOfFinished = true,
     .reverseQuestion = u"反审单据吗？",
     .approvesSilently = true,
     .approvesWithoutQuestion = true,
     .finishedReverseRefusal = u"本订单已经在销售开单中完成了订单导入!本单不能反审核",
     .settlementColumn = u"结算标志",
     .storesLinePrice = false,
     .storesEnteredUnit = true,
     .lookupSorts = kCustomerSorts,
     .lookupDefaultSort = u"客户名称",
     .lookupHeadExtras = u"业务员",
     .lookupLines = kCustomerLookupLines},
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
     .partyTable = u"供应商",
     .locationKey = u"采购入库",
     .completionColumn = u"完成标志",
     .deliveryDateColumn = u"交货日期",
     .refusesReverseOfFinished = true,
     .reverseQuestion = u"确定要反审单据吗？",
     .approvedMessage = u"审核成功.",
     .finishedReverseRefusal = u"对不起,此采购订单已经完成业务导入数据,不能反审核!"},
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
     .partyTable = u"供应商",
     .completionColumn = u"完成标志",
     .deliveryDateColumn = u"交货日期",
     .linesMarkProgress = true,
     .storesPreviousPrice = false,
     .approveQuestion = u"此订单还没有完成,您确实要强制审核单据吗？",
     .reverseQuestion = u"此订单已经完成业务,您真的要反审单据吗？",
     .approvesSilently = true,
     .lookupLines = u"序号,单号,品名,编码,单位,数量,金额,大单位,件数量,进率,件进价,原进价,进价,入库仓库"},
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
     .copyRedatesLines = true,
     .partyMissing = u"请正确输入供应商名称!",
     .partyTable = u"供应商",
     .setsPurchasePrice = true,
     .setsProductionDate = true,
     .locationKey = u"采购入库"},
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
     .partyTable = u"供应商",
     .columns = {.lineRemark = u"", .productionDate = u""}, // a return's lines keep no remark and no date
     .locationKey = u"采购退货",
     .storesPreviousPrice = false,
     .approveQuestion = u"审核单据后不能再修改数据,您确实要审核单据吗？",
     .lookupLines = u"序号,单号,品名,编码,单位,数量,金额,大单位,件数量,进率,件进价,原进价,进价,退货仓库"},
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
     .columns = kUndatedCustomerLines,
     .stockAtPurchasePrice = true,
     .locationKey = u"其它出库",
     .approveQuestion = u"单据审核后不能修改,您确实要审核单据吗？",
     .reverseQuestion = u"真的要反审单据吗？",
     .storesLinePrice = false,
     .storesEnteredUnit = true,
     .lookupSorts = kOtherDocumentSorts,
     .lookupDefaultSort = u"客户名称",
     .lookupLines = kCustomerLookupLines,
     .locationNoun = u"出货仓库"},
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
     .reverseQuestion = u"真的要反审单据吗？",
     .lookupSorts = kOtherDocumentSorts},
    // A sheet counts one location (its head's 货位); approval replaces the counted products' stock there.
    {.kind = K::dkStocktake,
     .prefix = u"PD",
     .numberTable = u"盘点主",
     .numberColumn = u"单号",
     .lineTable = u"盘点子",
     .lineLocationColumn = u"",
     .linesFreezeUnits = true,
     .entryRight = u"库存盘点调整",
     .stock = StockEffect::Stocktake,
     .logNoun = u"盘点单据",
     .columns = {.partyCode = u"",
                 .partyName = u"",
                 .account = u"",
                 .rounding = u"",
                 .price = u"",
                 .enteredPrice = u"进价",
                 .previousPrice = u"",
                 .lineRemark = u"",
                 .productionDate = u"",
                 .date = u"盘点日期",
                 .time = u"盘点时间",
                 .approvalDate = u"审核日期",
                 .quantityTotal = u"盘点数量",
                 .amountTotal = u"盘点金额"},
     .stockAtPurchasePrice = true,
     .approveQuestion = u"单据审核后将更新电脑账面库存,您确实要审核单据吗？",
     .reverseQuestion = u"真的要反审单据吗？",
     .approvedMessage = u"审核成功!库存已更新!"},
    // Each line leaves 出货仓库 and enters 入库仓库 at the product's 进价; 库存 is not touched.
    {.kind = K::dkTransfer,
     .prefix = u"DBd",
     .numberTable = u"库存调拨主",
     .numberColumn = u"单号",
     .lineTable = u"库存调拨子",
     .lineLocationColumn = u"入库仓库",
     .linesFreezeUnits = true,
     .entryRight = u"库存调拨",
     .stock = StockEffect::Transfer,
     .logNoun = u"库存调拨单据",
     .columns = {.partyCode = u"客户编码",
                 .partyName = u"客户名称",
                 .account = u"帐户",
                 .rounding = u"本次收款",
                 .price = u"成本价",
                 .enteredPrice = u"件售价",
                 .previousPrice = u"原售价",
                 .lineRemark = u"备注",
                 .productionDate = u""},
     .stockAtPurchasePrice = true,
     .outLocationColumn = u"出货仓库",
     .storesPreviousPrice = false,
     .approveQuestion = u"单据审核后不能修改,您确实要审核单据吗？",
     .reverseQuestion = u"真的要反审单据吗？",
     .storesEnteredUnit = true,
     .lookupSorts = u"单号,数量合计,金额合计,审核标志,日期,时间,操作员",
     .lookupDefaultSort = u"客户名称",
     .lookupLines =
         u"序号,单号,品名,编码,单位,数量,金额,大单位,件数量,进率,件售价,原售价,出货仓库,入库仓库,备注,成本价,"
         u"客户编码"},
    // Goods lent to a borrower (借货人表) and their return: no stock, no money.
    {.kind = K::dkLendReturn,
     .prefix = u"JC",
     .numberTable = u"归还主",
     .numberColumn = u"单号",
     .lineTable = u"归还子",
     .lineLocationColumn = u"出货仓库",
     .entryRight = u"借还货管理",
     .logNoun = u"借出归还单据",
     .partyMissing = u"请选择借货人!",
     .partyTable = u"借货人表",
     .columns = kUndatedCustomerLines,
     .partyNameColumn = u"联系人",
     .linePartyColumn = u"客户编码",
     .approvalRefusedAccount = u"借出",
     .approvalRefusedMessage = u"如果你要审核单据请你先将管理性质设为：归还!",
     .approveQuestion = u"单据审核后将不能修改数据,您确实要审核单据吗？？",
     .reverseQuestion = u"真的要反审单据吗？)",
     .approvesSilently = true,
     .lookupLines = kCustomerLookupLines},
    {.kind = K::dkTillSale,
     .prefix = u"POS",
     .numberTable = u"销售主",
     .numberColumn = u"单号",
     .lineTable = u"销售子",
     .lineLocationColumn = u"出货仓库",
     .linesFreezeUnits = true,
     .columns = kSaleLines},
    record(K::dkReceivable, u"YS", u"销售应收款表", u"应收款编码"),
    record(K::dkReceivableEntry, u"ysk", u"销售应收款表", u"处理单据"),
    record(K::dkPayable, u"YF", u"采购应付款表", u"应付款编码"),
    record(K::dkPayableEntry, u"yfk", u"采购应付款表", u"处理单据"),
    record(K::dkReceipt, u"SK", u"销售收款表", u"收款单编码"),
    record(K::dkPayment, u"FK", u"采购付款表", u"付款单编码"),
    record(K::dkCashJournal, u"ZDBM", u"现金明细表", u"自动编码"),
    record(K::dkBankTransfer, u"BK", u"存取款表", u"单据"),
    record(K::dkOtherIncome, u"IN", u"其它费用收入表", u"编码"),
    record(K::dkOtherExpense, u"OU", u"其它费用支出表", u"编码"),
};
} // namespace

// Scans kKinds in order. Each TDocumentKind enumerator has exactly one row, so the loop returns
// for every declared kind, and the reference stays valid for the whole run. A new enumerator needs
// its row here, or a lookup of it reaches Q_UNREACHABLE.
const DocumentKindInfo &documentKind(TDocumentKind kind)
{
    for (const DocumentKindInfo &k : kKinds)
        if (k.kind == kind) return k;
    Q_UNREACHABLE();
}

const DocumentKindInfo *documentKindByPrefix(const QString &prefix)
{
    // Compares the whole string, case-sensitively: "X" finds the sale and "XT" the sales return,
    // while "x" or a full document number finds nothing. No two rows share a prefix, so the first
    // match is the only one.
    for (const DocumentKindInfo &k : kKinds)
        if (k.prefix == prefix) return &k;
    return nullptr;
}

QList<DocumentKindInfo> DocumentNumberPrefixes()
{
    // Copies the rows in table order; their QStringView fields point at string literals, so the
    // copies stay valid after the call.
    return QList<DocumentKindInfo>(std::begin(kKinds), std::end(kKinds));
}

// Walks the row in a fixed order: head columns first (number, head names, order columns, default
// sort, lookup sorts, head extras), then line columns, then the party's name column. Names are not
// deduplicated, so dkSale lists (销售主, 单号) twice: once as its number column and once from its
// lookup sorts.
QList<NamedColumn> namedColumnsOf(const DocumentKindInfo &kind)
{
    const DocumentColumns &c = kind.columns;
    // A record's empty lineTable gives "" here, but it is never paired with a column, because
    // every line-side name of such a row is empty.
    const QString head = kind.numberTable.toString(), lines = kind.lineTable.toString();
    QList<NamedColumn> named;
    // Empty names mean "not used" and are dropped. This also drops the single empty piece that
    // splitting an unset comma list produces.
    const auto add = [&named](const QString &table, QStringView column) {
        if (!column.isEmpty()) named.append({table, column.toString()});
    };
    for (QStringView column : {kind.numberColumn, c.partyCode, c.partyName, c.account, c.rounding, c.date, c.time,
                               c.approvalDate, c.quantityTotal, c.amountTotal, kind.completionColumn,
                               kind.deliveryDateColumn, kind.settlementColumn, kind.lookupDefaultSort})
        add(head, column);
    // Sort columns are head columns. An unset lookupSorts adds nothing here, even though
    // lookupSortColumnsOf then offers the shared list.
    for (QStringView column : QStringView(kind.lookupSorts).split(QLatin1Char(',')))
        add(head, column);
    for (QStringView column : QStringView(kind.lookupHeadExtras).split(QLatin1Char(',')))
        add(head, column);
    // Every lookupLines entry is taken as a line-table column; for dkSale, 出货仓库 and 成本价 of
    // kCustomerLookupLines go under 销售子.
    for (QStringView column : QStringView(kind.lookupLines).split(QLatin1Char(',')))
        add(lines, column);
    // For a transfer, both 入库仓库 (lineLocationColumn) and 出货仓库 (outLocationColumn) are listed under
    // 库存调拨子.
    for (QStringView column : {kind.lineLocationColumn, kind.linePartyColumn, kind.outLocationColumn, c.price,
                               c.enteredPrice, c.previousPrice, c.lineRemark, c.productionDate})
        add(lines, column);
    // partyNameColumn defaults to 公司名 in every row, so it is reported only where partyTable names
    // a table: dkLendReturn gives (借货人表, 联系人) and dkSale gives (客户, 公司名), while other issues give
    // nothing.
    if (!kind.partyTable.isEmpty()) add(kind.partyTable.toString(), kind.partyNameColumn);
    return named;
}

QStringList lookupSortColumnsOf(const DocumentKindInfo &kind)
{
    // A set list is split on commas as written; kOtherDocumentSorts gives six columns, 单号 through
    // 操作员.
    if (!kind.lookupSorts.isEmpty()) return kind.lookupSorts.toString().split(QLatin1Char(','));
    // Otherwise returns the shared nine columns with the kind's party columns in third and fourth
    // place. dkPurchaseReceipt, which keeps the DocumentColumns defaults, gets 供应商 and 公司名 there.
    return {QStringLiteral("单号"),
            QStringLiteral("备注"),
            kind.columns.partyCode.toString(),
            kind.columns.partyName.toString(),
            QStringLiteral("金额合计"),
            QStringLiteral("审核标志"),
            QStringLiteral("日期"),
            QStringLiteral("时间"),
            QStringLiteral("操作员")};
}

QString lookupDefaultSortOf(const DocumentKindInfo &kind)
{
    // dkSale's row yields 客户名称; dkPurchaseReceipt leaves the field unset and yields 日期.
    return kind.lookupDefaultSort.isEmpty() ? QStringLiteral("日期") : kind.lookupDefaultSort.toString();
}

QStringList unitFreezingLineTables()
{
    // Only rows with linesFreezeUnits count, taken in kKinds order.
    QStringList tables;
    for (const DocumentKindInfo &k : kKinds)
        if (k.linesFreezeUnits && !tables.contains(k.lineTable.toString())) tables << k.lineTable.toString();
    return tables;
}
