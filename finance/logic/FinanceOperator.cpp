/*
 * Builds the acting operator by copying three fields of the current login state into the operator
 * context.
 */
#include "finance/logic/FinanceOperator.h"

#include "foundation/logic/accountsets/AccountSetState.h"

namespace finance {

ActingOperator loggedInOperator()
{
    const LoginState &login = loginState();
    return {login.UserOrd, login.UserName, login.getcptn};
}

} // namespace finance
