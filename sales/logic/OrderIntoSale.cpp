#include "sales/logic/OrderIntoSale.h"

#include "inventory/logic/OrderDocumentActions.h"

namespace sales {

Result<DocumentRecord> saleFromApprovedOrder(const Tdata &data, DocumentActions &actions, const QString &orderNumber)
{
    const DocumentKindInfo &orderKind = documentKind(TDocumentKind::dkCustomerOrder);
    const QString number = orderNumber.trimmed();
    Result<DocumentRecord> order = actions.load(orderKind, number);
    if (!order) return order.error();
    if (!order->head.approved)
        return makeError(QStringLiteral("销售订单[%1]尚未审核,不能导入!").arg(number), {}, ErrorKind::Refused);
    Result<bool> finished = inventory::orderFinished(data, orderKind, number);
    if (!finished) return finished.error();
    if (*finished)
        return makeError(QStringLiteral("销售订单[%1]已经完成,不能再导入!").arg(number), {}, ErrorKind::Refused);
    DocumentRecord sale;
    DocumentHead &h = sale.head;
    const DocumentHead &o = order->head;
    h.partyName = o.partyName;
    h.partyCode = o.partyCode;
    h.salesman = o.salesman;
    h.orderNumber = o.number;
    h.invoiceNumber = o.invoiceNumber;
    h.rounding = o.advance;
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
        line.productionDate = from.remark; // the sale keeps the remark in its column 9 (备注)
        sale.lines << line;
    }
    return sale;
}

} // namespace sales
