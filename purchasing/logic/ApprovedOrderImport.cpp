#include "purchasing/logic/ApprovedOrderImport.h"

#include "inventory/logic/OrderDocumentActions.h"

namespace purchasing {

Result<DocumentRecord> receiptFromApprovedOrder(const Tdata &data, DocumentActions &actions, const QString &orderNumber)
{
    const DocumentKindInfo &orderKind = documentKind(TDocumentKind::dkPurchaseOrder);
    Result<DocumentRecord> order = actions.load(orderKind, orderNumber.trimmed());
    if (!order) return order.error();
    if (!order->head.approved)
        return makeError(QStringLiteral("采购订单[%1]尚未审核,不能导入!").arg(orderNumber), {}, ErrorKind::Refused);
    Result<bool> finished = inventory::orderFinished(data, orderKind, orderNumber.trimmed());
    if (!finished) return finished.error();
    if (*finished)
        return makeError(QStringLiteral("采购订单[%1]已经完成,不能再导入!").arg(orderNumber), {}, ErrorKind::Refused);
    DocumentRecord receipt;
    DocumentHead &h = receipt.head;
    const DocumentHead &o = order->head;
    h.partyName = o.partyName;
    h.partyCode = o.partyCode;
    h.account = o.account;
    h.location = o.location;
    h.summary = o.summary;
    h.orderNumber = o.number;
    h.invoiceNumber = o.invoiceNumber;
    h.note = o.note;
    for (const DocumentLine &from : order->lines) {
        DocumentLine line;
        line.productCode = from.productCode;
        line.enteredUnit = from.enteredUnit;
        line.enteredQuantity = from.enteredQuantity;
        line.location = from.location;
        line.discount = from.discount;
        line.enteredPrice = from.enteredPrice;
        line.amount = from.amount;
        line.name = from.name;
        line.remark = from.remark;
        receipt.lines << line;
    }
    return receipt;
}

} // namespace purchasing
