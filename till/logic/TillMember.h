#pragma once

#include "foundation/logic/Result.h"

#include <QString>

#include <optional>

class Tdata;

namespace till {

// The member a card number names, as the till's member boxes hold it.
struct TillMember {
    QString card;       // 卡号 as stored
    QString name;       // 持卡人姓名
    QString priceClass; // the first 8 bytes of 会员售价
    QString discount;   // the class's 折扣 with "0.00", "1.00" when the class has no 会员活动 row
};

// Looks the trimmed card number up; nothing when no member carries it.
Result<std::optional<TillMember>> LookUpMember(const Tdata &data, const QString &card);

} // namespace till
