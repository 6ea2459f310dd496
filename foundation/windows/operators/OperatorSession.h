#pragma once

#include "foundation/logic/operators/OperatorContext.h"

#include <QString>

#include <optional>

// The logged-in operator as the main window keeps it (filled at login, cleared by tests), with the lock
// state of the main window. Windows hand signedInOperator() to the logic they call; logic never reads this.
struct LoginState {
    QString UserOrd;
    QString UserName;
    QString getcptn = QStringLiteral("本地计算机");
    QString LoginSite;
    QString LoginLocation;
    QString LockState = QStringLiteral("OK");
};
LoginState &loginState();

// The operator context of the logged-in operator, working on today's date of the clock.
OperatorContext signedInOperator();

class Tdata;
// Whether the logged-in operator holds the right. A database error is shown (standard error box) and gives
// no answer: the caller's action stops without a refusal.
std::optional<bool> askRight(const Tdata &data, const QString &right);
// For a right that only shows or hides something: an error is shown and counts as no right.
bool holdsRight(const Tdata &data, const QString &right);
// For a right an action needs: shows the error, or the refusal (a warning), and is true only when held.
bool checkRight(const Tdata &data, const QString &right,
                const QString &refusal = QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员"));
