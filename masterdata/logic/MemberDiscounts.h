#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;
struct OperatorContext;

namespace masterdata {

// The two discounts of 会员活动 as the discount panel shows them.
struct MemberDiscountTexts {
    QString gold;   // 黄金会员折扣
    QString normal; // 普通会员折扣
};

// Reads 会员活动: "0.0" in both when it is empty, otherwise each value with "0.00" (a row of another type
// counts as the ordinary discount).
Result<MemberDiscountTexts> loadMemberDiscounts(const Tdata &data);
// Checks both typed discounts (factors above 0 and at most 1), then replaces 会员活动 with exactly the two rows
// in one transaction. A bad value or a failure leaves the old rows. Refused unless the operator exists and
// holds "会员折扣设置".
Result<void> replaceMemberDiscounts(Tdata &data, const OperatorContext &by, const QString &goldText,
                                    const QString &normalText);

} // namespace masterdata
