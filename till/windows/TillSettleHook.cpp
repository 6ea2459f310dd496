#include "till/windows/TillSettleHook.h"

TillSettleOutcome defaultTillSettle(QWidget *, Tdata &, const TillSettleRequest &)
{
    return TillSettleOutcome::Cancelled; // no payment dialog yet: the saved sale comes back for editing
}
