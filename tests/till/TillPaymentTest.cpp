/*
 * Exercises the till's payment logic against sales saved by the fixture: the pure entry checks
 * (checkPaymentEntry, changeText), the card lookup, and PayTillSale, which posts a paid sale
 * across many tables. PaymentFixture saves one member sale of 33.00 before each test, and its pay
 * helper builds the payment request into the 现金 account. The posting tests read single columns to
 * show what a successful payment writes. They compare whole-database snapshots to show that a
 * refusal, a failure injected at any table, or a repeated payment writes nothing.
 */
#include "till/logic/TillPayment.h"
#include "tests/till/TillSaleFixture.h"

#include <gtest/gtest.h>

using till::PaymentEntry;
using till::TillPayment;

namespace {

// Sale number shared by every fixture and payment request in this file.
const QString kSale = QStringLiteral("POS20260314102900");

// One 箱 (24 个, 25.00) and one 个 (8.00) of P1 for member 8801: 33.00 due.
struct PaymentFixture : TillSaleFixture {
    PaymentFixture()
    {
        saveSale(kSale,
                 {{QStringLiteral("P1"), QStringLiteral("箱"), 1, 24, 25},
                  {QStringLiteral("P1"), QStringLiteral("个"), 1, 1, 8}},
                 QStringLiteral("8801"));
    }
    // Builds the request in PayTillSale's field order: sale, account, received text, whether a
    // card pays, card number.
    Result<till::TillPaid> pay(const QString &received, bool byCard = false, const QString &card = QString())
    {
        return till::PayTillSale(db.data(), cashier, {kSale, QStringLiteral("现金"), received, byCard, card});
    }
};

} // namespace

