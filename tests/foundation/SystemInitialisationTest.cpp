/*
 * Tests the option-driven system initialisation, which empties tables according to which keep
 * flags are cleared. A fixture seeds one row in each table the options act on, one in each
 * always-emptied table, and a stock of 5 worth 50. Each case clears one flag and checks which
 * tables empty and which follow in cascade: customers take their prices, and categories or
 * products take stock, prices and moves. The always-emptied list must end with only the run's own
 * log row. Further tests check that kept bank balances still match opening amount plus journal,
 * and that a failing run leaves every table as it was.
 */
#include "foundation/logic/accountsets/SystemInitialisation.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// One row in every table the options speak of, one in each always-emptied table, and stock of 5.
struct InitFixture {
    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 4), QTime(9, 0))};
    InitFixture()
    {
        // Each always-emptied table gets one default row, so the later check that only 日志 keeps a
        // row shows the run really emptied them.
        for (const QString &t : SystemInitTableList())
            db.exec(QStringLiteral("insert into \"%1\" default values").arg(t));
        // These are the tables the options act on plus those that must survive. Together with the
        // two operators added below, they give the 1s and the 2 that kAllKept expects.
        for (const char *t :
             {"客户", "客户售价", "会员", "积分兑换明细", "业务员", "供应商", "类别", "借货人表", "参数"})
            db.exec(QStringLiteral("insert into \"%1\" default values").arg(QString::fromUtf8(t)));
        // Operator 947 holds the 系统初始化 permission and runs every initialisation. The second
        // operator is the one removed when keepOperators is false, which leaves the count at 1.
        db.addOperator(QStringLiteral("947"), QStringLiteral("系统管理员"), {QStringLiteral("系统初始化")});
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"));
        db.addProduct(QStringLiteral("S1"), QStringLiteral("可乐"));
        db.addLocation(QStringLiteral("一号仓库"));
        // The same 5 units worth 50 sit in the location table, 库存, the opening stock and a 库存3
        // move. That lets keepStock=false show up as zero sums and an empty move table.
        db.exec(QStringLiteral("update 一号仓库 set 数量=5,金额=50"));
        db.exec(QStringLiteral("update 库存 set 数量=5,金额=50"));
        db.exec(QStringLiteral("insert into 期初库存表(编码,期初库存,期初金额) values('S1',5,50)"));
        db.exec(QStringLiteral("insert into 库存3(货位,编码,数量,金额) values('一号仓库','S1',5,50)"));
        // Opening 100 differs from closing 500, so the kept-balance cases can see the closing
        // amount carried into 期初额.
        db.exec(QStringLiteral("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('01','现金',100,500)"));
        // The global login state names the same operator passed in OperatorContext. The destructor
        // resets it so nothing leaks into the next case's fixture.
        loginState().UserOrd = QStringLiteral("947");
        loginState().UserName = QStringLiteral("系统管理员");
    }
    ~InitFixture() { loginState() = LoginState(); }
    int n(const char *table) { return db.count(QString::fromUtf8(table)); }
};

// Expected result of one case. products also stands for the row counts of 库存 and the location
// table, and members covers 会员 and 积分兑换明细 together.
struct Outcome {
    int customers, prices, members, salesmen, suppliers, operators, categories, products;
    double stock;
    int moves;
    double balance; // 期未额, and 期初额 too: a kept balance is carried as the opening amount of an empty journal
};

// Everything keeps its single row, with two operators, stock 5, one move, and the 500 balance now
// also in 期初额.
const Outcome kAllKept{1, 1, 1, 1, 1, 2, 1, 1, 5, 1, 500};

} // namespace

