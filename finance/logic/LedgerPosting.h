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
    bool paid = false;      // paid at once (a cash sale): settled in full, "已付清"
};

// The approved receipt of a sale paid in cash at once (销售收款表): 收款方式 "现金", 审核标志 1, 备注
// "自动审核生成收款单".
struct CashReceipt {
    QString customer; // 客户名称
    QString number;   // 收款单编码 ("SK…")
    QString date;     // 收款日期
    Money amount;     // 收款金额
    QString invoice;  // 发票号
    QString handler;  // 经手人
    QString account;  // 收款去向
    QString document; // 处理单号: the sale's number
};

// Inserts one payable row (code MakeDocumentNumber "YF", 已付金额 0, 还欠进货款 = total − rounding,
// "未付清") unless the document already has one. True when a row was written. Expects an open transaction.
Result<bool> BookPayable(Tdata &data, const LedgerEntry &entry);
// Inserts one receivable row (code "YS") unless the document already has one: unpaid, 已收款 0 and 欠款 = total −
// rounding, "未付清"; paid, 已收款 = total − rounding and 欠款 0, "已付清". True when a row was written.
// Used by sales approval, the sales window's cash sale and the till. Expects an open transaction.
Result<bool> BookReceivable(Tdata &data, const LedgerEntry &entry);
// Inserts the approved receipt row of a cash sale (the sales window's and the till's). Expects an open
// transaction.
Result<void> BookCashReceipt(Tdata &data, const CashReceipt &receipt);
// The approval's money step for the kind's LedgerEffect: nothing when the document's total is not above 0;
// otherwise the payable or receivable row with the kind's sign on its amounts. True when booked.
Result<bool> bookDocumentLedger(Tdata &data, const DocumentKindInfo &kind, const LedgerEntry &entry);
// The reversal's money step: deletes the document's payable or receivable rows.
Result<void> removeDocumentLedger(Tdata &data, const DocumentKindInfo &kind, const QString &documentNumber);
// True when a payment (or receipt) names the document, or its row is settled in part (a return's credit netted
// into another document's settlement): its reversal is refused then.
Result<bool> documentHasSettlements(const Tdata &data, const DocumentKindInfo &kind, const QString &documentNumber);
// The refusal of a reversal while documentHasSettlements holds, naming what to delete first: the receipts or
// payments of the document; the receipt, payment or offset row that netted its row (by number); nothing when
// the document is free.
Result<void> refuseReversalWhileSettled(const Tdata &data, const DocumentKindInfo &kind, const QString &documentNumber);
