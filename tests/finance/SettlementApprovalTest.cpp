/*
 * Checks approving and deleting settlements against a SettlementFixture database. Each test seeds
 * an open row with addDebt and a settlement with addSettlement, then runs approveSettlements,
 * approveAllSettlements or deleteSettlement. It then reads back the approval flag, the 现金明细表
 * journal, the account balance, the settled row through debtState and the 日志 log. Approval is
 * where money moves: it writes one journal row per settlement and shifts the account's 期未额, while
 * deleting an unapproved settlement only reopens the row. The last test shows that refusals, a
 * missing account, an injected trigger failure and a second connection each leave nothing half
 * written.
 */
#include "finance/logic/SettlementApproval.h"
#include "tests/finance/SettlementFixture.h"

#include "foundation/logic/database/Tdata.h"

using namespace finance;
using SettlementApprovalTest = SettlementFixture;

// Approving and deleting on both sides, by the sign of the amount: the journal row, the balance and the open
// rows of the settled document.
TEST_F(SettlementApprovalTest, PostsByActionSideAndSign)
{
    // One row of the case table: the side and action to run, whether the settlement starts
    // approved, its amount, and the expected journal row, balance and settled row afterwards.
    // Account A starts every case at 300, so a debit of 100 expects 400 and a credit of 50 expects
    // 250.
    struct Case {
        const char *name;
        SettlementSide side;
        bool remove, approvedBefore;
        double amount;
        const char *businessType; // empty: no journal row
        double debit, credit, balance;
        const char *rowAfter; // settled/owed/state of the document's row
    };
    // The signs mirror each other: a receipt of 100 debits the account (300 to 400) and a negative
    // receipt credits it (to 250), while a payment credits it (to 200) and a negative payment
    // debits it (to 350). Deleting an approved payment posts a 反冲流 row on the opposite side of the
    // original. Deleting an unapproved settlement posts nothing and leaves 300.
    const Case cases[] = {
        {"approve receipt", SettlementSide::Receipt, false, false, 100, "销售收款出入", 100, 0, 400, "100/0/已付清"},
        {"approve negative receipt", SettlementSide::Receipt, false, false, -50, "客户退货支出", 0, 50, 250,
         "-50/0/已付清"},
        {"approve payment", SettlementSide::Payment, false, false, 100, "采购付款支出", 0, 100, 200, "100/0/已付清"},
        {"approve negative payment", SettlementSide::Payment, false, false, -50, "采购退货款收入", 50, 0, 350,
         "-50/0/已付清"},
        {"delete unapproved receipt", SettlementSide::Receipt, true, false, 100, "", 0, 0, 300, "0/100/未付清"},
        {"delete unapproved negative receipt", SettlementSide::Receipt, true, false, -50, "", 0, 0, 300,
         "0/-50/未付清"},
        {"delete approved payment", SettlementSide::Payment, true, true, 100, "采购付款支出反冲流", 100, 0, 400,
         "0/100/未付清"},
        {"delete approved negative payment", SettlementSide::Payment, true, true, -50, "采购退货款收入反冲流", 0, 50,
         250, "0/-50/未付清"},
        {"delete unapproved payment", SettlementSide::Payment, true, false, 100, "", 0, 0, 300, "0/100/未付清"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const SettlementSideInfo &s = side(k.side);
        // Each case empties the open rows, settlements and journal and resets A to 300, so counts
        // and balances below belong to this case alone.
        db.exec(QStringLiteral("delete from %1").arg(c(s.debtTable)));
        db.exec(QStringLiteral("delete from %1").arg(c(s.table)));
        db.exec(QStringLiteral("delete from 现金明细表"));
        db.exec(QStringLiteral("update 银行帐户表 set 期未额=300 where 账户名称='A'"));
        // a negative settlement settles a negative row (a return) in full
        const double due = k.amount < 0 ? k.amount : 100;
        // The open row is seeded as already settled and waiting (settled equal to due, owed 0,
        // 正待审核), the state a settlement leaves before approval; with a negative amount, due
        // becomes that amount, so -50 settles it exactly.
        addDebt(s, QStringLiteral("华联"), QStringLiteral("X1"), QStringLiteral("YS1"), due, due, 0,
                QStringLiteral("正待审核"));
        addSettlement(s, QStringLiteral("华联"), QStringLiteral("SK1"), k.amount, QStringLiteral("X1"),
                      k.approvedBefore);
        if (k.remove) {
            // Every delete case, approved or not, removes the settlement and hands its amount back
            // to the row as owed, e.g. 0/100/未付清.
            ASSERT_TRUE(deleteSettlement(db.data(), s, by, QStringLiteral("SK1")).ok());
            EXPECT_EQ(settlements(s), 0);
        } else {
            // The result counts the settlements newly approved by this call: 1 here.
            Result<int> done = approveSettlements(db.data(), s, by, {QStringLiteral("SK1")});
            ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
            EXPECT_EQ(*done, 1);
            EXPECT_EQ(settlements(s, QStringLiteral("审核标志=1")), 1);
        }
        EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), k.balance);
        // An empty businessType marks a case that must leave the journal empty.
        const bool posted = *k.businessType != 0;
        EXPECT_EQ(db.count(QStringLiteral("现金明细表")), posted ? 1 : 0);
        if (posted) {
            // The journal row takes number SK1, date 2026-05-19 and invoice FP1 from the
            // settlement, and its 备注 holds the account name A, not the settlement's empty remark.
            EXPECT_EQ(db.value(QStringLiteral(
                                   "select 业务类型||'/'||编码||'/'||日期||'/'||备注||'/'||票据号码 from 现金明细表"))
                          .toString(),
                      QString::fromUtf8(k.businessType) + QStringLiteral("/SK1/2026-05-19/A/FP1"));
            EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 借方发生 from 现金明细表")).toDouble(), k.debit);
            EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 贷方发生 from 现金明细表")).toDouble(), k.credit);
            // The journal's 余额 matches the account balance after this posting.
            EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 余额 from 现金明细表")).toDouble(), k.balance);
        }
        EXPECT_EQ(debtState(s, QStringLiteral("X1")), QString::fromUtf8(k.rowAfter));
        // Every action logs exactly one 日志 row ending in the settlement number; clearing the log
        // lets the next case count from zero.
        EXPECT_EQ(db.count(QStringLiteral("日志"), QStringLiteral("操作内容 like ?"), {QStringLiteral("%SK1")}), 1);
        db.exec(QStringLiteral("delete from 日志"));
    }
}

