/*
 * Tests settlements paid from a member card through applySettlement on the receipt side. SetUp
 * gives customer 华联 an open row of 100 on sale X1, whose only sale line is product S1 worth 100.
 * It also adds card 8801, whose 购物目的 column cardBalance() reads as the balance (500) and whose 邮编
 * column points() reads as the points (5). A card settlement debits the card, adds points from the
 * sale lines and the product's 积分, and approves the new receipt in the same call, moving the money
 * into account A. Refusals and injected failures must leave card, points, receipts, open row and
 * log untouched.
 */
#include "finance/logic/DebtEntry.h"
#include "finance/logic/Settlement.h"
#include "finance/logic/SettlementApproval.h"
#include "tests/finance/SettlementFixture.h"

using namespace finance;

// A receipt paid from a member card: customer 华联 owes 100 on sale X1 of product S1 (100.00).
class SettlementCardTest : public SettlementFixture {
  protected:
    void SetUp() override
    {
        SettlementFixture::SetUp();
        db.addProduct(QStringLiteral("S1"), QStringLiteral("茶杯"));
        db.exec(QStringLiteral("insert into 销售子(单号,编码,品名,金额) values('X1','S1','茶杯',100)"));
        db.exec(QStringLiteral("insert into 会员(卡号,持卡人姓名,购物目的,邮编) values('8801','王会员',500,5)"));
        // Default arguments leave the row fully open: settled 0, owed 100, 未付清.
        addDebt(s, QStringLiteral("华联"), QStringLiteral("X1"), QStringLiteral("YS1"), 100);
    }
    // Builds an input that settles the whole 100 by card into account A. balance is the text of
    // the balance box, which is checked as well as the stored balance.
    SettlementInput cardInput(const QString &document, const QString &code, const QString &card,
                              const QString &balance = QStringLiteral("500.00"))
    {
        SettlementInput in;
        in.party = QStringLiteral("华联");
        in.document = document;
        in.code = code;
        in.restOwed = QStringLiteral("100");
        in.amount = QStringLiteral("100");
        in.date = QStringLiteral("2026-05-20");
        in.method = QStringLiteral("会员卡");
        in.account = QStringLiteral("A");
        in.byCard = true;
        in.card = card;
        in.cardBalance = balance;
        return in;
    }
    double cardBalance() { return db.value(QStringLiteral("select 购物目的 from 会员")).toDouble(); }
    double points() { return db.value(QStringLiteral("select 邮编 from 会员")).toDouble(); }
    // Initialised when the fixture is constructed, so it is ready before SetUp calls addDebt.
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
};

TEST_F(SettlementCardTest, DebitsTheCardAddsPointsAndApprovesTheNewReceiptInOneStep)
{
    // perPoint is the product's 积分. At 0 the sale earns one point per unit of money (100); at 10
    // it earns 100 / 10 = 10; a document with no lines in 销售子, such as ysk1, earns none.
    struct Case {
        const char *name;
        double perPoint;
        const char *document;
        double points;
    };
    const Case cases[] = {
        {"积分 0: one point per unit of money", 0, "X1", 100},
        {"积分 10", 10, "X1", 10},
        {"no sale lines: no points", 0, "ysk1", 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Each case resets 积分, the card (500 balance, 5 points), the open rows, the receipts and
        // account A (300), so every expectation starts from the same state.
        db.exec(QStringLiteral("update 商品 set 积分=?"), {k.perPoint});
        db.exec(QStringLiteral("update 会员 set 购物目的=500,邮编=5"));
        db.exec(QStringLiteral("delete from 销售应收款表"));
        db.exec(QStringLiteral("delete from 销售收款表"));
        db.exec(QStringLiteral("update 银行帐户表 set 期未额=300"));
        addDebt(s, QStringLiteral("华联"), QString::fromUtf8(k.document), QStringLiteral("YS1"), 100);
        // a trailing blank in the card box still finds the card
        Result<SettlementOutcome> done = applySettlement(
            db.data(), s, by, cardInput(QString::fromUtf8(k.document), QStringLiteral("YS1"), QStringLiteral("8801 ")));
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        EXPECT_TRUE(done->approved);
        // The 100 leaves the card (500 to 400) and enters A (300 to 400); since the receipt is
        // approved at once, the row goes straight to 已付清.
        EXPECT_DOUBLE_EQ(cardBalance(), 400);
        EXPECT_DOUBLE_EQ(points(), 5 + k.points);
        EXPECT_EQ(settlements(s, QStringLiteral("审核标志=1 and 收款单编码=?"), {done->receiptNumber}), 1);
        EXPECT_EQ(debt(s, QString::fromUtf8(k.document), QStringLiteral("付清状态")), QStringLiteral("已付清"));
        EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 400);
    }
}

