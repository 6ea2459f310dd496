/*
 * Runs a till sale's checkout in a fixed order: the payment dialog collects, PayTillSale posts,
 * and only once it succeeds do the receipt and drawer steps run, each switched on by its
 * posset.ini value being exactly "1". The outcome carries the paid result only when all of that
 * got past the posting.
 */
#include "till/windows/TillCheckout.h"

#include "foundation/logic/devices/CashDrawer.h"
#include "foundation/logic/devices/TillSettings.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "till/logic/ReceiptPrinting.h"
#include "till/windows/TillPaymentDialog.h"

#include <QDir>

TillCheckoutOutcome runTillCheckout(QWidget *parent, Tdata &data, const TillCheckoutRequest &request,
                                    till::ReceiptPrinter &printer)
{
    const QString title = QStringLiteral("收银");
    till::TillPaymentDialog dialog(data, request.folder, request.displaySwitch, parent);
    dialog.setSale(request.saleNumber, request.due, request.account);
    if (!request.memberCard.trimmed().isEmpty()) dialog.setCardNumber(request.memberCard);
    // A rejected dialog returns the default outcome with paid false, so nothing is posted and the
    // sale stays as it was saved.
    if (dialog.exec() != QDialog::Accepted) return {};

    Result<till::TillPaid> paid = till::PayTillSale(data, request.cashier, dialog.payment());
    if (!paid) {
        showError(paid.error(), title);
        return {};
    }
    // the sale is paid from here on: the devices follow the commit and never undo it
    const TTillSettings settings(request.folder);
    const QDir folder(request.folder);
    // Only the exact text "1" prints; any other value, including empty, skips the receipt.
    if (settings.PrintReceipt() == QLatin1String("1")) {
        Result<void> printed = till::PrintReceiptFiles(folder.filePath(QStringLiteral("output.txt")),
                                                       folder.filePath(QStringLiteral("output1.txt")), printer);
        if (!printed) {
            AppError error = printed.error();
            // The prefix tells the cashier the money was taken even though no receipt came out;
            // the outcome below is still paid.
            error.message = QStringLiteral("本单已收款，但小票没有打印出来：") + error.message;
            showError(error, title);
        }
    }
    // The drawer's result is discarded: a drawer that fails to open is neither shown nor changes
    // the outcome.
    if (settings.OpenDrawer() == QLatin1String("1")) (void)OpenCashDrawer(request.folder);
    return {true, *paid};
}