// Both receipts settle X1 (30 + 70 = 100). The row stays 正待审核 after the first approval and turns
// 已付清 only once both are approved; A gets 300 + 30 + 70 = 400.
TEST_F(SettlementApprovalTest, TwoReceiptsOnOneSaleSettleItWhenTheLastIsApproved)
{
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    addDebt(s, QStringLiteral("华联"), QStringLiteral("X1"), QStringLiteral("YS1"), 100, 100, 0,
            QStringLiteral("正待审核"));
    addSettlement(s, QStringLiteral("华联"), QStringLiteral("SK1"), 30, QStringLiteral("X1"));
    addSettlement(s, QStringLiteral("华联"), QStringLiteral("SK2"), 70, QStringLiteral("X1"));
    ASSERT_TRUE(approveSettlements(db.data(), s, by, {QStringLiteral("SK1")}).ok());
    EXPECT_EQ(debt(s, QStringLiteral("X1"), QStringLiteral("付清状态")), QStringLiteral("正待审核"));
    ASSERT_TRUE(approveSettlements(db.data(), s, by, {QStringLiteral("SK2")}).ok());
    EXPECT_EQ(debt(s, QStringLiteral("X1"), QStringLiteral("付清状态")), QStringLiteral("已付清"));
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 400);
    // an approved receipt cannot be deleted; nor approved twice
    EXPECT_EQ(deleteSettlement(db.data(), s, by, QStringLiteral("SK1")).error().message,
              QStringLiteral("审核的单据,不能删除!"));
    // Re-approving approved numbers is not an error: it counts 0 and posts nothing, so the journal
    // keeps its two rows.
    Result<int> again = approveSettlements(db.data(), s, by, {QStringLiteral("SK1"), QStringLiteral("SK2")});
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, 0);
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 2);
}

