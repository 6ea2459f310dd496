#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace finance {

// 借方: money into the account (the balance rises); 贷方: money out (the balance falls).
enum class Side { Debit, Credit };
constexpr int balanceSign(Side side)
{
    return side == Side::Debit ? +1 : -1;
}
constexpr Side opposite(Side side)
{
    return side == Side::Debit ? Side::Credit : Side::Debit;
}

// Every event that writes the cash journal.
enum class CashEvent {
    CashSale,                // cash-payment dialog of the sales window
    TillSale,                // the till's payment dialog
    ReceiptApproved,         // amount 0 or more
    ReceiptApprovedNegative, // amount below 0
    ReceiptDeleted,          // an approved receipt deleted, amount 0 or more
    ReceiptDeletedNegative,  // the same, amount below 0
    PaymentApproved,         // amount 0 or more
    PaymentApprovedNegative, // amount below 0
    PaymentDeleted,          // an approved payment deleted, amount 0 or more
    PaymentDeletedNegative,  // the same, amount below 0
    TransferOut,             // provisional row of a saved transfer, on the source account
    TransferIn,              // provisional row of a saved transfer, on the target account
    OtherIncomeApproved,     // named after the income item
    OtherIncomeReversed,     // the item followed by "反冲现金流"
    OtherExpenseApproved,    // named after the expense item
    OtherExpenseReversed,    // the item followed by "反冲现金流"
};

struct CashEventInfo {
    CashEvent event;
    QStringView businessType; // fixed 业务类型, or empty when the row is named after an item
    QStringView itemSuffix;   // appended to the item's name ("反冲现金流"), for item-named rows
    Side side;
    bool provisional; // written with 审核状态 0, moving no balance until confirmed
};

const CashEventInfo &cashEvent(CashEvent event);
QList<CashEventInfo> cashEvents();
// The 业务类型 an event writes; `item` names the rows of other income and expenses.
QString businessTypeOf(CashEvent event, const QString &item = {});

} // namespace finance
