#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Every kind of numbered document or record.
enum class TDocumentKind {
    dkSale,
    dkSalesReturn,
    dkCustomerOrderMenu,
    dkCustomerOrder,
    dkPurchaseOrder,
    dkPurchaseOrderMenu,
    dkPurchaseReceipt,
    dkPurchaseReturn,
    dkOtherOut,
    dkOtherIn,
    dkStocktake,
    dkTransfer,
    dkLendReturn,
    dkTillSale,
    dkReceivable,
    dkReceivableEntry,
    dkPayable,
    dkPayableEntry,
    dkReceipt,
    dkPayment,
    dkCashJournal,
    dkBankTransfer,
    dkOtherIncome,
    dkOtherExpense,
};

// What approving a document does to stock: In adds its lines to their locations, Out takes them away.
enum class StockEffect { None, In, Out, Transfer, Stocktake };
// The money row an approval books: a payable to the supplier or a receivable from the customer.
enum class LedgerEffect { None, Payable, Receivable };

// The columns whose names differ between the kinds that share the document shape.
struct DocumentColumns {
    QStringView partyCode = u"供应商";        // head: the supplier's or customer's code
    QStringView partyName = u"公司名";        // head: their name
    QStringView account = u"账户";            // head: the bank or cash account
    QStringView rounding = u"本次付款";       // head: the amount taken off the total (去零头)
    QStringView price = u"进价";              // line: price per smallest unit
    QStringView enteredPrice = u"件进价";     // line: price per entered unit
    QStringView previousPrice = u"原进价";    // line: the product's price before the save
    QStringView lineRemark = u"保质期";       // line: the remark the grid's 备注 column holds
    QStringView productionDate = u"生产日期"; // line: the production date
    QStringView date = u"日期";               // head: the document's date
    QStringView time = u"时间";               // head: the document's time
    QStringView approvalDate = u"日期";       // head: the column an approval sets to the day of approval
    QStringView quantityTotal = u"数量合计";  // head: the quantity total
    QStringView amountTotal = u"金额合计";    // head: the amount total
};

// One row per kind: the only place that names a kind's tables. A new kind is one row here. Every column it
// names is one its table has; the empty name means "not used". namedColumnsOf lists them.
struct DocumentKindInfo {
    TDocumentKind kind;
    QStringView prefix;      // case-sensitive: "DBd", "ysk", "yfk"
    QStringView numberTable; // the table whose column holds the number: a document's head table
    QStringView numberColumn;
    QStringView lineTable = {};          // a document's lines ("" for records without lines)
    QStringView lineLocationColumn = {}; // the location of a line ("" when the head's 货位 names it)
    bool linesFreezeUnits = false;       // a product on such a line keeps its units as they are

    // Document kinds the engine saves, approves and reverses (stock != None or ledger != None):
    QStringView entryRight = {}; // checked before the entry window opens
    StockEffect stock = StockEffect::None;
    LedgerEffect ledger = LedgerEffect::None;
    int ledgerSign = +1;                                     // -1 for returns: the money row carries negative amounts
    std::optional<TDocumentKind> completes = std::nullopt;   // the order that approving this kind finishes
    std::optional<TDocumentKind> wholeReturn = std::nullopt; // the kind a whole return of this kind makes
    QStringView logNoun = {};         // "进货单据": the log rows read "新增进货单据,单据号为:J…"
    QStringView approvalLogNoun = {}; // the noun of the approval and reversal rows where it differs
    QStringView copySummary = {};     // 摘要 of a copy or a whole return made from this kind
    bool copyRedatesLines = false;    // a copy's lines carry today as 生产日期 (else the source's)
    QStringView partyMissing = {};    // the message when a document is saved without its supplier or customer
                                      // ("" for kinds that name no party)
    QStringView partyTable = {};      // where the party's 编码 must exist: 供应商, 客户 or 借货人表
    bool setsPurchasePrice = false;   // a saved line with a price above 0 sets 商品.进价 (per smallest unit)
    bool setsProductionDate = false;  // a saved line sets 商品.生产日期
    DocumentColumns columns = {};
    // the party's name in partyTable: a head's party name must be the name of its party code
    QStringView partyNameColumn = u"公司名";
    bool stockAtPurchasePrice = false;  // stock moves at quantity × the product's current 进价, not the line amount
    QStringView hiddenParty = {};       // a party whose documents the entry window never pages through
    QStringView locationKey = {};       // bdchange.ini key of the default line location
    QStringView discountKey = {};       // bdchange.ini key of the default discount ("" for 1)
    QStringView linePartyColumn = {};   // a saved line carries the head's party code in this column
    QStringView outLocationColumn = {}; // a transfer's line: the location the goods leave (出货仓库)
    QStringView approvalRefusedAccount = {}; // approval is refused while the head's account column holds this
    QStringView approvalRefusedMessage = {}; // ... with these words

