/*
 * Holds the one registered cash-sale dialog in a function-local static; registering again replaces
 * it.
 */
#include "foundation/windows/dialogs/CashSaleDialog.h"

namespace {
CashSaleDialog &dialog()
{
    static CashSaleDialog registered;
    return registered;
}
} // namespace

void setCashSaleDialog(CashSaleDialog registered)
{
    dialog() = std::move(registered);
}

const CashSaleDialog &cashSaleDialog()
{
    return dialog();
}
