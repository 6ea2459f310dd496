#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "foundation/logic/text/Money.h"

#include <QString>

class Tdata;

// The money row an approved document owes or is owed.
struct LedgerEntry {
    QString documentNumber; // 处理单据
    QString orderNumber;    // 订单号
    QString party;          // the supplier's or customer's name
    Money total;            // the document's stored total (bookDocumentLedger applies the kind's sign)
    Money rounding;         // 去零头
    QString invoiceNumber;  // 发票号
    QString today;          // 发生日期, 付款日期, 录入日期
};

// Inserts one payable row (code MakeDocumentNumber "YF", 已付金额 0, 还欠进货款 = total − rounding,
// "未付清") unless the document already has one. True when a row was written. Expects an open transaction.
Result<bool> BookPayable(const Tdata &data, const LedgerEntry &entry);
// The approval's money step for the kind's LedgerEffect: nothing when the document's total is not above 0;
// otherwise the payable or receivable row with the kind's sign on its amounts. True when booked.
Result<bool> bookDocumentLedger(const Tdata &data, const DocumentKindInfo &kind, const LedgerEntry &entry);
// The reversal's money step: deletes the document's payable or receivable rows.
Result<void> removeDocumentLedger(const Tdata &data, const DocumentKindInfo &kind, const QString &documentNumber);
// True when a payment (or receipt) names the document: its reversal is refused then.
Result<bool> documentHasSettlements(const Tdata &data, const DocumentKindInfo &kind, const QString &documentNumber);
