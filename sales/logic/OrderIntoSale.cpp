/*
 * Turns an approved customer order into an unsaved sale draft. The shared order-to-document step
 * builds the draft, then the sale takes the order's salesman, its advance as rounding, and the
 * fixed sale summary.
 */
#include "sales/logic/OrderIntoSale.h"

#include "sales/logic/SaleSave.h"

#include "inventory/logic/documents/OrderDocumentActions.h"

namespace sales {

Result<DocumentRecord> saleFromApprovedOrder(const Tdata &data, const QString &orderNumber)
{
    Result<inventory::OrderDraft> made = inventory::draftFromApprovedOrder(
        data, documentKind(TDocumentKind::dkCustomerOrder), documentKind(TDocumentKind::dkSale), orderNumber);
    if (!made) return made.error();
    DocumentRecord sale = std::move(made->draft);
    sale.head.salesman = made->order.salesman;
    sale.head.rounding = made->order.advance;
    sale.head.summary = kSaleSummary;
    return sale;
}

} // namespace sales
