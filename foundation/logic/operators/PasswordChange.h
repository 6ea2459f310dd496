#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/operators/OperatorContext.h"

#include <QString>

class Tdata;

// What the operator typed into the password window.
struct PasswordChangeRequest {
    QString number;
    QString oldPassword;
    QString newPassword;
    QString confirmPassword;
    bool useEmptyPassword = false;
};

// Changes the acting operator's own password (stored as a hash) in one transaction: refused for an operator
// that does not exist or a number that is not his own. The old password is tested first, and only
// when one is stored. A change to a new password writes its log row; a change to an empty one writes none.
// Fails with wrongOldPasswordText(), badNewPasswordText() or a database error; nothing is changed then.
Result<void> changeOwnPassword(Tdata &data, const OperatorContext &by, const PasswordChangeRequest &request);
// The log row of a cancelled change.
Result<void> logPasswordChangeCancelled(Tdata &data, const OperatorContext &by, const QString &number);

inline QString wrongOldPasswordText()
{
    return QStringLiteral("旧密码错误!");
}
inline QString badNewPasswordText()
{
    return QStringLiteral("输入有误！请重新输入密码");
}
