#pragma once

#include "foundation/logic/documents/CashSaleHooks.h"
#include "foundation/logic/documents/DocumentActions.h"

class Tdata;
struct OperatorContext;

namespace sales {

// Posts a saved sale that the customer paid at once, in one transaction: its money through finance's one writer
// of a cash sale (the takings in the journal and the account, the receivable booked paid, the approved receipt
// naming the sale), then the approval (stock out). Refused without the right 审核单据; any failure leaves the
// sale saved and unposted.
Result<void> payCashSale(Tdata &data, DocumentActions &engine, const QString &number, const CashSalePayment &payment,
                         const OperatorContext &by);

} // namespace sales