// approveAllSettlements ignores the settlement date (SK2 is moved to 2020) and approves SK1 and
// SK2 only, since SK3 is already approved. Each amount goes to its own account: A 300 + 10 = 310,
// B gains 20 to reach 70.
TEST_F(SettlementApprovalTest, ApproveAllTakesEveryUnapprovedRowAndSkipsApprovedOnes)
{
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    addSettlement(s, QStringLiteral("华联"), QStringLiteral("SK1"), 10, QStringLiteral("X1"));
    addSettlement(s, QStringLiteral("大润发"), QStringLiteral("SK2"), 20, QStringLiteral("X2"), false,
                  QStringLiteral("B"));
    addSettlement(s, QStringLiteral("华联"), QStringLiteral("SK3"), 40, QStringLiteral("X3"), true);
    db.exec(QStringLiteral("update 销售收款表 set 收款日期='2020-01-01' where 收款单编码='SK2'")); // any date
    Result<int> done = approveAllSettlements(db.data(), s, by);
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(*done, 2);
    EXPECT_EQ(settlements(s, QStringLiteral("审核标志=1")), 3);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 310);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("B")), 70);
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 2);
}

// Refusals and failures leave nothing: no flag, no journal row, no balance, no log row.
TEST_F(SettlementApprovalTest, ARefusedOrFailingRunWritesNothing)
{
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    addDebt(s, QStringLiteral("华联"), QStringLiteral("X1"), QStringLiteral("YS1"), 100, 100, 0,
            QStringLiteral("正待审核"));
    addSettlement(s, QStringLiteral("华联"), QStringLiteral("SK1"), 100, QStringLiteral("X1"));
    addSettlement(s, QStringLiteral("华联"), QStringLiteral("SK2"), 10, QStringLiteral("X2"), false,
                  QStringLiteral("旧账户"));
    // Shared check after each refused run: nothing approved, no journal or log row, A still at 300
    // and X1 still 正待审核.
    auto nothingWritten = [&] {
        EXPECT_EQ(settlements(s, QStringLiteral("审核标志=1")), 0);
        EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 0);
        EXPECT_EQ(logRows(), 0);
        EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);
        EXPECT_EQ(debt(s, QStringLiteral("X1"), QStringLiteral("付清状态")), QStringLiteral("正待审核"));
    };
    // Operator 002 lacks the right to approve, so the call ends with the permission message before
    // any write.
    const ActingOperator clerk{QStringLiteral("002"), QStringLiteral("李收银")};
    EXPECT_EQ(approveSettlements(db.data(), s, clerk, {QStringLiteral("SK1")}).error().message,
              QStringLiteral("对不起,你没有操作此功能的权限,请您联系-系统管理员"));
    nothingWritten();
    // the account of the second row is not in 银行帐户表: the run stops before any write, the first row too
    Result<int> unknown = approveSettlements(db.data(), s, by, {QStringLiteral("SK1"), QStringLiteral("SK2")});
    ASSERT_FALSE(unknown.ok());
    EXPECT_TRUE(unknown.error().message.contains(QStringLiteral("旧账户")));
    nothingWritten();
    // This trigger aborts every journal insert; the following check shows the run's earlier writes
    // are undone with it.
    db.exec(QStringLiteral("create temp trigger fail_journal before insert on 现金明细表 begin select "
                           "raise(abort,'injected'); end"));
    EXPECT_FALSE(approveSettlements(db.data(), s, by, {QStringLiteral("SK1")}).ok());
    nothingWritten();
    db.exec(QStringLiteral("drop trigger fail_journal"));

    // a second connection that approved first: this one skips the row and posts nothing twice
    Tdata second;
    ASSERT_TRUE(second.open(db.source()).ok());
    ASSERT_TRUE(approveSettlements(second, s, by, {QStringLiteral("SK1")}).ok());
    Result<int> late = approveSettlements(db.data(), s, by, {QStringLiteral("SK1")});
    ASSERT_TRUE(late.ok());
    EXPECT_EQ(*late, 0);
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 1);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 400);
    second.close();

    // deleting an approved payment whose account is gone stops before any write
    const SettlementSideInfo &p = side(SettlementSide::Payment);
    addSettlement(p, QStringLiteral("供商"), QStringLiteral("FK1"), 10, QStringLiteral("J1"), true,
                  QStringLiteral("旧账户"));
    const int logs = logRows();
    EXPECT_FALSE(deleteSettlement(db.data(), p, by, QStringLiteral("FK1")).ok());
    EXPECT_EQ(settlements(p), 1);
    EXPECT_EQ(logRows(), logs);
}
