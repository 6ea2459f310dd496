#pragma once

#include "foundation/logic/documents/CashSaleHooks.h"

#include <functional>
#include <optional>

class QWidget;
class Tdata;

// The cash dialog of a sale (收银对话框), which finance provides: shown with the amount due and the receiving
// account and the sale's own print (打印报表); the payment when the customer paid, nullopt when the dialog was left
// without payment.
using CashSaleDialog = std::function<std::optional<CashSalePayment>(
    QWidget *parent, Tdata &data, Money due, const QString &account, const std::function<void()> &printSale)>;
void setCashSaleDialog(CashSaleDialog dialog);
// The registered dialog, or an empty function: the sales window's "本单现金收款" stays disabled then.
const CashSaleDialog &cashSaleDialog();
