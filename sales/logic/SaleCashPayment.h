#pragma once

#include "foundation/logic/documents/CashSaleHooks.h"
#include "foundation/logic/documents/DocumentActions.h"

class Tdata;
struct OperatorContext;

namespace sales {

// Posts a saved sale that the customer paid at once, in one transaction: the takings (finance's step), the
// approval (stock out and the receivable), the receivable marked paid and the approved receipt row naming the
// sale. Any failure leaves the sale saved and unposted. Refused while no takings step is registered.
Result<void> payCashSale(const Tdata &data, DocumentActions &engine, const QString &number,
                         const CashSalePayment &payment, const OperatorContext &by);

} // namespace sales
