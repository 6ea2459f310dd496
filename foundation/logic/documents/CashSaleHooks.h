#pragma once

#include "foundation/logic/text/Money.h"

#include <QString>

// What the cash dialog of a sale answers when the customer paid.
struct CashSalePayment {
    QString receiptNumber;   // "SK…", the receipt's number
    Money amount;            // the amount due that was paid
    QString account;         // 收款去向: where the takings go
    bool openDrawer = false; // the cash drawer is to open once the sale is paid (committed)
};
