/*
 * Keeps one shared CashTakingsStep in a function-local static: setCashTakingsStep replaces it,
 * cashTakingsStep reads it.
 */
#include "foundation/logic/documents/CashSaleHooks.h"

namespace {
CashTakingsStep &takings()
{
    static CashTakingsStep step;
    return step;
}
} // namespace

void setCashTakingsStep(CashTakingsStep step)
{
    takings() = std::move(step);
}

const CashTakingsStep &cashTakingsStep()
{
    return takings();
}