    // Orders (their heads carry 完成标志 "未完成"/"已完成" and 交货日期):
    QStringView completionColumn = {};       // "完成标志"; a finished order is never changed by a save
    QStringView deliveryDateColumn = {};     // "交货日期"; kept when a save brings none
    bool refusesReverseOfFinished = false;   // reversing a finished order is refused
    bool approvalReopens = false;            // approval writes 完成标志 "未完成" unless an approved document
                                             // still delivers the order
    bool linesMarkProgress = false;          // saved lines carry 完成数量 and 完成金额 -1
    bool storesPreviousPrice = true;         // false: saved lines carry 原进价 0
    QStringView approveQuestion = {};        // the approval's question when it differs from the shared one
    QStringView reverseQuestion = {};        // the reversal's question when it differs from the shared one
    bool approvesSilently = false;           // no message follows a successful approval
    bool approvesWithoutQuestion = false;    // the approval asks nothing first
    QStringView approvedMessage = {};        // the message after an approval when it differs from the shared one
    QStringView finishedReverseRefusal = {}; // the refusal of reversing a finished order (refusesReverseOfFinished)
    QStringView settlementColumn = {};       // "结算标志" of an order head: a change keeps the stored one
    bool writesSettlement = false; // instead every save writes "已付清" when 金额合计 equals 本次收款, else "未付清"

    // Documents whose lines keep only the entered price (stock documents without money, orders):
    bool storesLinePrice = true;    // false: the line's price per smallest unit is stored as 0
    bool storesEnteredUnit = false; // 单位 holds the entered unit, "件" stored as "个"

    // The lookup's sort box: its columns, comma-separated ("": the shared list with the kind's party columns),
    // and the column a lookup sorts by while none is chosen ("": 日期).
    QStringView lookupSorts = {};
    QStringView lookupDefaultSort = {};
    // Columns a lookup lists beyond the shared ones in its head list, after 操作员 ("业务员"), comma-separated.
    QStringView lookupHeadExtras = {};
    // Every column of a lookup's line list in its order ("": the supplier documents' list, 件进价 before 进率).
    QStringView lookupLines = {};
    // What the warning about a line's deleted location calls that location.
    QStringView locationNoun = u"存放仓库";

    // Whether the document engine handles this kind (it has lines and an approval).
    constexpr bool isEngineKind() const { return !lineTable.isEmpty() && !logNoun.isEmpty(); }
};

const DocumentKindInfo &documentKind(TDocumentKind kind);
// The kind a prefix numbers, or nullptr for a prefix no kind uses.
const DocumentKindInfo *documentKindByPrefix(const QString &prefix);
// Every kind, in the order above.
QList<DocumentKindInfo> DocumentNumberPrefixes();
// The head table of a kind (销售主 for dkSale).
inline QString headerTableOf(TDocumentKind kind)
{
    return documentKind(kind).numberTable.toString();
}
inline QString lineTableOf(TDocumentKind kind)
{
    return documentKind(kind).lineTable.toString();
}
// A column a kind's row names, with the table that holds it.
struct NamedColumn {
    QString table, column;
};
// Every column the row names (its number, head, line, order and lookup columns), the empty names left out.
QList<NamedColumn> namedColumnsOf(const DocumentKindInfo &kind);
// The columns a lookup of the kind offers to sort by, and the one it sorts by while none is chosen.
QStringList lookupSortColumnsOf(const DocumentKindInfo &kind);
QString lookupDefaultSortOf(const DocumentKindInfo &kind);
// The line tables whose products keep their units, each once, in table order.
QStringList unitFreezingLineTables();
