#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/text/Money.h"

#include <QString>

class Tdata;

namespace till {

// What the payment dialog shows and collects for one saved till sale.
struct PaymentEntry {
    QString due;      // the amount-due label
    QString received; // the received box as typed
    QString account;  // the receiving account box
    bool byCard = false;
    QString cardBalance; // "余额:", the card's stored value as shown
};

// The change as the dialog shows it: received − due in general number format, "0" when either does not read.
QString changeText(const QString &received, const QString &due);
// The dialog's checks before it hands the payment on, in order: a card balance that covers the amount due
// ("会员卡账号余额不足!请充值"), an account ("收款去向不能为空!…"), then received ≥ due ("所收款不能小于应收金额!").
// A card payment is always for the amount due, whether confirmed by click or by Enter. Returns the amount
// received.
Result<Money> checkPaymentEntry(const PaymentEntry &entry);

// The member card as the dialog shows it; a number not in 会员 shows no name and a balance "0".
struct PaymentCard {
    bool found = false;
    QString name;
    QString balance = QStringLiteral("0");
    QString phone;
};
Result<PaymentCard> LookUpPaymentCard(const Tdata &data, const QString &cardNumber);

// What the dialog collected.
struct TillPayment {
    QString saleNumber; // the saved sale being paid
    QString account;    // the receiving account
    QString received;   // the received box's text
    bool byCard = false;
    QString cardNumber; // the card charged when byCard
};

// What a paid sale wrote.
struct TillPaid {
    QString receiptNumber; // "SK…", the journal's 编码 and the receipt's 收款单编码
    QString account;
    Money due;
    Money received;
    Money change;
    double points = 0; // credited to the card
};

// Points a sale earns: per product, its line amounts ÷ 积分 cut to a whole number, or the whole amount when
// 积分 is 0.
Result<double> salePoints(const Tdata &data, const QString &saleNumber);

// Pays a saved till sale in ONE transaction: approves it only while 审核标志 is 0 (a second till or a retry
// is refused and posts nothing) and dates it, 日期 and 时间, with the moment of its payment, writes the cash journal
// and the account's balance, charges the card the amount due and credits its points (refused when the balance does not
// cover it), posts every saved 销售子 line out of stock, and books the paid receivable and the approved receipt. Any
// failure leaves nothing behind. Refused unless the cashier may use the till (requireCashier).
Result<TillPaid> PayTillSale(Tdata &data, const OperatorContext &cashier, const TillPayment &payment);

} // namespace till
