/*
 * Writes the operator-log row for locking the back office and checks an unlock attempt against the
 * stored password in 权限密码. Each function writes its log row inside its own transaction.
 */
#include "foundation/logic/operators/SystemLock.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/logic/operators/PasswordHash.h"

Result<void> lockSystem(Tdata &data, const OperatorContext &by)
{
    TransactionScope tx(data);
    Result<void> logged = writeOperatorLog(data, by, QStringLiteral("锁定了进销存软件系统的操作"));
    // The transaction is committed only after the log row is written. If that write fails, its
    // error is returned and nothing is committed.
    return logged ? tx.commit() : logged;
}

Result<void> unlockSystem(Tdata &data, const OperatorContext &by, const QString &number, const QString &name,
                          const QString &password, bool administratorMode)
{
    // Administrator mode looks up the built-in operator's password by 工号 alone. Otherwise the
    // trimmed 工号 and 姓名 must both match one row.
    Result<QVariant> stored =
        administratorMode ? data.scalar(QStringLiteral("select 密码 from 权限密码 where 工号=?"), {builtInOperator()})
                          : data.scalar(QStringLiteral("select 密码 from 权限密码 where 工号=? and 姓名=?"),
                                        {number.trimmed(), name.trimmed()});
    if (!stored) return stored.error();
    // An invalid stored value never matches, whatever password is typed.
    const bool matches = stored->isValid() && verifyPassword(stored->toString(), password.trimmed());

    const QString content = matches ? QStringLiteral("成功解锁了进销存软件系统的锁定操作")
                            : administratorMode ? QStringLiteral("使用系统管理员账户对进销存软件系统的解锁操作失败")
                                                : QStringLiteral("对进销存软件系统的解锁操作失败");
    TransactionScope tx(data);
    Result<void> logged = writeOperatorLog(data, by, content);
    if (logged) logged = tx.commit();
    // The attempt is logged before this check, so failed attempts are recorded too. A refusal is
    // returned whatever the logging gave.
    if (!matches)
        return makeError(administratorMode ? QStringLiteral("对不起,系统管理员密码错误!不能解锁!")
                                           : QStringLiteral("对不起,密码错误,不能解锁!"));
    // An unlock whose log row could not be written still unlocks: the operator proved who he is.
    return {};
}
