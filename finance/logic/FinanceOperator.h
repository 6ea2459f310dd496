#pragma once

#include "foundation/logic/operators/OperatorContext.h"

namespace finance {

// Who acts: the operator's number and name and the computer name the operation log records, as foundation's
// operator context. Windows hand the signed-in operator (signedInOperator()) to logic.
using ActingOperator = OperatorContext;

} // namespace finance
