#pragma once

#include <QString>

#include <functional>

class QWidget;
class Tdata;

// What the till screen hands to the payment step after it has saved the sale (审核标志 0).
struct TillSettleRequest {
    QString saleNumber;      // the saved sale's 单号
    QString amountDue;       // the saved total, as the total label shows it
    bool memberCard = false; // "会员打折销售" ticked: the card number goes into the payment dialog
    QString cardNumber;
    QString receiveAccount; // TillReceiveAccount
    QString location;       // TillLocation
    QString cashierNo, cashierName;
    QString accountSetFolder;
    QString displaySwitch;
};

enum class TillSettleOutcome {
    Paid,      // the sale was paid and posted: the screen starts a new sale
    Cancelled, // nothing was posted: the screen reopens the saved sale by its number
};

// The payment step: shows the payment dialog and, once it reports the money taken, posts the sale.
using TillSettleHook = std::function<TillSettleOutcome(QWidget *parent, Tdata &data, const TillSettleRequest &)>;

// The till's payment step as built into the program.
TillSettleOutcome defaultTillSettle(QWidget *parent, Tdata &data, const TillSettleRequest &request);
