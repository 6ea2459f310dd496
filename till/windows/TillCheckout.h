#pragma once

#include "foundation/logic/operators/OperatorContext.h"
#include "till/logic/TillPayment.h"

#include <QString>

class QWidget;
class Tdata;
namespace till {
class ReceiptPrinter;
}

// A saved, unapproved till sale to be paid, as the till screen hands it over.
struct TillCheckoutRequest {
    QString saleNumber;    // the sale's 单号
    QString due;           // the total label
    QString account;       // TillReceiveAccount
    QString memberCard;    // the member card when "会员打折销售" is ticked, else empty
    QString folder;        // the account set's folder: posset.ini, output.txt, output1.txt
    QString displaySwitch; // DisplaySwitch
    OperatorContext cashier;
};

struct TillCheckoutOutcome {
    bool paid = false; // false: cancelled or refused, the sale is still saved and unapproved
    till::TillPaid done;
};

// Settles the payment of a saved till sale: shows the payment dialog, pays the sale in one transaction with what
// it collected, then prints the receipt files and opens the drawer as posset.ini says. A refused or failed
// payment is shown and posts nothing; a print failure is shown and the sale stays paid; the drawer opens quietly.
// When the outcome is not paid the caller reopens the sale by its number.
TillCheckoutOutcome runTillCheckout(QWidget *parent, Tdata &data, const TillCheckoutRequest &request,
                                    till::ReceiptPrinter &printer);
