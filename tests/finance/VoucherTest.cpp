/*
 * Drives other-income and other-expense vouchers through save, approve, reverse (反审), edit and
 * delete, and checks the account balances, the cash journal 现金明细表 and the log. Account A starts at
 * 300 and B at 50. Saving posts nothing. Each approval appends one journal row and moves the
 * balance, and each reversal appends an opposite 反冲现金流 row. The journal keeps every row even after
 * the voucher is deleted. The later tests cover entry validation, rollback when the journal insert
 * fails, a second approval from another connection, and approval to an account whose name no
 * longer exists.
 */
#include "tests/finance/FinanceFixture.h"

#include "finance/logic/Vouchers.h"

#include "foundation/logic/database/Tdata.h"

using namespace finance;

namespace {
class VoucherTest : public FinanceFixture {
  protected:
    // The kind decides which table the voucher lives in (其它费用收入表 or 其它费用支出表) and whether approval
    // raises or lowers the account.
    const FinanceKindInfo &income = financeKind(FinanceKind::OtherIncome);
    const FinanceKindInfo &expense = financeKind(FinanceKind::OtherExpense);

    // Validates and saves a voucher dated 2026-05-20 with fixed text fields and the given amount
    // and account. It returns the new number, or an empty string if saving failed. Failures are
    // reported with EXPECT, so the calling test goes on running.
    QString save(const FinanceKindInfo &kind, const QString &amount, const QString &account = QStringLiteral("A"))
    {
        Result<CheckedVoucher> v = checkVoucher(
            {QDate(2026, 5, 20), amount, QStringLiteral("房租"), QStringLiteral("现金"), account,
             QStringLiteral("王出纳"), QStringLiteral("五月"), QStringLiteral("HT-5"), QStringLiteral("城东便利店")});
        EXPECT_TRUE(v.ok());
        Result<QString> number = saveNewVoucher(db.data(), kind, by, *v);
        EXPECT_TRUE(number.ok()) << (number ? QString() : number.error().detail).toStdString();
        // Moves the fixture clock on after each save, so a second save in the same test is stamped
        // later than the first.
        clock.advance(1);
        return number.valueOr(QString());
    }
    // Gives one line per journal row of the voucher, in insertion order (auoid), formatted as
    // "type debit/credit =balance date document". For example, approving income of 80 on A at 300
    // gives "房租 80/0 =380 2026-05-20 HT-5".
    QStringList journal(const QString &number)
    {
        QStringList rows;
        Result<QSqlQuery> q = db.data().read(
            QStringLiteral(
                "select 业务类型,借方发生,贷方发生,余额,日期,票据号码 from 现金明细表 where 编码=? order by auoid"),
            {number});
        QSqlQuery &r = q.value();
        while (r.next())
            rows << QStringLiteral("%1 %2/%3 =%4 %5 %6")
                        .arg(r.value(0).toString())
                        .arg(r.value(1).toDouble())
                        .arg(r.value(2).toDouble())
                        .arg(r.value(3).toDouble())
                        .arg(r.value(4).toString(), r.value(5).toString());
        return rows;
    }
};
} // namespace

