#pragma once

#include "foundation/logic/Result.h"

#include <QDate>
#include <QString>

class Tdata;

// Who does an action: the logged-in operator as the main window (or the till) keeps it. Logic that logs or
// checks rights takes it as a parameter; tests make one in a line: OperatorContext{"001", "张经理"}.
struct OperatorContext {
    QString number = {}; // 工号 (UserOrd)
    QString name = {};   // 姓名 (UserName)
    QString computerName = QStringLiteral("本地计算机");
    QString site = {};     // 销售站点 (LoginSite)
    QString location = {}; // the login's location (LoginLocation)
    QDate workingDate = {};

    // The operator's rights, asked of the database at each call (no cache: an administrator's change
    // counts at once). A database error is an error, never a silent refusal.
    Result<bool> hasRight(const Tdata &data, const QString &right) const;
};

// What every logic function that writes checks first, whatever its window checked: the operator who acts
// exists ("对不起，此工号不存在!") and holds the right ("对不起,你没有操作此功能的权限,请您联系-系统管理员"),
// both ErrorKind::Refused. An empty right asks only that the operator exists. A database error is an error.
Result<void> requireRight(const Tdata &data, const OperatorContext &by, const QString &right);

inline QString noRightText()
{
    return QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员");
}
