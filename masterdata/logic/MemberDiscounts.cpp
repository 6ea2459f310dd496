/*
 * Reads and replaces the two member discount factors stored in 会员活动. loadMemberDiscounts formats
 * whatever rows exist for display. replaceMemberDiscounts checks the right and both typed values,
 * then swaps in exactly one gold row and one normal row within a single TransactionScope.
 */
#include "masterdata/logic/MemberDiscounts.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/text/Money.h"
#include "masterdata/logic/MemberInput.h"

#include <QSqlQuery>

#include <optional>
#include <utility>

namespace masterdata {

namespace {
const QString kGold = QStringLiteral("黄金会员折扣");
const QString kNormal = QStringLiteral("普通会员折扣");

std::optional<double> discountFactor(const QString &text)
{
    // At most 4 decimal places, so 0.9 and 0.8125 pass while 0.12345 gives nothing. Zero and
    // values above 1 are also rejected.
    const std::optional<double> value = parseTypedNumber(text, 4);
    if (!value || *value <= 0 || *value > 1) return std::nullopt;
    return value;
}
} // namespace

Result<MemberDiscountTexts> loadMemberDiscounts(const Tdata &data)
{
    Result<QSqlQuery> rows = data.read(
        QStringLiteral("select 会员类型,折扣 from 会员活动 order by %1").arg(data.dialect().insertionOrder()));
    if (!rows) return rows.error();
    MemberDiscountTexts texts{QStringLiteral("0.0"), QStringLiteral("0.0")};
    QSqlQuery &q = rows.value();
    while (q.next()) {
        const QString value = formatMoney(q.value(1).toDouble(), QStringLiteral("0.00"));
        if (q.value(0).toString().trimmed() == kGold)
            texts.gold = value;
        else
            texts.normal = value;
    }
    return texts;
}

Result<void> replaceMemberDiscounts(Tdata &data, const OperatorContext &by, const QString &goldText,
                                    const QString &normalText)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("会员折扣设置")); !allowed) return allowed;
    const std::optional<double> gold = discountFactor(goldText);
    const std::optional<double> normal = discountFactor(normalText);
    // Both values are checked before any write, so a bad value leaves the table untouched.
    if (!gold || !normal) return makeError(QStringLiteral("折扣请输入大于0且不大于1的数字(如0.9表示九折)!"));
    TransactionScope tx(data);
    // The early returns below skip the commit, so a failure after this delete does not commit it.
    Result<int> cleared = data.write(QStringLiteral("delete from 会员活动"));
    if (!cleared) return withWords(QStringLiteral("设置失败!"), cleared.error());
    for (const auto &[type, value] : {std::pair{kGold, *gold}, std::pair{kNormal, *normal}}) {
        Result<int> done = data.write(QStringLiteral("insert into 会员活动(会员类型,折扣) values(?,?)"), {type, value});
        if (!done) return withWords(QStringLiteral("设置失败!"), done.error());
    }
    Result<void> committed = tx.commit();
    if (!committed) return withWords(QStringLiteral("设置失败!"), committed.error());
    return {};
}

} // namespace masterdata