TEST_F(VoucherTest, IncomeCyclesLeaveOnePairOfRowsPerCycle)
{
    const QString number = save(income, QStringLiteral("80"));
    // Only the leading part of the number is pinned down here; the rest is not fixed by this test.
    EXPECT_TRUE(number.startsWith(QStringLiteral("IN2026052010150")));
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300); // saving posts nothing
    ASSERT_TRUE(approveVoucher(db.data(), income, by, number).ok());
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 380);
    ASSERT_TRUE(reverseVoucher(db.data(), income, by, number).ok());
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);
    ASSERT_TRUE(approveVoucher(db.data(), income, by, number).ok());
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 380);
    // Reversal does not remove the approval row. It appends a 反冲现金流 row crediting the same 80, and
    // the second approval appends a fresh debit, so the balance column goes 380, 300, 380.
    EXPECT_EQ(journal(number), (QStringList{QStringLiteral("房租 80/0 =380 2026-05-20 HT-5"),
                                            QStringLiteral("房租反冲现金流 0/80 =300 2026-05-20 HT-5"),
                                            QStringLiteral("房租 80/0 =380 2026-05-20 HT-5")}));
    // The newest log row, taken by the dialect's insertion order, records the last approval
    // together with the voucher number.
    EXPECT_EQ(db.value(QStringLiteral("select 操作内容 from 日志 order by %1 desc limit 1")
                           .arg(db.data().dialect().insertionOrder()))
                  .toString(),
              QStringLiteral("审核其它费用收入记录,编码为:") + number);

    // after 反审 the voucher can be deleted; its rows stay
    ASSERT_TRUE(reverseVoucher(db.data(), income, by, number).ok());
    // Deleting removes only the voucher row. The fourth journal row, written by the second
    // reversal, stays.
    ASSERT_TRUE(deleteVoucher(db.data(), income, by, number).ok());
    EXPECT_EQ(db.count(QStringLiteral("其它费用收入表")), 0);
    EXPECT_EQ(journal(number).size(), 4);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);
    // The balance equals the opening 300 plus the net of every journal row tagged 备注='A':
    // 80-80+80-80 = 0.
    EXPECT_DOUBLE_EQ(
        balance(QStringLiteral("A")),
        300 + db.value(QStringLiteral("select sum(借方发生-贷方发生) from 现金明细表 where 备注='A'")).toDouble());
}

TEST_F(VoucherTest, ExpenseApprovalLowersItsAccountAndGuardsEachState)
{
    // An expense of 45.5 on account B, which starts at 50, so approval leaves 50-45.5 = 4.5.
    const QString number = save(expense, QStringLiteral("45.5"), QStringLiteral("B"));
    // Each state guards its own step: reversing needs an approved voucher, while approving,
    // editing and deleting need an unapproved one.
    EXPECT_EQ(reverseVoucher(db.data(), expense, by, number).error().message,
              QStringLiteral("该单据尚未审核，不能反审!"));
    ASSERT_TRUE(approveVoucher(db.data(), expense, by, number).ok());
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("B")), 4.5);
    EXPECT_EQ(approveVoucher(db.data(), expense, by, number).error().message,
              QStringLiteral("该单据已经审核，不能重复审核!"));
    // A minimal valid input with the three optional fields empty, used as the edit.
    Result<CheckedVoucher> v = checkVoucher({QDate(2026, 5, 20),
                                             QStringLiteral("1"),
                                             QStringLiteral("房租"),
                                             QStringLiteral("现金"),
                                             QStringLiteral("B"),
                                             QStringLiteral("王出纳"),
                                             {},
                                             {},
                                             {}});
    EXPECT_EQ(saveVoucherEdit(db.data(), expense, by, number, *v).error().message,
              QStringLiteral("当前无记录，或审核记录，不能修改!"));
    EXPECT_EQ(deleteVoucher(db.data(), expense, by, number).error().message, QStringLiteral("审核单据，不能删除!"));
    ASSERT_TRUE(reverseVoucher(db.data(), expense, by, number).ok());
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("B")), 50);
    // Once reversed, the same edit passes, and the amount text "1" is stored as 100 cents.
    ASSERT_TRUE(saveVoucherEdit(db.data(), expense, by, number, *v).ok());
    EXPECT_EQ(loadVoucher(db.data(), expense, number)->values.amount, Money::fromCents(100));
    // An unknown number gets its own message rather than the already-approved one.
    EXPECT_EQ(approveVoucher(db.data(), expense, by, QStringLiteral("OU0")).error().message,
              QStringLiteral("当前无记录可审核"));
    // Only the approval and its reversal were posted. The refused calls and the edit added nothing
    // to the journal.
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 2);
    EXPECT_EQ(db.value(QStringLiteral("select 业务类型 from 现金明细表 order by auoid desc limit 1")).toString(),
              QStringLiteral("房租反冲现金流"));
}