TEST(TillPaymentEntry, ChecksAccountCardAndReceivedInTheDialogsOrder)
{
    // An empty error means the entry must pass and return the received text given in the last
    // field.
    struct Case {
        const char *name;
        PaymentEntry entry;
        QString error; // empty: accepted
        QString received;
    };
    // Entry fields here read: amount due, received text, account, paid by card, card balance. A
    // blank account fails before the amounts are looked at. By card the amount taken is the due
    // (30) whatever was typed, so 100 typed with a balance of 50 yields 30. A balance of 20, or
    // the 0 an unknown card shows, is refused.
    const Case cases[] = {
        {"no account", {"30", "50", " ", false, "0"}, QStringLiteral("收款去向不能为空!请先设置->商场POS资料!"), {}},
        {"received below due", {"30", "29.99", "现金", false, "0"}, QStringLiteral("所收款不能小于应收金额!"), {}},
        {"received equal to due", {"30", "30", "现金", false, "0"}, {}, "30"},
        {"received above due", {"30", "100", "现金", false, "0"}, {}, "100"},
        {"empty received box", {"30", "", "现金", false, "0"}, QStringLiteral("所收款不能小于应收金额!"), {}},
        {"card 50 pays 30", {"30", "0", "现金", true, "50"}, {}, "30"},
        {"card 20 cannot pay 30", {"30", "30", "现金", true, "20"}, QStringLiteral("会员卡账号余额不足!请充值"), {}},
        {"unknown card shows 0", {"30", "30", "现金", true, "0"}, QStringLiteral("会员卡账号余额不足!请充值"), {}},
        {"card by Enter with more typed pays the due", {"30", "100", "现金", true, "50"}, {}, "30"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result<Money> checked = till::checkPaymentEntry(c.entry);
        if (c.error.isEmpty()) {
            ASSERT_TRUE(checked.ok()) << checked.error().message.toStdString();
            EXPECT_EQ(checked->toString(), c.received);
        } else {
            ASSERT_FALSE(checked.ok());
            EXPECT_EQ(checked.error().message, c.error);
        }
    }
    // changeText gives received minus due as text: 100 - 87.5 = 12.5. An exact payment, or a
    // received text that is not a number such as ".", shows 0.
    EXPECT_EQ(till::changeText(QStringLiteral("100"), QStringLiteral("87.5")), QStringLiteral("12.5"));
    EXPECT_EQ(till::changeText(QStringLiteral("30"), QStringLiteral("30")), QStringLiteral("0"));
    EXPECT_EQ(till::changeText(QStringLiteral("."), QStringLiteral("30")), QStringLiteral("0"));
}

TEST(TillPaymentEntry, LooksTheCardUpByItsTrimmedNumber)
{
    TillSaleFixture f;
    // The number is trimmed before the lookup, so " 8801 " finds member 8801's name, balance and
    // phone.
    Result<till::PaymentCard> card = till::LookUpPaymentCard(f.db.data(), QStringLiteral(" 8801 "));
    ASSERT_TRUE(card.ok());
    EXPECT_TRUE(card->found);
    EXPECT_EQ(card->name + QLatin1Char('/') + card->balance + QLatin1Char('/') + card->phone,
              QStringLiteral("王芳/50/1390000"));
    // An unknown card is not an error: the call succeeds with found false and a balance of 0, the
    // value the entry check then refuses.
    Result<till::PaymentCard> unknown = till::LookUpPaymentCard(f.db.data(), QStringLiteral("9999"));
    ASSERT_TRUE(unknown.ok());
    EXPECT_FALSE(unknown->found);
    EXPECT_EQ(unknown->balance, QStringLiteral("0"));
}

TEST(TillPayment, CashPaymentWritesEveryRowOnce)
{
    PaymentFixture f;
    // Cash 50 against 33 due gives change 50 - 33 = 17.
    Result<till::TillPaid> paid = f.pay(QStringLiteral("50"));
    ASSERT_TRUE(paid.ok()) << paid.error().message.toStdString() << paid.error().detail.toStdString();
    // The receipt number is SK followed by digits; the same digits follow YS in the 销售应收款表 row
    // below.
    EXPECT_EQ(paid->receiptNumber, QStringLiteral("SK20260314103000"));
    EXPECT_EQ(paid->change.toString(), QStringLiteral("17"));

    // Paying marks the sale with 审核标志 1 and sets its date.
    EXPECT_EQ(f.text(QStringLiteral("select 审核标志||'/'||日期 from 销售主 where 单号=?"), {kSale}),
              QStringLiteral("1/2026-03-14"));
    EXPECT_EQ(f.text(QStringLiteral("select 编码||'/'||日期||'/'||业务类型||'/'||备注||'/'||审核状态||'/'||票据号码 "
                                    "from 现金明细表")),
              QStringLiteral("SK20260314103000/2026-03-14/销售收款出入/现金/1/"));
    // The cash ledger gets a single debit of the 33 due, not the 50 handed over, and its running
    // balance matches the account's 期未额 of 133.
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 借方发生 from 现金明细表")), 33);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 贷方发生 from 现金明细表")), 0);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 余额 from 现金明细表")), 133);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 期未额 from 银行帐户表")), 133);
    // a cash payment leaves the card alone
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 购物目的 from 会员")), 50);
    // 邮编 carries the member's points (the card tests add to it), and a cash payment leaves it at
    // 10.
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 邮编 from 会员")), 10);

    // All three stock tables lose the 25 units sold (24 + 1), and 库存3 gets one row per sale line.
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from 库存 where 编码='P1'")), 75);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from \"门店\" where 编码='P1'")), 75);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from 库存2 where 编码='P1'")), 75);
    EXPECT_EQ(f.db.count(QStringLiteral("库存3")), 2);

    // 订单号 carries the member's card number and 客户名称 the member's name; the receivable is booked as
    // fully paid, with nothing rounded off or owed.
    EXPECT_EQ(f.text(QStringLiteral("select 订单号||'/'||处理单据||'/'||客户名称||'/'||应收款编码||'/'||发生日期||'/'||"
                                    "收款日期||'/'||录入日期||'/'||付清状态||'/'||发票号 from 销售应收款表")),
              QStringLiteral("8801/") + kSale +
                  QStringLiteral("/王芳/YS20260314103000/2026-03-14/2026-03-14/2026-03-14/已付清/"));
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 应收款 from 销售应收款表")), 33);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 已收款 from 销售应收款表")), 33);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 去零头+欠款 from 销售应收款表")), 0);
    // The receipt row names the cashier as 经手人 and points back to the sale through 处理单号; its 收款金额
    // is again 33.
    EXPECT_EQ(
        f.text(QStringLiteral("select 客户名称||'/'||收款单编码||'/'||收款日期||'/'||发票号||'/'||经手人||'/'||"
                              "收款方式||'/'||收款去向||'/'||审核标志||'/'||备注||'/'||处理单号 from 销售收款表")),
        QStringLiteral("王芳/SK20260314103000/2026-03-14//李收银/现金/现金/1/自动审核生成收款单/") + kSale);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 收款金额 from 销售收款表")), 33);
    EXPECT_EQ(f.db.count(QStringLiteral("日志")), 0); // paying writes no log row
}

