/*
 * Holds the till's entry checks. admitCashier runs once at login: the till right is checked first,
 * unless the operator is the built-in one. Then come the "商场POS" defaults: the stored location
 * must exist in 货位, and the account and location must both be set. A refusal comes back as a
 * successful Admission with a kind and a message; only database failures come back as errors.
 * requireCashier is the check each write repeats.
 */
#include "till/logic/TillAdmission.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/logic/settings/ModuleDefaults.h"

namespace till {

namespace {
const QString kLocationMissing = QStringLiteral("请先在后台[POS销售默认参数设置]-设置前台销售扣库仓库资料!");
const QString kAccountMissing = QStringLiteral("请先在后台[POS销售默认参数设置]设置收款去向!");

// The defaults are left empty in a refusal, so callers must look at refusal before using them.
Admission refused(AdmissionRefusal kind, const QString &message)
{
    return Admission{{}, kind, message};
}
} // namespace

Result<void> requireCashier(const Tdata &data, const OperatorContext &cashier)
{
    // For the built-in operator an empty right name is passed instead of the till right.
    return requireRight(data, cashier, cashier.number == builtInOperator() ? QString() : QStringLiteral("POS前台销售"));
}

Result<Admission> admitCashier(const Tdata &data, const QString &cashierNo)
{
    if (cashierNo != builtInOperator()) {
        Result<bool> allowed = HasRight(data, cashierNo, QStringLiteral("POS前台销售"));
        if (!allowed) return allowed.error();
        if (!*allowed) return refused(AdmissionRefusal::NoRight, QStringLiteral("此工号没有权限进入前台收银操作!"));
    }
    Result<TModuleDefaults> defaults = readModuleDefaults(data);
    if (!defaults) return defaults.error();
    const TillDefaults till{defaults->posLocation, defaults->posAccount};
    // The 货位 lookup runs only when the defaults row exists; an invalid scalar means no 货位 row
    // carries the name.
    if (defaults->posRowFound) {
        Result<QVariant> location =
            data.scalar(QStringLiteral("select 货位名称 from 货位 where 货位名称=?"), {till.TillLocation});
        if (!location) return location.error();
        if (!location->isValid()) return refused(AdmissionRefusal::NoDefaults, kLocationMissing);
    }
    // The account is checked before the location, so when both are empty the account message is
    // the one shown.
    if (till.TillReceiveAccount.isEmpty()) return refused(AdmissionRefusal::NoDefaults, kAccountMissing);
    if (till.TillLocation.isEmpty()) return refused(AdmissionRefusal::NoDefaults, kLocationMissing);
    return Admission{till, AdmissionRefusal::None, QString()};
}

} // namespace till
