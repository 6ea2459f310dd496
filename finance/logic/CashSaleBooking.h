#pragma once

#include "finance/logic/CashEvents.h"

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QString>

class Tdata;

namespace finance {

// A sale paid in cash at once: the sales window's cash sale (CashEvent::CashSale) or a till sale
// (CashEvent::TillSale).
struct PaidSale {
    CashEvent event = CashEvent::CashSale;
    QString saleNumber;    // 处理单据 / 处理单号
    QString orderNumber;   // the receivable's 订单号 (the till: the member card)
    QString customer;      // 客户名称 of the receivable and the receipt
    QString account;       // the receiving account
    QString handler;       // 经手人
    QString date;          // "yyyy-mm-dd"
    Money due;             // the amount taken
    QString receiptNumber; // "SK…", the journal's 编码 and the receipt's 收款单编码
    Money rounding = {};   // the sale's 去零头: the receivable's 应收款 is due + rounding (0 at the till)
    QString invoice = {};  // 发票号 of the receivable and the receipt
};

// The money side of a paid sale, inside the caller's transaction: one 现金明细表 row and the account's balance
// (PostCashJournal, refused for an account not in 银行帐户表), the receivable booked paid and the approved
// receipt. The one writer of these rows for both kinds of cash sale; a sale's approval afterwards finds its
// receivable booked and books none of its own.
Result<void> bookPaidSale(Tdata &data, const PaidSale &sale);

} // namespace finance