TEST(SystemInitialisation, EachOptionLeavesExactlyItsTables)
{
    struct Case {
        const char *name;
        // Clears flags starting from a default-constructed SystemInitOptions. The "everything
        // kept" case changes nothing and expects kAllKept.
        std::function<void(SystemInitOptions &)> untick;
        Outcome expected;
    } cases[] = {
        {"everything kept", [](SystemInitOptions &) {}, kAllKept},
        {"customers go with their prices",
         [](SystemInitOptions &o) { o.keepCustomers = false; },
         {0, 0, 1, 1, 1, 2, 1, 1, 5, 1, 500}},
        {"customer prices only",
         [](SystemInitOptions &o) { o.keepCustomerPrices = false; },
         {1, 0, 1, 1, 1, 2, 1, 1, 5, 1, 500}},
        {"members", [](SystemInitOptions &o) { o.keepMembers = false; }, {1, 1, 0, 1, 1, 2, 1, 1, 5, 1, 500}},
        {"salesmen", [](SystemInitOptions &o) { o.keepSalesmen = false; }, {1, 1, 1, 0, 1, 2, 1, 1, 5, 1, 500}},
        {"suppliers", [](SystemInitOptions &o) { o.keepSuppliers = false; }, {1, 1, 1, 1, 0, 2, 1, 1, 5, 1, 500}},
        {"operators: 947 stays alone",
         [](SystemInitOptions &o) { o.keepOperators = false; },
         {1, 1, 1, 1, 1, 1, 1, 1, 5, 1, 500}},
        {"categories take products, stock and prices",
         [](SystemInitOptions &o) { o.keepCategories = false; },
         {1, 0, 1, 1, 1, 2, 0, 0, 0, 0, 500}},
        {"products take stock and prices",
         [](SystemInitOptions &o) { o.keepProducts = false; },
         {1, 0, 1, 1, 1, 2, 1, 0, 0, 0, 500}},
        {"stock to zero", [](SystemInitOptions &o) { o.keepStock = false; }, {1, 1, 1, 1, 1, 2, 1, 1, 0, 0, 500}},
        {"bank balances and journal",
         [](SystemInitOptions &o) { o.keepBank = false; },
         {1, 1, 1, 1, 1, 2, 1, 1, 5, 1, 0}},
        {"nothing kept",
         [](SystemInitOptions &o) {
             // Positional: ten flags in declaration order, from keepCustomers through keepBank,
             // all cleared.
             o = SystemInitOptions{false, false, false, false, false, false, false, false, false, false};
         },
         {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, because each run empties the tables the next case needs.
        InitFixture f;
        SystemInitOptions options;
        c.untick(options);
        Result<void> done = runSystemInitialisation(
            f.db.data(), OperatorContext{QStringLiteral("947"), QStringLiteral("系统管理员")}, options);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString() << done.error().detail.toStdString();
        const Outcome &e = c.expected;
        EXPECT_EQ(f.n("客户"), e.customers);
        EXPECT_EQ(f.n("客户售价"), e.prices);
        // Both tables have one seeded row, so the sum is 2 when members are kept and 0 when
        // removed.
        EXPECT_EQ(f.n("会员") + f.n("积分兑换明细"), 2 * e.members);
        EXPECT_EQ(f.n("业务员"), e.salesmen);
        EXPECT_EQ(f.n("供应商"), e.suppliers);
        EXPECT_EQ(f.n("权限密码"), e.operators);
        EXPECT_EQ(f.n("类别"), e.categories);
        EXPECT_EQ(f.n("商品"), e.products);
        // 库存 and the location table hold one row per product, so their counts follow the product
        // count.
        EXPECT_EQ(f.n("库存"), e.products);
        EXPECT_EQ(f.n("一号仓库"), e.products);
        EXPECT_DOUBLE_EQ(f.db.value(QStringLiteral("select coalesce(sum(数量),0) from 库存")).toDouble(), e.stock);
        EXPECT_DOUBLE_EQ(f.db.value(QStringLiteral("select coalesce(sum(数量),0) from 一号仓库")).toDouble(), e.stock);
        EXPECT_EQ(f.n("库存3"), e.moves);
        EXPECT_DOUBLE_EQ(f.db.value(QStringLiteral("select 期未额 from 银行帐户表")).toDouble(), e.balance);
        // Both columns must equal the same value: kept, 期初额 moves from 100 to 500; with keepBank
        // false both read 0.
        EXPECT_DOUBLE_EQ(f.db.value(QStringLiteral("select 期初额 from 银行帐户表")).toDouble(), e.balance);
        // always emptied, the cash journal too; the log keeps only the initialisation's own row
        for (const QString &t : SystemInitTableList()) {
            // 日志 keeps exactly one row, and the next check shows it is the initialisation's own
            // success entry.
            const int expected = t == QStringLiteral("日志") ? 1 : 0;
            EXPECT_EQ(f.db.count(t), expected) << t.toStdString();
        }
        EXPECT_EQ(f.db.value(QStringLiteral("select 操作内容 from 日志")).toString(),
                  QStringLiteral("成功操作初始化系统工作!"));
        // never touched
        EXPECT_EQ(f.n("货位") + f.n("借货人表") + f.n("参数"), 3);
    }
}

// The journal goes with the documents behind it; a kept balance then stands as the account's opening amount, so every
// account's balance still equals its opening amount plus its journal.
TEST(SystemInitialisation, KeptBankBalancesStillEqualOpeningAmountPlusJournal)
{
    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2026, 5, 4), QTime(9, 0))};
    db.addOperator(QStringLiteral("947"), QStringLiteral("系统管理员"), {QStringLiteral("系统初始化")});
    // Account 01 opens at 100 and moves +480.5 and −50 to 530.5. Account 02 opens at 0 and moves
    // −20 to −20.
    db.exec(QStringLiteral("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('01','现金',100,530.5),"
                           "('02','工商银行',0,-20)"));
    db.exec(QStringLiteral("insert into 现金明细表(编码,备注,借方发生,贷方发生,余额,审核状态) values"
                           "('SK1','现金',480.5,0,580.5,1),('FK1','现金',0,50,530.5,1),('FK2','工商银行',0,20,-20,1)"));
    // Counts accounts whose closing minus opening differs from their journal net by more than
    // 0.001, with journal rows matched to accounts by 备注 = 账户名称.
    const QString unexplained =
        QStringLiteral("select count(*) from 银行帐户表 a where abs(a.期未额 - a.期初额 - (select coalesce(sum("
                       "借方发生 - 贷方发生), 0) from 现金明细表 j where j.备注 = a.账户名称)) > 0.001");
    // Precondition: the seeded data already balances, so a later mismatch can only come from the
    // run.
    ASSERT_EQ(db.value(unexplained).toInt(), 0);

    ASSERT_TRUE(runSystemInitialisation(db.data(), OperatorContext{QStringLiteral("947"), QStringLiteral("系统管理员")},
                                        SystemInitOptions{})
                    .ok());
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 0);
    EXPECT_EQ(db.value(unexplained).toInt(), 0);
    // With the journal gone, opening must equal closing. For 01, 100 becomes 530.5.
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 期初额 from 银行帐户表 where 编号='01'")).toDouble(), 530.5);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 期未额 from 银行帐户表 where 编号='02'")).toDouble(), -20);
}

