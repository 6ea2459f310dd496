/*
 * Validates a typed top-up amount and adds it to a member's 购物目的. topUpStoredValue checks the
 * right first, then the amount through checkTopUpAmount, and only then opens the transaction.
 */
#include "masterdata/logic/MemberTopUp.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/text/LineBounds.h"
#include "foundation/logic/text/Money.h"
#include "masterdata/logic/MemberInput.h"

#include <QSqlQuery>

namespace masterdata {

QString topUpQuestion(const QString &cardNumber, const QString &amountText)
{
    return QStringLiteral("警告! 请确认是否为会员卡号: ") + cardNumber.trimmed() + QStringLiteral(" 充值：现金[ ") +
           amountText.trimmed() + QStringLiteral(" ]元?");
}

Result<double> checkTopUpAmount(const QString &amountText)
{
    // Text that does not parse with at most two decimals, and any amount of 0 or below, gets the
    // same message. The value is then checked against kPriceLimit and rounded.
    const std::optional<double> amount = parseTypedNumber(amountText, 2);
    if (!amount || *amount <= 0) return makeError(QStringLiteral("充值金额必须是大于0的数字,最多两位小数!"));
    if (Result<void> bounded = checkAmountBound(*amount, kPriceLimit, QStringLiteral("充值金额")); !bounded)
        return bounded.error();
    return roundMoney(*amount);
}

Result<void> topUpStoredValue(Tdata &data, const OperatorContext &by, const QString &cardNumber,
                              const QString &amountText)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("会员资料管理")); !allowed) return allowed;
    Result<double> amount = checkTopUpAmount(amountText);
    if (!amount) return amount.error();
    const QString card = cardNumber.trimmed();
    TransactionScope tx(data);
    // The sum is rounded in SQL, for example 100.10 + 20.05 stores 120.15. Exactly one changed row
    // is required: 0 means no member holds the card.
    Result<int> updated =
        data.write(QStringLiteral("update 会员 set 购物目的=round(购物目的+?,2) where 卡号=?"), {*amount, card});
    if (!updated) return withWords(QStringLiteral("充值失败!"), updated.error());
    if (*updated != 1) return makeError(QStringLiteral("没有找到此会员!"));
    Result<void> done = tx.commit();
    if (!done) return withWords(QStringLiteral("充值失败!"), done.error());
    return {};
}

} // namespace masterdata