TEST_F(SettlementCardTest, WithoutTheRightOrEnoughBalanceNothingIsWritten)
{
    // Each case is one refusal and its message. The stored and the shown balance are checked
    // separately, so either one below 100 refuses.
    struct Case {
        const char *name;
        bool clerk;
        double stored;     // the card's balance in the database
        const char *shown; // the balance box
        const char *message;
    };
    const Case cases[] = {
        {"no right", true, 500, "500.00", "对不起,你没有操作此功能的权限,请您联系-系统管理员"},
        {"balance box short", false, 500, "50.00", "提示:会员账号余额不够,请充值后再支付!"},
        {"balance box empty", false, 500, "", "提示:会员账号余额不够!请充值!"},
        {"stored balance short", false, 50, "500.00", "提示:会员账号余额不够,请充值后再支付!"},
    };
    const ActingOperator clerk{QStringLiteral("002"), QStringLiteral("李收银")};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        db.exec(QStringLiteral("update 会员 set 购物目的=?"), {k.stored});
        Result<SettlementOutcome> done = applySettlement(
            db.data(), s, k.clerk ? clerk : by,
            cardInput(QStringLiteral("X1"), QStringLiteral("YS1"), QStringLiteral("8801"), QString::fromUtf8(k.shown)));
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, QString::fromUtf8(k.message));
        // After any refusal the card keeps its stored balance, points stay 5, no receipt or log
        // row exists and X1 is still 0/100/未付清.
        EXPECT_DOUBLE_EQ(cardBalance(), k.stored);
        EXPECT_DOUBLE_EQ(points(), 5);
        EXPECT_EQ(settlements(s), 0);
        EXPECT_EQ(debtState(s, QStringLiteral("X1")), QStringLiteral("0/100/未付清"));
        EXPECT_EQ(logRows(), 0);
    }
}

// A sale of 100 (积分 0: 100 points) paid from the card in two parts earns its points once: 30 for the first 30.00,
// the rest with the payment that completes it.
TEST_F(SettlementCardTest, PartCardPaymentsEarnTheSalesPointsOnce)
{
    // Each part gives the rest owed before it, its amount and the points after it: 5 + 30 = 35
    // after the first, then 35 + 70 = 105. That is 100 points for the sale of 100, earned once.
    const struct {
        const char *rest, *amount;
        double points;
    } parts[] = {{"100", "30", 35}, {"70", "70", 105}};
    for (const auto &p : parts) {
        SCOPED_TRACE(p.amount);
        SettlementInput in = cardInput(QStringLiteral("X1"), QStringLiteral("YS1"), QStringLiteral("8801"));
        in.restOwed = QString::fromUtf8(p.rest);
        in.amount = QString::fromUtf8(p.amount);
        Result<SettlementOutcome> done = applySettlement(db.data(), s, by, in);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        EXPECT_DOUBLE_EQ(points(), p.points);
    }
    // The two parts take 30 + 70 = 100 off the card.
    EXPECT_DOUBLE_EQ(cardBalance(), 400);
    EXPECT_EQ(debt(s, QStringLiteral("X1"), QStringLiteral("付清状态")), QStringLiteral("已付清"));
}