TEST(TillPayment, RefusesAndPostsNothing)
{
    // Each case sets the card balance first, so a card refusal is tested with 20 against 33, and
    // an unknown card is tested while 8801 still holds 50.
    struct Case {
        const char *name;
        QString account;
        QString received;
        bool byCard;
        QString card;
        double balance; // of 8801 before
        QString error;
    };
    const Case cases[] = {
        {"no account",
         QStringLiteral(" "),
         "50",
         false,
         {},
         50,
         QStringLiteral("收款去向不能为空!请先设置->商场POS资料!")},
        {"an account not in 银行帐户表",
         QStringLiteral("旧账户"),
         "50",
         false,
         {},
         50,
         QStringLiteral("银行账户“旧账户”已不在银行帐户表中，不能过账!")},
        {"received below due",
         QStringLiteral("现金"),
         "32.99",
         false,
         {},
         50,
         QStringLiteral("所收款不能小于应收金额!")},
        {"card 20 for 33", QStringLiteral("现金"), "33", true, QStringLiteral("8801"), 20,
         QStringLiteral("会员卡账号余额不足!请充值")},
        {"unknown card", QStringLiteral("现金"), "33", true, QStringLiteral("9999"), 50,
         QStringLiteral("会员卡账号余额不足!请充值")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PaymentFixture f;
        // Set before the snapshot, so the comparison catches only writes made by PayTillSale.
        f.db.exec(QStringLiteral("update 会员 set 购物目的=?"), {c.balance});
        const QString before = f.snapshot();
        Result<till::TillPaid> paid =
            till::PayTillSale(f.db.data(), f.cashier, {kSale, c.account, c.received, c.byCard, c.card});
        ASSERT_FALSE(paid.ok());
        EXPECT_EQ(paid.error().message, c.error);
        // The snapshot covers the whole database, so equality means nothing was posted anywhere.
        EXPECT_EQ(f.snapshot(), before);
    }
}

TEST(TillPayment, TheCardPaysTheAmountDueAndEarnsPoints)
{
    struct Case {
        const char *name;
        double perPoint; // 商品.积分 of P1
        QString received;
        double points;
    };
    // With 积分 10 the 33 due earns 3 points; with 积分 0 the whole 33 counts. By card the received
    // text is ignored: 100 typed still charges 33 with 0 change, the balance falls from 50 to 17,
    // and 期未额 still reaches 133.
    const Case cases[] = {
        {"积分 10 on 25 + 8 earns 3", 10, "0", 3},
        {"积分 0 earns the whole 33", 0, "0", 33},
        {"by Enter with 100 typed, still the amount due", 10, "100", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PaymentFixture f;
        f.db.exec(QStringLiteral("update 会员 set 购物目的=50"));
        f.db.exec(QStringLiteral("update 商品 set 积分=? where 编码='P1'"), {c.perPoint});
        Result<till::TillPaid> paid = f.pay(c.received, true, QStringLiteral(" 8801 "));
        ASSERT_TRUE(paid.ok()) << paid.error().message.toStdString();
        EXPECT_DOUBLE_EQ(paid->points, c.points);
        EXPECT_EQ(paid->change.toString(), QStringLiteral("0"));
        EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 购物目的 from 会员")), 17);
        EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 邮编 from 会员")), 10 + c.points);
        EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 期未额 from 银行帐户表")), 133);
    }
}

TEST(TillPayment, WalkInSaleBooksAnEmptyCustomer)
{
    TillSaleFixture f;
    // Saved without a member number, so this is a walk-in sale.
    f.saveSale(kSale, {{QStringLiteral("P2"), QStringLiteral("个"), 2, 2, 9.5}});
    ASSERT_TRUE(
        till::PayTillSale(f.db.data(), f.cashier, {kSale, QStringLiteral("现金"), QStringLiteral("10"), false, {}})
            .ok());
    // With no member, 订单号 and 客户名称 are both empty, and 销售收款表 also gets an empty customer.
    EXPECT_EQ(f.text(QStringLiteral("select 订单号||'/'||客户名称 from 销售应收款表")), QStringLiteral("/"));
    EXPECT_EQ(f.text(QStringLiteral("select 客户名称 from 销售收款表")), QString());
    // Stock is still moved for a walk-in sale: P2 ends at 8.
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from 库存 where 编码='P2'")), 8);
}

TEST(TillPayment, AFailureAtAnyTableLeavesNothing)
{
    struct Step {
        const char *table;
        const char *when;
    };
    // One step for each table PayTillSale writes, on the statement kind it uses there (update or
    // insert).
    const Step steps[] = {
        {"销售主", "before update"},     {"现金明细表", "before insert"}, {"银行帐户表", "before update"},
        {"会员", "before update"},       {"门店", "before update"},       {"库存", "before update"},
        {"库存2", "before update"},      {"库存3", "before insert"},      {"销售应收款表", "before insert"},
        {"销售收款表", "before insert"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.table);
        PaymentFixture f;
        const QString before = f.snapshot();
        // The temporary trigger aborts with an error as soon as PayTillSale writes to that table.
        f.db.exec(QStringLiteral("create temp trigger fail_step %1 on %2 begin select raise(abort,'injected'); end")
                      .arg(QString::fromUtf8(s.when), QString::fromUtf8(s.table)));
        // Paid by card so the 会员 update runs too; a cash payment leaves 会员 untouched, and that
        // table's trigger would never fire.
        Result<till::TillPaid> paid = f.pay(QStringLiteral("0"), true, QStringLiteral("8801"));
        ASSERT_FALSE(paid.ok());
        // Dropped so the snapshot can be taken and the second payment can succeed.
        f.db.exec(QStringLiteral("drop trigger fail_step"));
        EXPECT_EQ(f.snapshot(), before);
        // the sale is still unpaid, so paying again goes through
        EXPECT_TRUE(f.pay(QStringLiteral("0"), true, QStringLiteral("8801")).ok());
    }
}

TEST(TillPayment, ARetryOrASecondTillPostsNothingTwice)
{
    PaymentFixture f;
    // A second connection to the same database stands for another till.
    Tdata other;
    ASSERT_TRUE(other.open(f.db.source()).ok());
    ASSERT_TRUE(
        till::PayTillSale(other, f.cashier, {kSale, QStringLiteral("现金"), QStringLiteral("50"), false, {}}).ok());
    const QString after = f.snapshot();
    // Two attempts: the refusal must hold on a retry too, with kind Refused and the sale number in
    // the message.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Result<till::TillPaid> again = f.pay(QStringLiteral("50"));
        ASSERT_FALSE(again.ok());
        EXPECT_EQ(again.error().kind, ErrorKind::Refused);
        EXPECT_EQ(again.error().message, QStringLiteral("销售单据%1已经收银，不能重复收银!").arg(kSale));
    }
    EXPECT_EQ(f.snapshot(), after);
    // Only the first payment's ledger row exists.
    EXPECT_EQ(f.db.count(QStringLiteral("现金明细表")), 1);

    // A sale number that does not exist fails with NotFound rather than Refused.
    Result<till::TillPaid> missing = till::PayTillSale(
        f.db.data(), f.cashier, {QStringLiteral("POS1"), QStringLiteral("现金"), QStringLiteral("50"), false, {}});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
}
