/*
 * Finds a member by trimmed card number and takes the discount of the member's price class from
 * 会员活动. The class is looked up as its trimmed name plus "折扣", and the discount stays "1.00" when
 * no row matches.
 */
#include "till/logic/TillMember.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/GbkCodec.h"
#include "foundation/logic/text/Money.h"

#include <QSqlQuery>

namespace till {

Result<std::optional<TillMember>> LookUpMember(const Tdata &data, const QString &card)
{
    Result<QSqlQuery> q =
        data.read(QStringLiteral("select 卡号,持卡人姓名,会员售价 from 会员 where 卡号=?"), {card.trimmed()});
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    if (!query.next()) return std::optional<TillMember>();
    // priceClass keeps only the first 8 GBK bytes of 会员售价.
    TillMember m{query.value(0).toString(), query.value(1).toString(), gbk::leftBytes(query.value(2).toString(), 8),
                 QStringLiteral("1.00")};
    Result<QVariant> discount = data.scalar(QStringLiteral("select 折扣 from 会员活动 where 会员类型=?"),
                                            {m.priceClass.trimmed() + QStringLiteral("折扣")});
    if (!discount) return discount.error();
    // An invalid scalar means no 会员活动 row, which keeps the "1.00" default.
    if (discount->isValid()) m.discount = formatMoney(discount->toDouble());
    return std::optional<TillMember>(m);
}

} // namespace till
