#pragma once

#include "foundation/logic/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

class Tdata;

// The operator a login admitted.
struct OperatorIdentity {
    QString number;
    QString name;
};

// Which operators a program admits after the password check: empty admits every operator (the back office);
// the till passes its shift rule. A refusal's message is shown and the login stays open.
struct LoginRule {
    std::function<Result<void>(const Tdata &, const OperatorIdentity &)> admits;
};
LoginRule backOfficeLoginRule();

inline QString builtInOperator()
{
    return QStringLiteral("947");
}

// Every 工号 of 权限密码, sorted; fails when the table cannot be read.
Result<QStringList> operatorNumbers(const Tdata &data);
// The name of an operator; fails with "对不起，此工号不存在!" for an unknown number.
Result<QString> operatorName(const Tdata &data, const QString &number);
// The first location name, or an empty text when there is none; fails when 货位 cannot be read.
Result<QString> firstLocationName(const Tdata &data);

// Checks the number and password given at the moment of the login (blanks around both ignored) against the
// stored hash, then the program's rule. Fails with "请选择一个工号", "对不起，此工号不存在!",
// "对不起密码错误!不能登入", the rule's refusal, or a database error.
Result<OperatorIdentity> checkOperatorLogin(const Tdata &data, const QString &number, const QString &password,
                                            const LoginRule &rule = backOfficeLoginRule());

// Texts of the check, for windows that move the focus by the kind of refusal.
inline QString noOperatorChosenText()
{
    return QStringLiteral("请选择一个工号");
}
inline QString unknownOperatorText()
{
    return QStringLiteral("对不起，此工号不存在!");
}
inline QString wrongPasswordText()
{
    return QStringLiteral("对不起密码错误!不能登入");
}
