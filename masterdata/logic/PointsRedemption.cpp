/*
 * Spends and adjusts a member's points, which are held in the 邮编 column of 会员. Each operation
 * checks the right, parses the input and opens a transaction. It then runs one conditional update
 * whose WHERE clause enforces the rule. If no row changed, unchangedBalance reports whether the
 * card is missing or the balance failed the rule. Otherwise a 积分兑换明细 row is appended and the
 * transaction commits.
 */
#include "masterdata/logic/PointsRedemption.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/text/Money.h"
#include "masterdata/logic/MemberInput.h"
#include "masterdata/logic/PointsGifts.h"

#include <QSqlQuery>

#include <cmath>

namespace masterdata {

namespace {

// This is half of the smallest two-decimal step. Amounts that differ by 0.01 count as different,
// while floating-point noise counts as equal.
constexpr double kPointsTolerance = 0.005;

Result<void> appendHistory(Tdata &data, const QString &what, double points, const QString &memberName,
                           const QString &card, const QString &option, const QString &operatorName)
{
    // The row is dated today and stores the trimmed member name. The card number is stored as
    // passed.
    Result<int> inserted = data.write(
        QStringLiteral("insert into 积分兑换明细(spname,jf_cou,rh_date,rh_hyname,rh_hycard,rh_option,sys_option) "
                       "values(?,?,?,?,?,?,?)"),
        {what, points, todayText(), memberName.trimmed(), card, option, operatorName});
    if (!inserted) return inserted.error();
    return {};
}

// Why a conditional balance update changed no row.
AppError unchangedBalance(const Tdata &data, const QString &card, const QString &reason)
{
    // This runs only after an update matched no row. If the card exists the rule failed and the
    // given reason is returned; otherwise the member is not found.
    Result<QVariant> present = data.scalar(QStringLiteral("select 1 from 会员 where 卡号=?"), {card});
    if (!present) return present.error();
    return makeError(present->isValid() ? reason : QStringLiteral("没有找到此会员!"));
}

AppError giftChanged()
{
    return makeError(QStringLiteral("兑换商品的消耗积分已经变动,请重新选择兑换商品!"));
}

} // namespace

QString notEnoughPointsMessage()
{
    return QStringLiteral("对不起,积分不够兑换需要兑换的数量");
}

int affordableQuantity(double memberPoints, double giftPoints)
{
    // For example, 10 member points and a gift of 3 give floor(3.333) = 3. The 1e-9 nudge keeps a
    // ratio such as 0.3 / 0.1, computed as 2.9999999999999996, from dropping to 2.
    if (giftPoints <= 0 || memberPoints <= 0) return 0;
    return static_cast<int>(std::floor(memberPoints / giftPoints + 1e-9));
}

QString pointsToUseText(const QString &quantityText, const QString &giftPointsText)
{
    bool quantityOk = false;
    bool pointsOk = false;
    const double quantity = quantityText.trimmed().toDouble(&quantityOk);
    const double points = giftPointsText.trimmed().toDouble(&pointsOk);
    // "-1" signals that one of the texts does not parse.
    if (!quantityOk || !pointsOk) return QStringLiteral("-1");
    // For example, "3" and "1.5" give "4.5".
    return QString::number(roundMoney(quantity * points));
}

Result<double> redeemPoints(Tdata &data, const OperatorContext &by, const PointsRedemptionRequest &request)
{
    // The right is checked before the quantity is parsed. Both operations require "会员折扣设置".
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("会员折扣设置")); !allowed) return allowed.error();
    const std::optional<int> quantity = parseTypedQuantity(request.quantityText);
    if (!quantity) return makeError(QStringLiteral("请输入正确的兑现数量!"));
    const QString card = request.cardNumber.trimmed();
    TransactionScope tx(data);
    Result<TPointsGift> gift = findPointsGift(data, request.giftName);
    if (!gift) return gift.error();
    // A gift that costs no points is refused here, before any balance is touched.
    if (gift->points <= 0) return makeError(QStringLiteral("此兑现商品的消耗积分为0,不能兑换!"));
    const double used = roundMoney(*quantity * gift->points);
    // For example, if the dialog showed 30 for 3 items but the gift now costs 12, then used is 36,
    // and the difference of 6 returns giftChanged.
    if (std::abs(used - request.shownPoints) >= kPointsTolerance) return giftChanged();
    // The subtraction and the coverage test happen in one statement, so two spends at once cannot
    // take the balance below zero. Comparing against used minus the tolerance lets a balance of
    // 29.999 cover 30. round(...,2) keeps the result at two decimals.
    Result<int> spent = data.write(QStringLiteral("update 会员 set 邮编=round(邮编-?,2) where 卡号=? and 邮编>=?"),
                                   {used, card, used - kPointsTolerance});
    if (!spent) return spent.error();
    // Any count other than 1 fails, including several members sharing the card number.
    if (*spent != 1) return unchangedBalance(data, card, notEnoughPointsMessage());
    Result<void> logged =
        appendHistory(data, gift->name, used, request.memberName, card, QStringLiteral("兑换商品扣减积分"), by.name);
    if (!logged) return logged.error();
    Result<void> done = tx.commit();
    if (!done) return done.error();
    return used;
}

Result<void> adjustPoints(Tdata &data, const OperatorContext &by, const PointsAdjustmentRequest &request)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("会员折扣设置")); !allowed) return allowed;
    const std::optional<double> points = parseTypedNumber(request.newPointsText, 2);
    if (!points) return makeError(QStringLiteral("调整积分必须是不小于0的数字,最多两位小数!"));
    const QString card = request.cardNumber.trimmed();
    TransactionScope tx(data);
    // The update applies only while the stored balance is within the tolerance of the balance the
    // dialog showed.
    Result<int> set = data.write(QStringLiteral("update 会员 set 邮编=? where 卡号=? and abs(邮编-?)<?"),
                                 {*points, card, request.shownPoints, kPointsTolerance});
    if (!set) return set.error();
    if (*set != 1) return unchangedBalance(data, card, QStringLiteral("会员积分已经变动,请重新打开积分调整!"));
    // The history row records the new balance in jf_cou, not the difference from the old one.
    Result<void> logged = appendHistory(data, QStringLiteral("积分调整"), *points, request.memberName, card,
                                        QStringLiteral("积分调整操作"), by.name);
    if (!logged) return logged.error();
    return tx.commit();
}

} // namespace masterdata
