#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QString>

#include <functional>

class Tdata;
struct OperatorContext;

// What the cash dialog of a sale answers when the customer paid.
struct CashSalePayment {
    QString receiptNumber;   // "SK…", the receipt's number
    Money amount;            // the amount due that was paid
    QString account;         // 收款去向: where the takings go
    bool openDrawer = false; // the cash drawer is to open once the sale is paid (committed)
};

// The takings of a paid sale (cash journal, the account's balance), which finance provides. It runs inside the
// sale's payment transaction and must neither begin nor commit one.
using CashTakingsStep = std::function<Result<void>(const Tdata &data, const CashSalePayment &payment,
                                                   const QString &saleNumber, const OperatorContext &by)>;
void setCashTakingsStep(CashTakingsStep step);
// The registered step, or an empty function while finance has registered none.
const CashTakingsStep &cashTakingsStep();
