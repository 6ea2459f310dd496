#include "foundation/logic/operators/OperatorContext.h"

#include "foundation/logic/operators/OperatorRights.h"

Result<bool> OperatorContext::hasRight(const Tdata &data, const QString &right) const
{
    return HasRight(data, number, right);
}
