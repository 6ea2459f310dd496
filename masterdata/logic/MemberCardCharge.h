#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QString>

class Tdata;

namespace masterdata {

// A member card as the receipt window shows it: the holder, the stored value ("0.00") and the phone.
struct MemberCardView {
    bool found = false;
    QString holder, balance, phone;
};
// The card whose 卡号 equals the trimmed number; an unknown number gives empty boxes.
Result<MemberCardView> lookUpMemberCard(const Tdata &data, const QString &cardNumber);

// Points a sale earns: per product, its line amounts ÷ 积分 cut to a whole number, or the whole amount when
// 积分 is 0; a document without sale lines earns 0.
Result<double> salePoints(const Tdata &data, const QString &saleNumber);
// The points of one payment towards a document that earns `salePoints` when `base` is paid: the share of the
// points reached by what is paid with it, less the share reached by `paidBefore`. The payment that completes
// the document gets the rest, so part payments add up to the document's points; nothing when `base` is not
// above 0.
double paymentPoints(double salePoints, Money base, Money paidBefore, Money amount);
// Takes the amount from the card's stored value and adds the points, only while the balance covers it
// ("会员卡账号余额不足!请充值" otherwise, or for an unknown card). Expects an open transaction.
Result<void> chargeMemberCard(Tdata &data, const QString &card, Money amount, double points,
                              const QString &shortMessage = QStringLiteral("会员卡账号余额不足!请充值"));

} // namespace masterdata
