#pragma once

#include <QString>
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

// What a kind's number looks like and where it is kept.
struct DocumentKindInfo {
    TDocumentKind kind;
    QStringView prefix;      // case-sensitive: "DBd", "ysk", "yfk"
    QStringView numberTable; // the table whose column holds the number
    QStringView numberColumn;
};

const DocumentKindInfo &documentKind(TDocumentKind kind);
// The kind a prefix numbers, or nullptr for a prefix no kind uses.
const DocumentKindInfo *documentKindByPrefix(const QString &prefix);
// Every kind, in the order above.
QList<DocumentKindInfo> DocumentNumberPrefixes();
