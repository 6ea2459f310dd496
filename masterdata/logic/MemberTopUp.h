#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;
struct OperatorContext;

namespace masterdata {

// "警告! 请确认是否为会员卡号: <card> 充值：现金[ <amount> ]元?"
QString topUpQuestion(const QString &cardNumber, const QString &amountText);
// The typed top-up amount: above 0, at most two decimals.
Result<double> checkTopUpAmount(const QString &amountText);
// Adds the amount to the member's stored value (a relative update, so a till payment in between is kept) in
// one transaction; no 日志 row is written. Fails on a bad amount or an unknown card, and is refused unless the
// operator exists and holds "会员资料管理" (the member window's right).
Result<void> topUpStoredValue(Tdata &data, const OperatorContext &by, const QString &cardNumber,
                              const QString &amountText);

} // namespace masterdata
