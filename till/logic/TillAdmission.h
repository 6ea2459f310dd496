#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class Tdata;
struct OperatorContext;

namespace till {

// The till defaults of the "商场POS" row of 默认资料表.
struct TillDefaults {
    QString TillLocation;       // POS仓库: the location every till sale ships from
    QString TillReceiveAccount; // 收款去向: the account the takings go to
};

enum class AdmissionRefusal { None, NoRight, NoDefaults };

struct Admission {
    TillDefaults defaults;
    AdmissionRefusal refusal = AdmissionRefusal::None;
    QString message; // the refusal's text
};

// The admission after the login, in this order: the right "POS前台销售" (the operator "947" needs none), then the
// "商场POS" row: when it exists its location must be in 货位, then 收款去向 and POS仓库 must not be empty. A
// refusal carries its message; a database error fails.
Result<Admission> admitCashier(const Tdata &data, const QString &cashierNo);
// What every till write checks again, whatever the screen did: the cashier exists and holds "POS前台销售" (the
// operator "947" needs only exist). Refused (ErrorKind::Refused) otherwise.
Result<void> requireCashier(const Tdata &data, const OperatorContext &cashier);

} // namespace till
