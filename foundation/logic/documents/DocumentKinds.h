#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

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

// One row per kind: the only place that names a kind's tables. A new kind is one row here.
struct DocumentKindInfo {
    TDocumentKind kind;
    QStringView prefix;      // case-sensitive: "DBd", "ysk", "yfk"
    QStringView numberTable; // the table whose column holds the number: a document's head table
    QStringView numberColumn;
    QStringView lineTable = {};          // a document's lines ("" for records without lines)
    QStringView lineLocationColumn = {}; // the location of a line ("" when the head's 货位 names it)
    bool linesFreezeUnits = false;       // a product on such a line keeps its units as they are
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
// The line tables whose products keep their units, each once, in table order.
QStringList unitFreezingLineTables();
