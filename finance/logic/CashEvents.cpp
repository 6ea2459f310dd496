/*
 * Maps every cash-journal event to the row it writes in one table: a fixed 业务类型 or an item suffix,
 * the side, and whether the row is provisional. cashEvent finds an event's entry by linear search,
 * and businessTypeOf builds the row's name from that entry.
 */
#include "finance/logic/CashEvents.h"

namespace finance {

namespace {
using E = CashEvent;
constexpr Side D = Side::Debit;
constexpr Side C = Side::Credit;
// One entry per enum value; each deletion takes the side opposite to its approval, and only the
// two transfer rows are provisional.
constexpr CashEventInfo kEvents[] = {
    {E::CashSale, u"销售收款出入", u"", D, false},
    {E::TillSale, u"销售收款出入", u"", D, false},
    {E::ReceiptApproved, u"销售收款出入", u"", D, false},
    {E::ReceiptApprovedNegative, u"客户退货支出", u"", C, false},
    {E::ReceiptDeleted, u"销售收款收入反冲流", u"", C, false},
    {E::ReceiptDeletedNegative, u"客户退货支出反冲流", u"", D, false},
    {E::PaymentApproved, u"采购付款支出", u"", C, false},
    {E::PaymentApprovedNegative, u"采购退货款收入", u"", D, false},
    {E::PaymentDeleted, u"采购付款支出反冲流", u"", D, false},
    {E::PaymentDeletedNegative, u"采购退货款收入反冲流", u"", C, false},
    {E::TransferOut, u"银行存取款(转出)", u"", C, true},
    {E::TransferIn, u"银行存取款(转入)", u"", D, true},
    {E::OtherIncomeApproved, u"", u"", D, false},
    {E::OtherIncomeReversed, u"", u"反冲现金流", C, false},
    {E::OtherExpenseApproved, u"", u"", C, false},
    {E::OtherExpenseReversed, u"", u"反冲现金流", D, false},
};
} // namespace

const CashEventInfo &cashEvent(CashEvent event)
{
    for (const CashEventInfo &e : kEvents)
        if (e.event == event) return e;
    // Reached only if an event had no entry in the table.
    Q_UNREACHABLE();
}

QList<CashEventInfo> cashEvents()
{
    return QList<CashEventInfo>(std::begin(kEvents), std::end(kEvents));
}

QString businessTypeOf(CashEvent event, const QString &item)
{
    const CashEventInfo &e = cashEvent(event);
    if (!e.businessType.isEmpty()) return e.businessType.toString();
    // Item-named rows: an item A gives A when approved and A反冲现金流 when reversed.
    return item + e.itemSuffix.toString();
}

} // namespace finance
