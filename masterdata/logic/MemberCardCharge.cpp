/*
 * Reads a member card for display, works out the points a sale earns and what share of them one
 * payment brings, and charges a card. salePoints gives a document's total, paymentPoints splits
 * that total over part payments, and chargeMemberCard subtracts the amount from 购物目的 and adds the
 * points to 邮编 in one conditional update.
 */
#include "masterdata/logic/MemberCardCharge.h"

#include "foundation/logic/database/Tdata.h"

#include <QSqlQuery>

#include <cmath>

namespace masterdata {

Result<MemberCardView> lookUpMemberCard(const Tdata &data, const QString &cardNumber)
{
    MemberCardView card;
    const QString number = cardNumber.trimmed();
    // A blank number returns found=false without querying.
    if (number.isEmpty()) return card;
    Result<QSqlQuery> q = data.read(QStringLiteral("select 购物目的,持卡人姓名,电话 from 会员 where 卡号=?"), {number});
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    if (!query.next()) return card;
    card.found = true;
    card.balance = Money::fromDouble(query.value(0).toDouble()).toFixedText();
    card.holder = query.value(1).toString();
    card.phone = query.value(2).toString();
    return card;
}

Result<double> salePoints(const Tdata &data, const QString &saleNumber)
{
    Result<QSqlQuery> q =
        data.read(QStringLiteral("select sum(s.金额),p.积分 from 销售子 s join 商品 p on p.编码=s.编码 "
                                 "where s.单号=? group by s.编码,p.积分"),
                  {saleNumber});
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    double points = 0;
    // Grouping by product code and 积分 gives one summed amount per product. For example, 250 with
    // 积分 100 earns trunc(2.5)=2 points, and 250 with 积分 0 earns 250.
    while (query.next()) {
        const double amount = query.value(0).toDouble(), perPoint = query.value(1).toDouble();
        // cut toward zero in the program: the engines round a cast to integer differently
        points += perPoint == 0 ? amount : std::trunc(amount / perPoint);
    }
    return points;
}

double paymentPoints(double salePoints, Money base, Money paidBefore, Money amount)
{
    if (!base.isPositive()) return 0;
    const auto reached = [&](Money paid) {
        if (paid >= base) return salePoints;
        if (!paid.isPositive()) return 0.0;
        // For example, with 10 points, a base of 100.00, 30.00 paid before and 40.00 paid now:
        // reached(70.00)=trunc(10*7000/10000)=7 and reached(30.00)=3, so this payment earns 4
        // points.
        return std::trunc(salePoints * double(paid.cents()) / double(base.cents()));
    };
    return reached(paidBefore + amount) - reached(paidBefore);
}

Result<void> chargeMemberCard(Tdata &data, const QString &card, Money amount, double points,
                              const QString &shortMessage)
{
    // only while the balance covers it: a second payment from the same card cannot overdraw it
    Result<int> done =
        data.write(QStringLiteral("update 会员 set 购物目的=round(cast(购物目的-? as numeric),2),邮编=邮编+? "
                                  "where 卡号=? and 购物目的>=?"),
                   {amount.toDouble(), points, card, amount.toDouble()});
    if (!done) return done.error();
    // Zero rows updated means either an unknown card or a balance below the amount. Both give the
    // same refusal.
    if (*done != 1) return makeError(shortMessage, {}, ErrorKind::Refused);
    return {};
}

} // namespace masterdata
