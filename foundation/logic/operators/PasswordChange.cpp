/*
 * Changes the logged-in operator's own password and logs cancelled changes. changeOwnPassword
 * checks existence, ownership, the old password and the new entry before hashing. It then updates
 * only while the stored hash is still the one read, inside a transaction that also holds its log
 * row.
 */
#include "foundation/logic/operators/PasswordChange.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/PasswordHash.h"

Result<void> changeOwnPassword(Tdata &data, const OperatorContext &by, const PasswordChangeRequest &request)
{
    const QString number = request.number.trimmed();
    if (Result<void> exists = requireRight(data, by, QString()); !exists) return exists;
    // only one's own password: the number typed or passed is never another operator's
    if (number != by.number.trimmed())
        return makeError(QStringLiteral("只能修改当前登入操作员自己的密码!"), {}, ErrorKind::Refused);
    // the old password first, then the new one
    Result<QVariant> stored = data.scalar(QStringLiteral("select 密码 from 权限密码 where 工号=?"), {number});
    if (!stored) return stored.error();
    if (!stored->isValid()) return makeError(QStringLiteral("对不起，此工号不存在!"));
    const QString storedHash = stored->toString();
    // With no stored password the old password is not tested at all.
    if (!storedHash.isEmpty() && !verifyPassword(storedHash, request.oldPassword.trimmed()))
        return makeError(wrongOldPasswordText(), {}, ErrorKind::Refused);
    const QString newPassword = request.newPassword.trimmed();
    // useEmptyPassword skips the new and confirm checks. Otherwise both are compared after
    // trimming, so "abc" and "abc " match.
    if (!request.useEmptyPassword && (newPassword.isEmpty() || newPassword != request.confirmPassword.trimmed()))
        return makeError(badNewPasswordText(), {}, ErrorKind::Invalid);
    // An empty password is stored as an empty text, not hashed.
    Result<QString> hash = request.useEmptyPassword ? Result<QString>(QString()) : hashPassword(newPassword);
    if (!hash) return hash.error();

    TransactionScope tx(data);
    // where 密码 is still the one checked: a change made meanwhile elsewhere is not overwritten
    Result<int> done =
        data.write(QStringLiteral("update 权限密码 set 密码=? where 工号=? and 密码=?"), {*hash, number, storedHash});
    if (!done) return done.error();
    // Zero rows means the stored hash changed after it was read, and this is reported as a wrong
    // old password.
    if (*done != 1) return makeError(wrongOldPasswordText(), {}, ErrorKind::Refused);
    // A change to an empty password writes no log row.
    if (!request.useEmptyPassword)
        if (Result<void> logged =
                writeOperatorLog(data, by, QStringLiteral("工号为：") + number + QStringLiteral(" 成功修改密码!"));
            !logged)
            return logged;
    return tx.commit();
}

// Asks only that the acting operator exists. The number is trimmed but not compared with
// by.number.
Result<void> logPasswordChangeCancelled(Tdata &data, const OperatorContext &by, const QString &number)
{
    if (Result<void> exists = requireRight(data, by, QString()); !exists) return exists;
    return writeOperatorLog(data, by, QStringLiteral("工号为：") + number.trimmed() + QStringLiteral(" 放弃修改密码!"));
}
