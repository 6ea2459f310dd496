#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QString>

class Tdata;

namespace finance {

// One receivable row of a sale (销售应收款表).
struct ReceivableBooking {
    QString orderNumber; // 订单号: the order the sale came from, or the till's member card
    QString document;    // 处理单据: the sale's number
    QString customer;    // 客户名称
    QString date;        // 发生日期, 收款日期 and 录入日期, "yyyy-mm-dd"
    Money amount;        // 应收款
    Money waived;        // 去零头
    bool paid = false;   // paid at once: 已收款 = amount − waived, 欠款 0, "已付清"
    QString invoice;     // 发票号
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

// Inserts the receivable row of a sale inside the caller's transaction; unpaid rows owe amount − waived.
// Returns its new "YS" number. Used by the till and by the sales window's cash sale.
Result<QString> BookReceivable(const Tdata &data, const ReceivableBooking &booking);
// Inserts the approved receipt row of a cash sale inside the caller's transaction.
Result<void> BookCashReceipt(const Tdata &data, const CashReceipt &receipt);

} // namespace finance
