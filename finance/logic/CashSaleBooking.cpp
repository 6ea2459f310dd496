/*
 * Books a paid sale's money in order, inside the caller's transaction: the journal row and
 * balance, the receivable booked paid, then the receipt. The first failure returns and skips the
 * rest.
 */
#include "finance/logic/CashSaleBooking.h"

#include "finance/logic/CashLedger.h"
#include "finance/logic/LedgerPosting.h"

namespace finance {

Result<void> bookPaidSale(Tdata &data, const PaidSale &s)
{
    Result<Money> posted = CashLedger(data).PostCashJournal(
        journalEntryFor(s.event, s.account, s.due, s.receiptNumber, s.date, QString()));
    if (!posted) return posted.error();
    // The receivable's due is the amount taken plus rounding: 95.00 taken with 5.00 去零头 books
    // 100.00.
    LedgerEntry receivable{s.saleNumber, s.orderNumber, s.customer, s.due + s.rounding, s.rounding, s.invoice, s.date};
    receivable.paid = true;
    if (Result<bool> booked = BookReceivable(data, receivable); !booked) return booked.error();
    return BookCashReceipt(data,
                           {s.customer, s.receiptNumber, s.date, s.due, s.invoice, s.handler, s.account, s.saleNumber});
}

} // namespace finance
