#include "foundation/logic/operators/OperationLog.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"

Result<void> WriteOperationLog(const Tdata &data, const QString &computerName, const QString &operatorName,
                               const QString &operatorId, const QString &content, const QString &nature)
{
    Result<QSqlQuery> done = data.run(
        QStringLiteral("insert into 日志(日期,时间,操作电脑名,操作员,操作内容,性质,工号) values(?,?,?,?,?,?,?)"),
        {todayText(), nowTimeText(), computerName.trimmed(), operatorName, content, nature, operatorId});
    if (!done) return done.error();
    return {};
}

Result<void> writeLoginOperatorLog(const Tdata &data, const QString &content, const QString &nature)
{
    const LoginState &login = loginState();
    return WriteOperationLog(data, login.getcptn, login.UserName, login.UserOrd, content, nature);
}
