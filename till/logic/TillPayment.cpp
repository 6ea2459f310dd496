/*
 * Takes payment for a till sale and gives the screen its payment checks. PayTillSale works inside
 * one transaction, in this order: it claims the sale by approving it, then reads and checks its
 * total, settles the amount received and draws a receipt number. For a card payment it then
 * computes points and charges the card. Last come the stock postings for the lines and the finance
 * booking, and only then the commit. Because the approval comes first, a second payment of the
 * same sale stops at the approval. checkPaymentEntry, LookUpPaymentCard and changeText serve the
 * screen before the payment.
 */
#include "till/logic/TillPayment.h"

#include "masterdata/logic/MemberCardCharge.h"

#include "finance/logic/CashSaleBooking.h"
#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/devices/ReceiptTail.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "inventory/logic/StockPosting.h"
#include "till/logic/TillAdmission.h"

#include <QSqlQuery>

#include <cmath>

namespace till {

namespace {
const QString kNoAccount = QStringLiteral("收款去向不能为空!请先设置->商场POS资料!");
const QString kTooLittle = QStringLiteral("所收款不能小于应收金额!");
const QString kCardShort = QStringLiteral("会员卡账号余额不足!请充值");

struct SaleHead {
    Money total;
    QString memberCard; // 发票号
};

// Approves the sale only while 审核标志 is 0: the one statement that decides which till pays it. The sale
// takes the date and time of its payment, so a sale started before midnight and paid after it is not dated
// ahead and falls in the shift that took the money.
Result<void> approveSale(Tdata &data, const QString &number, const QString &date, const QString &time)
{
    Result<int> done = data.write(
        QStringLiteral("update 销售主 set 审核标志=1,日期=?,时间=? where 单号=? and 审核标志=0 and 单号 like 'POS%'"),
        {date, time, number});
    if (!done) return done.error();
    // Exactly one updated row means this call claimed the sale; zero rows lead to the lookup
    // below, which tells a missing sale from one already paid.
    if (*done == 1) return {};
    Result<QVariant> exists = data.scalar(QStringLiteral("select 审核标志 from 销售主 where 单号=?"), {number});
    if (!exists) return exists.error();
    if (!exists->isValid())
        return makeError(QStringLiteral("找不到销售单据%1，不能收银!").arg(number), {}, ErrorKind::NotFound);
    return makeError(QStringLiteral("销售单据%1已经收银，不能重复收银!").arg(number), {}, ErrorKind::Refused);
}

Result<SaleHead> readSaleHead(const Tdata &data, const QString &number)
{
    Result<QSqlQuery> q = data.read(QStringLiteral("select 金额合计,发票号 from 销售主 where 单号=?"), {number});
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    if (!query.next()) return makeError(QStringLiteral("找不到销售单据%1，不能收银!").arg(number));
    // The invoice-number column is read as the member card; it is trimmed so an all-space value
    // counts as no card.
    return SaleHead{Money::fromDouble(query.value(0).toDouble()), query.value(1).toString().trimmed()};
}

Result<QString> memberName(const Tdata &data, const QString &card)
{
    // With no card, no query runs and the name is empty.
    if (card.isEmpty()) return QString();
    Result<QVariant> name = data.scalar(QStringLiteral("select 持卡人姓名 from 会员 where 卡号=?"), {card});
    if (!name) return name.error();
    return name->toString().trimmed();
}

// The card pays the amount due only when its balance covers it, checked in the same statement.
// Every saved line leaves stock at its quantity and the product's current 进价, by the till's rules.
Result<void> postSaleStock(Tdata &data, const QString &number, const QString &date)
{
    Result<QSqlQuery> q = data.read(QStringLiteral("select s.出货仓库,s.编码,s.数量,p.进价 from 销售子 s "
                                                   "left join 商品 p on p.编码=s.编码 where s.单号=? order by s.序号"),
                                    {number});
    if (!q) return q.error();
    QSqlQuery lines = std::move(q).value();
    QList<StockLineMove> moves; // read first: the postings run statements of their own on the connection
    while (lines.next()) {
        const QString location = lines.value(0).toString().trimmed();
        // Lines with an empty location or "0" are left out of the stock postings.
        if (location.isEmpty() || location == QLatin1String("0")) continue;
        const double quantity = lines.value(2).toDouble();
        StockLineMove move{location, lines.value(1).toString().trimmed(), quantity,
                           Money::fromDouble(quantity * lines.value(3).toDouble()), date};
        move.secondTotal = true;
        move.missingLocationLeftOut = true;
        moves << move;
    }
    for (const StockLineMove &move : moves)
        if (Result<void> posted = PostStockLine(data, move, -1); !posted) return posted;
    return {};
}

Result<Money> receivedAmount(const TillPayment &payment, Money due)
{
    // A card payment takes exactly the amount due, so its change is zero.
    if (payment.byCard) return due;
    const std::optional<Money> received = Money::parse(payment.received);
    // An unparsable text, or one below the due amount, is refused; with 35.50 due, "30" fails.
    if (!received || *received < due) return makeError(kTooLittle, {}, ErrorKind::Invalid);
    return *received;
}
} // namespace

QString changeText(const QString &received, const QString &due)
{
    return cashChangeText(received, due);
}

Result<Money> checkPaymentEntry(const PaymentEntry &entry)
{
    const std::optional<Money> due = Money::parse(entry.due);
    if (entry.byCard) {
        const std::optional<Money> balance = Money::parse(entry.cardBalance);
        if (!due || !balance || *balance < *due) return makeError(kCardShort, {}, ErrorKind::Refused);
    }
    // The account is checked after the card balance, so a short card is reported first.
    if (entry.account.trimmed().isEmpty()) return makeError(kNoAccount, {}, ErrorKind::Invalid);
    if (entry.byCard) return *due;
    const std::optional<Money> received = Money::parse(entry.received);
    // With 12.30 due and "20" typed, 20 is returned.
    if (!due || !received || *received < *due) return makeError(kTooLittle, {}, ErrorKind::Invalid);
    return *received;
}

Result<PaymentCard> LookUpPaymentCard(const Tdata &data, const QString &cardNumber)
{
    PaymentCard card;
    const QString number = cardNumber.trimmed();
    // An empty number returns a card with found false, without querying.
    if (number.isEmpty()) return card;
    Result<QSqlQuery> q = data.read(QStringLiteral("select 持卡人姓名,购物目的,电话 from 会员 where 卡号=?"), {number});
    if (!q) return q.error();
    QSqlQuery query = std::move(q).value();
    if (!query.next()) return card;
    card.found = true;
    card.name = query.value(0).toString();
    // The balance is read from 购物目的 and formatted through Money.
    card.balance = Money::fromDouble(query.value(1).toDouble()).toString();
    card.phone = query.value(2).toString();
    return card;
}

Result<double> salePoints(const Tdata &data, const QString &saleNumber)
{
    return masterdata::salePoints(data, saleNumber);
}

Result<TillPaid> PayTillSale(Tdata &data, const OperatorContext &cashier, const TillPayment &payment)
{
    if (Result<void> allowed = requireCashier(data, cashier); !allowed) return allowed.error();
    const QString number = payment.saleNumber.trimmed();
    const QString account = payment.account.trimmed();
    if (account.isEmpty()) return makeError(kNoAccount, {}, ErrorKind::Invalid);
    const QDateTime paidAt = clock_seam::now(); // one reading: date and time of the same moment
    const QString today = dateText(paidAt.date());

    TransactionScope tx(data);
    // When the transaction did not start, the error comes from the attempted commit.
    if (!tx.started()) return tx.commit().error();
    if (Result<void> approved = approveSale(data, number, today, timeText(paidAt.time())); !approved)
        return approved.error();
    Result<SaleHead> head = readSaleHead(data, number);
    if (!head) return head.error();
    // A zero or negative total is refused after approval, before anything else is written, and the
    // transaction is not committed.
    if (!head->total.isPositive())
        return makeError(QStringLiteral("销售单据%1的金额不大于零，不需收银!").arg(number), {}, ErrorKind::Invalid);
    Result<Money> received = receivedAmount(payment, head->total);
    if (!received) return received.error();

    Result<QString> receiptNumber = MakeDocumentNumber(data, TDocumentKind::dkReceipt);
    if (!receiptNumber) return receiptNumber.error();
    // The change is received minus due; 50 received on 37.50 due gives 12.50.
    TillPaid paid{*receiptNumber, account, head->total, *received, *received - head->total, 0};
    if (payment.byCard) {
        // The points are computed before the charge, because the charge takes them together with
        // the amount due.
        Result<double> points = salePoints(data, number);
        if (!points) return points.error();
        paid.points = *points;
        if (Result<void> charged =
                masterdata::chargeMemberCard(data, payment.cardNumber.trimmed(), paid.due, paid.points, kCardShort);
            !charged)
            return charged.error();
    }
    // Stock is posted with the payment date, matching the date approveSale gave the sale.
    if (Result<void> stock = postSaleStock(data, number, today); !stock) return stock.error();

    Result<QString> member = memberName(data, head->memberCard);
    if (!member) return member.error();
    if (Result<void> booked =
            finance::bookPaidSale(data, {finance::CashEvent::TillSale, number, head->memberCard, *member, account,
                                         cashier.name, today, paid.due, paid.receiptNumber});
        !booked)
        return booked.error();

    // The paid result is returned only after the commit succeeds.
    if (Result<void> committed = tx.commit(); !committed) return committed.error();
    return paid;
}

} // namespace till
