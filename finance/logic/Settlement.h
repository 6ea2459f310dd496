#pragma once

#include "finance/logic/FinanceOperator.h"
#include "finance/logic/SettlementPlan.h"

#include "foundation/logic/Result.h"

class Tdata;

namespace finance {

// The card checks after the operator agreed to pay from the card: an empty balance ("提示:会员账号余额不够!
// 请充值!"), then an amount above it ("提示:会员账号余额不够,请充值后再支付!").
Result<void> checkCardBalance(const QString &balanceText, Money amount);

struct SettlementOutcome {
    SettlementCase kase = SettlementCase::Ordinary;
    QString receiptNumber; // empty when no receipt or payment was written (case A)
    bool approved = false; // the receipt was approved (zero settlement or the member card)
    int openRowsLeft = 0;  // the party's "未付清" rows afterwards
};

// Settles the chosen open row in ONE transaction: the checks, the plan from the party's rows as they stand,
// the open rows, the offset row or the receipt or payment with its log row, and, on the member-card path,
// the card debited with the points of the part paid and the new receipt approved by its number (a negative row
// is paid back onto the card alone: no account moves). The operator needs the side's settleRight, and on the
// card path also "审核单据", before anything. Any failure leaves nothing.
Result<SettlementOutcome> applySettlement(Tdata &data, const SettlementSideInfo &side, const ActingOperator &by,
                                          SettlementInput input);

} // namespace finance