TEST_F(VoucherTest, EntryChecksEachStarredFieldThenTheAmount)
{
    const VoucherInput good{QDate(2026, 5, 20),
                            QStringLiteral("12"),
                            QStringLiteral("房租"),
                            QStringLiteral("现金"),
                            QStringLiteral("A"),
                            QStringLiteral("王出纳"),
                            {},
                            {},
                            {}};
    const QString starred = QStringLiteral("请确保：带红色*号的资料不为空!");
    const QString amount = QStringLiteral("请输入金额,且金额不能小于或等于零!");
    // Each case changes one field of the good input and names the message checkVoucher must
    // return.
    struct Case {
        const char *name;
        std::function<void(VoucherInput &)> change;
        QString message;
    };
    const Case cases[] = {
        {"item", [](VoucherInput &v) { v.item = QStringLiteral(" "); }, starred},
        {"account", [](VoucherInput &v) { v.account.clear(); }, starred},
        {"handler", [](VoucherInput &v) { v.handler.clear(); }, starred},
        {"method", [](VoucherInput &v) { v.method.clear(); }, starred},
        {"starred before amount",
         [](VoucherInput &v) {
             v.method.clear();
             v.amountText.clear();
         },
         starred},
        {"amount 0", [](VoucherInput &v) { v.amountText = QStringLiteral("0"); }, amount},
        {"amount 0.0", [](VoucherInput &v) { v.amountText = QStringLiteral("0.0"); }, amount},
        {"amount .", [](VoucherInput &v) { v.amountText = QStringLiteral("."); }, amount},
        {"amount empty", [](VoucherInput &v) { v.amountText.clear(); }, amount},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy, so one case's change never carries into the next.
        VoucherInput in = good;
        c.change(in);
        Result<CheckedVoucher> checked = checkVoucher(in);
        ASSERT_FALSE(checked.ok());
        EXPECT_EQ(checked.error().message, c.message);
    }
    EXPECT_TRUE(checkVoucher(good).ok());
}

TEST_F(VoucherTest, FailureAtTheJournalInsertLeavesNothing)
{
    const QString number = save(income, QStringLiteral("80"));
    const int logsBefore = logRows();
    // A temporary trigger aborts every insert into the cash journal, so approval fails at its
    // journal step.
    db.exec(QStringLiteral("create temp trigger fail_journal before insert on 现金明细表 "
                           "begin select raise(abort, 'injected'); end"));
    Result<void> approved = approveVoucher(db.data(), income, by, number);
    ASSERT_FALSE(approved.ok());
    // The status flag, balance, journal and log all match their state before the call, so the
    // approval was rolled back as one unit.
    EXPECT_EQ(db.value(QStringLiteral("select 审核状态 from 其它费用收入表")).toInt(), 0);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 0);
    EXPECT_EQ(logRows(), logsBefore);
}

TEST_F(VoucherTest, SecondApprovalFromAnotherConnectionPostsNothing)
{
    const QString number = save(income, QStringLiteral("80"));
    // A second connection to the same database, opened before the first approval.
    Tdata other;
    ASSERT_TRUE(other.open(db.source()).ok());
    ASSERT_TRUE(approveVoucher(db.data(), income, by, number).ok());
    // The other connection sees the approved state, so it refuses instead of posting the 80 a
    // second time.
    Result<void> second = approveVoucher(other, income, by, number);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().message, QStringLiteral("该单据已经审核，不能重复审核!"));
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 380);
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 1);
    other.close();
}

TEST_F(VoucherTest, ApprovalToARenamedAccountPostsNothing)
{
    const QString number = save(expense, QStringLiteral("20"));
    // After the rename, the saved voucher still names account "A", which no longer matches any row
    // in 银行帐户表.
    db.exec(QStringLiteral("update 银行帐户表 set 账户名称='A2' where 账户名称='A'"));
    Result<void> approved = approveVoucher(db.data(), expense, by, number);
    ASSERT_FALSE(approved.ok());
    // The error names the missing account. Nothing is posted, and A2 keeps its 300 rather than
    // dropping to 280.
    EXPECT_TRUE(approved.error().message.contains(QStringLiteral("“A”")));
    EXPECT_EQ(db.value(QStringLiteral("select 审核状态 from 其它费用支出表")).toInt(), 0);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A2")), 300);
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 0);
}
