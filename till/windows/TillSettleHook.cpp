/*
 * Runs the till's built-in payment step: the saved sale's request goes to runTillCheckout, which
 * prints on the system's default printer, and whether the money was taken becomes Paid or
 * Cancelled.
 */
#include "till/windows/TillSettleHook.h"

#include "till/windows/QtReceiptPrinter.h"
#include "till/windows/TillCheckout.h"

TillSettleOutcome defaultTillSettle(QWidget *parent, Tdata &data, const TillSettleRequest &request)
{
    QtReceiptPrinter printer; // the system's default printer
    // The card number is passed only when the member box was ticked; otherwise an empty string is
    // passed.
    const TillCheckoutOutcome outcome =
        runTillCheckout(parent, data,
                        {request.saleNumber, request.amountDue, request.receiveAccount,
                         request.memberCard ? request.cardNumber : QString(), request.accountSetFolder,
                         request.displaySwitch, OperatorContext{request.cashierNo, request.cashierName}},
                        printer);
    return outcome.paid ? TillSettleOutcome::Paid : TillSettleOutcome::Cancelled;
}
