#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/operators/OperatorLogin.h"

class Tdata;

namespace till {
// The name the newest handover of jiaoban_tab went to (of two rows of one moment, the later row); empty when
// there is none.
Result<QString> lastShiftReceiver(const Tdata &data);
// A cashier may enter when no handover names a receiver or when the receiver has the cashier's name; otherwise
// "上一个用户：… 还没有 [交班] …". Names are compared, so two operators of one name pass for each other.
Result<void> checkShiftRule(const Tdata &data, const QString &cashierName);
// The till's login rule: the shift rule after the password check.
LoginRule tillShiftRule();
} // namespace till
