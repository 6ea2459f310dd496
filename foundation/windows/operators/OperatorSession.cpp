/*
 * Keeps one shared login record and answers right questions for its operator; askRight asks the
 * logic layer, and holdsRight and checkRight wrap it, differing in whether a refusal is warned
 * about.
 */
#include "foundation/windows/operators/OperatorSession.h"

#include "foundation/logic/Clock.h"
#include "foundation/windows/dialogs/Prompts.h"

LoginState &loginState()
{
    static LoginState state;
    return state;
}

OperatorContext signedInOperator()
{
    const LoginState &s = loginState();
    return OperatorContext{s.UserOrd, s.UserName, s.getcptn, s.LoginSite, s.LoginLocation, today()};
}

std::optional<bool> askRight(const Tdata &data, const QString &right)
{
    Result<bool> held = signedInOperator().hasRight(data, right);
    if (!held) {
        showError(held.error());
        return std::nullopt;
    }
    return *held;
}

bool holdsRight(const Tdata &data, const QString &right)
{
    return askRight(data, right).value_or(false);
}

bool checkRight(const Tdata &data, const QString &right, const QString &refusal)
{
    const std::optional<bool> held = askRight(data, right);
    // An error already shown by askRight leaves held empty, so only a plain refusal gets the
    // warning.
    if (held && !*held) prompts().warning(promptTitle(), refusal);
    return held.value_or(false);
}