TEST(SystemInitialisation, FailureMidwayLeavesEverything)
{
    InitFixture f;
    // the very last statement of a run that keeps nothing fails
    f.db.exec(QStringLiteral(
        "create temp trigger fail_bank before update on 银行帐户表 begin select raise(abort,'injected'); end"));
    SystemInitOptions none{false, false, false, false, false, false, false, false, false, false};
    // The log is compared with its row count from before the run rather than with 1.
    const int logRows = f.n("日志");
    Result<void> done = runSystemInitialisation(
        f.db.data(), OperatorContext{QStringLiteral("947"), QStringLiteral("系统管理员")}, none);
    ASSERT_FALSE(done.ok());
    // Every always-emptied table still holds its seeded row, so none of the earlier deletes
    // survived the failure.
    for (const QString &t : SystemInitTableList())
        EXPECT_EQ(f.db.count(t), t == QStringLiteral("日志") ? logRows : 1) << t.toStdString();
    EXPECT_EQ(f.n("客户") + f.n("会员") + f.n("供应商") + f.n("商品") + f.n("类别"), 5);
    // Both operators are still there, although keepOperators was cleared.
    EXPECT_EQ(f.n("权限密码"), 2);
    EXPECT_DOUBLE_EQ(f.db.value(QStringLiteral("select sum(数量) from 一号仓库")).toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(f.db.value(QStringLiteral("select 期未额 from 银行帐户表")).toDouble(), 500.0);
}
