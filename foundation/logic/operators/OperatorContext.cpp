#include "foundation/logic/operators/OperatorContext.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/logic/operators/OperatorRights.h"

Result<bool> OperatorContext::hasRight(const Tdata &data, const QString &right) const
{
    return HasRight(data, number, right);
}

Result<void> requireRight(const Tdata &data, const OperatorContext &by, const QString &right)
{
    QString column = QStringLiteral("'1'");
    if (!right.isEmpty()) {
        Result<QString> checked = checkedColumnName(right, OperatorRights());
        Q_ASSERT_X(checked.ok(), "requireRight", qPrintable(right));
        if (!checked) return makeError(noRightText(), checked.error().message, ErrorKind::Refused);
        column = *checked;
    }
    // one statement: a missing row is an unknown operator, a value other than "1" a missing right
    Result<QVariant> held =
        data.scalar(QStringLiteral("select %1 from 权限密码 where 工号=?").arg(column), {by.number});
    if (!held) {
        // a lost connection or another program's lock is said as such: the rights are not what failed
        if (held.error().kind == ErrorKind::Disconnected || held.error().kind == ErrorKind::Busy) return held.error();
        return withWords(QStringLiteral("无法读取操作员的权限"), held.error());
    }
    if (!held->isValid()) return makeError(unknownOperatorText(), {}, ErrorKind::Refused);
    if (held->toString() != QLatin1String("1")) return makeError(noRightText(), {}, ErrorKind::Refused);
    return {};
}
