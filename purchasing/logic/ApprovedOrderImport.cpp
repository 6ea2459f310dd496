/*
 * Builds an unsaved purchase receipt draft from an approved purchase order. The inventory draft
 * builder makes the lines, and the order's account, location, summary and note are then copied
 * into the receipt's head.
 */
#include "purchasing/logic/ApprovedOrderImport.h"

#include "inventory/logic/documents/OrderDocumentActions.h"

namespace purchasing {

Result<DocumentRecord> receiptFromApprovedOrder(const Tdata &data, const QString &orderNumber)
{
    Result<inventory::OrderDraft> made =
        inventory::draftFromApprovedOrder(data, documentKind(TDocumentKind::dkPurchaseOrder),
                                          documentKind(TDocumentKind::dkPurchaseReceipt), orderNumber);
    // A refusal or a missing order is passed through unchanged.
    if (!made) return made.error();
    DocumentRecord receipt = std::move(made->draft);
    const DocumentHead &o = made->order;
    receipt.head.account = o.account;
    receipt.head.location = o.location;
    receipt.head.summary = o.summary;
    receipt.head.note = o.note;
    return receipt;
}

} // namespace purchasing
