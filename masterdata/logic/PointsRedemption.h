#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;
struct OperatorContext;

namespace masterdata {

// Whole items of a gift the points pay for; 0 for a gift that costs no points.
int affordableQuantity(double memberPoints, double giftPoints);
// 使用积分: quantity × points per item as text, "-1" when either text is not a number.
QString pointsToUseText(const QString &quantityText, const QString &giftPointsText);

QString notEnoughPointsMessage(); // "对不起,积分不够兑换需要兑换的数量"

struct PointsRedemptionRequest {
    QString cardNumber;
    QString memberName;
    QString giftName;
    QString quantityText;
    double shownPoints = 0; // 使用积分 as the dialog showed it
};

// Both are refused unless the operator exists and holds "会员折扣设置"; the history row names him.
// Spends quantity × the gift's points from the member's balance (a relative update that only applies while the
// balance covers it) and writes the history row, in one transaction. Fails on a bad quantity, an unknown or
// free gift, a gift whose points changed since the dialog showed them (the spend differs from `shownPoints`), an
// unknown card or too few points; returns the points used.
Result<double> redeemPoints(Tdata &data, const OperatorContext &by, const PointsRedemptionRequest &request);

struct PointsAdjustmentRequest {
    QString cardNumber;
    QString memberName;
    QString newPointsText;
    double shownPoints = 0; // the balance the dialog showed
};

// Sets the member's points to the typed balance and writes the history row, in one transaction, only while the
// balance is still the one shown (points earned at the till meanwhile are never overwritten unseen).
Result<void> adjustPoints(Tdata &data, const OperatorContext &by, const PointsAdjustmentRequest &request);

} // namespace masterdata