// A return of -100 settled "from the card" pays the customer back once, onto the card: the receipt is approved
// and no account pays 客户退货支出 besides.
// A sale paid from the card and its return paid back onto the card leave card and account where they started:
// the card payment booked the money into the account, the refund takes it out once.
TEST_F(SettlementCardTest, ASaleAndItsReturnBothOnTheCardLeaveCardAndAccountAsBefore)
{
    // First the sale: 100 moves from the card into A, so the card goes from 500 to 400 and A from
    // 300 to 400.
    ASSERT_TRUE(applySettlement(db.data(), s, by,
                                cardInput(QStringLiteral("X1"), QStringLiteral("YS1"), QStringLiteral("8801")))
                    .ok());
    EXPECT_DOUBLE_EQ(cardBalance(), 400);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 400);

    // The return is an open row of -100 on XT1; the balance box shows 400.00, the card's balance
    // after the sale.
    addDebt(s, QStringLiteral("华联"), QStringLiteral("XT1"), QStringLiteral("YS2"), -100);
    SettlementInput in =
        cardInput(QStringLiteral("XT1"), QStringLiteral("YS2"), QStringLiteral("8801"), QStringLiteral("400.00"));
    in.restOwed = QStringLiteral("-100");
    in.amount = QStringLiteral("-100");
    // Settling the negative row approves it at once: the card gets 100 back (400 to 500) and A
    // loses it (400 to 300) through one 客户退货支出 journal row. Both end where they started.
    Result<SettlementOutcome> done = applySettlement(db.data(), s, by, in);
    ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
    EXPECT_EQ(done->kase, SettlementCase::NegativeRow);
    EXPECT_TRUE(done->approved);
    EXPECT_DOUBLE_EQ(cardBalance(), 500);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);
    EXPECT_EQ(db.count(QStringLiteral("现金明细表"), QStringLiteral("业务类型='客户退货支出'")), 1);
    EXPECT_EQ(settlements(s, QStringLiteral("审核标志=1 and 收款金额=-100")), 1);
    EXPECT_EQ(debt(s, QStringLiteral("XT1"), QStringLiteral("付清状态")), QStringLiteral("已付清"));
}

// A failure late in a settlement, a manual save or a delete leaves nothing of it: injected at the last table each
// writes.
TEST_F(SettlementCardTest, AFailureLateInAnActionLeavesNothing)
{
    // The journal insert is the last write of a card settlement; aborting it must also undo the
    // card debit, the points, the receipt and the row update.
    db.exec(QStringLiteral("create temp trigger fail_journal before insert on 现金明细表 begin select "
                           "raise(abort,'injected'); end"));
    EXPECT_FALSE(applySettlement(db.data(), s, by,
                                 cardInput(QStringLiteral("X1"), QStringLiteral("YS1"), QStringLiteral("8801")))
                     .ok());
    EXPECT_DOUBLE_EQ(cardBalance(), 500);
    EXPECT_DOUBLE_EQ(points(), 5);
    EXPECT_EQ(settlements(s), 0);
    EXPECT_EQ(debtState(s, QStringLiteral("X1")), QStringLiteral("0/100/未付清"));
    EXPECT_EQ(logRows(), 0);
    db.exec(QStringLiteral("drop trigger fail_journal"));

    // A plain settlement, not by card, fails when its log row is refused, and its receipt and row
    // changes go with it.
    db.exec(QStringLiteral("create temp trigger fail_log before insert on 日志 begin select raise(abort,'injected'); "
                           "end"));
    SettlementInput plain = cardInput(QStringLiteral("X1"), QStringLiteral("YS1"), QStringLiteral("8801"));
    plain.byCard = false;
    EXPECT_FALSE(applySettlement(db.data(), s, by, plain).ok());
    EXPECT_EQ(debtState(s, QStringLiteral("X1")), QStringLiteral("0/100/未付清"));
    EXPECT_EQ(settlements(s), 0);
    db.exec(QStringLiteral("drop trigger fail_log"));

    // saveDebtEntry writes an open row; when that insert aborts, no log row may remain.
    db.exec(QStringLiteral("create temp trigger fail_debt before insert on 销售应收款表 begin select "
                           "raise(abort,'injected'); end"));
    EXPECT_FALSE(saveDebtEntry(db.data(), s, by,
                               {true,
                                {},
                                QDate(2026, 5, 20),
                                QDate(2026, 5, 20),
                                QStringLiteral("10"),
                                QStringLiteral("0"),
                                QStringLiteral("0"),
                                QStringLiteral("华联")})
                     .ok());
    EXPECT_EQ(logRows(), 0);
    db.exec(QStringLiteral("drop trigger fail_debt"));

    // Aborting the delete of the unapproved SK7 keeps the settlement, leaves X1 untouched and
    // writes no log row.
    addSettlement(s, QStringLiteral("华联"), QStringLiteral("SK7"), 30, QStringLiteral("X1"));
    db.exec(QStringLiteral("create temp trigger fail_delete before delete on 销售收款表 begin select "
                           "raise(abort,'injected'); end"));
    EXPECT_FALSE(deleteSettlement(db.data(), s, by, QStringLiteral("SK7")).ok());
    EXPECT_EQ(settlements(s), 1);
    EXPECT_EQ(debtState(s, QStringLiteral("X1")), QStringLiteral("0/100/未付清"));
    EXPECT_EQ(logRows(), 0);
    db.exec(QStringLiteral("drop trigger fail_delete"));
}
