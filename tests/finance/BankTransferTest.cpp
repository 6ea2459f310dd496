/*
 * Exercises the bank-transfer workflow against the fixture's database. checkTransfer turns raw
 * input into a CheckedTransfer. saveNewTransfer then writes a 存取款表 record, two provisional 现金明细表
 * rows with 审核状态 0 and a log row. approveTransfer confirms both rows and moves the two account
 * balances. The helper saveTransfer runs the first two steps and returns the new number, and the
 * other helpers read a journal row back by that number and its 业务类型. The tests check what edit,
 * delete and approval may still do in each state, and that a failed approval leaves everything as
 * it was saved.
 */
#include "tests/finance/FinanceFixture.h"

#include "finance/logic/BankTransfers.h"

#include "foundation/logic/database/Tdata.h"

using namespace finance;

namespace {
class BankTransferTest : public FinanceFixture {
  protected:
    // It uses EXPECT rather than ASSERT because a gtest ASSERT can only return from a void
    // function. On failure it returns an empty number, and the calling test then fails on its own
    // expectations.
    QString saveTransfer(const QString &from, const QString &to, const QString &amount)
    {
        // The remark is padded with spaces; the first test expects it stored trimmed, as 备注.
        Result<CheckedTransfer> checked = checkTransfer({QDate(2026, 5, 20), amount, from, to, QStringLiteral("王出纳"),
                                                         QStringLiteral(" 备注 "), QStringLiteral("X9")});
        EXPECT_TRUE(checked.ok());
        Result<QString> number = saveNewTransfer(db.data(), by, *checked);
        // error() is only read when the save failed, and its detail becomes the failure message.
        EXPECT_TRUE(number.ok()) << (number ? QString() : number.error().detail).toStdString();
        return number.valueOr(QString());
    }
    // Each transfer has exactly one row per type, 银行存取款(转出) for the source account and 银行存取款(转入)
    // for the target, so the number and type pick a single row.
    double rowBalance(const QString &number, const char *type)
    {
        return db
            .value(QStringLiteral("select 余额 from 现金明细表 where 编码=? and 业务类型=?"),
                   {number, QString::fromUtf8(type)})
            .toDouble();
    }
    // A journal row keeps its account name in 备注, as the edit test shows by reading C and A back
    // from it.
    QString rowAccount(const QString &number, const char *type)
    {
        return db
            .value(QStringLiteral("select 备注 from 现金明细表 where 编码=? and 业务类型=?"),
                   {number, QString::fromUtf8(type)})
            .toString();
    }
    // Counts the transfer's confirmed rows: zero before approval and two after it.
    int effectiveRows(const QString &number)
    {
        return db.count(QStringLiteral("现金明细表"), QStringLiteral("编码=? and 审核状态=1"), {number});
    }
};
} // namespace

// The assertions imply A holds 300 and B holds 50. A transfer of 100 stores rows that already show
// the balances approval will reach, 300−100=200 and 50+100=150, while the accounts themselves stay
// at 300 and 50 until approval.
TEST_F(BankTransferTest, SavedRowsAreProvisionalAndApprovalMovesBothBalances)
{
    const QString number = saveTransfer(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("100"));
    EXPECT_EQ(number, QStringLiteral("BK20260520101500"));
    EXPECT_EQ(db.count(QStringLiteral("现金明细表"), QStringLiteral("编码=? and 审核状态=0"), {number}), 2);
    EXPECT_DOUBLE_EQ(rowBalance(number, "银行存取款(转出)"), 200);
    EXPECT_DOUBLE_EQ(rowBalance(number, "银行存取款(转入)"), 150);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("B")), 50);
    // 操作员 is 张会计 while the input's handler is 王出纳, so the stored operator comes from the operator
    // argument and not from the handler.
    EXPECT_EQ(db.value(QStringLiteral("select 备注||'|'||操作员 from 存取款表")).toString(),
              QStringLiteral("备注|张会计"));
    EXPECT_EQ(db.value(QStringLiteral("select 操作内容 from 日志")).toString(),
              QStringLiteral("新增银行存取款记录,单据号为:") + number);

    ASSERT_TRUE(approveTransfer(db.data(), by, number).ok());
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 200);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("B")), 150);
    EXPECT_EQ(effectiveRows(number), 2);
    // Approval confirms the rows without rewriting their balances, since those already match the
    // moved accounts.
    EXPECT_DOUBLE_EQ(rowBalance(number, "银行存取款(转出)"), 200);
    EXPECT_DOUBLE_EQ(rowBalance(number, "银行存取款(转入)"), 150);

    // approved: no edit, no delete, no second approval, nothing moves
    Result<CheckedTransfer> other = checkTransfer({QDate(2026, 5, 21),
                                                   QStringLiteral("5"),
                                                   QStringLiteral("B"),
                                                   QStringLiteral("A"),
                                                   QStringLiteral("王出纳"),
                                                   {},
                                                   {}});
    // Editing an approved transfer is refused with the same message used when no record exists.
    EXPECT_EQ(saveTransferEdit(db.data(), by, number, *other).error().message,
              QStringLiteral("当前无记录，或审核记录，不能修改!"));
    EXPECT_EQ(deleteTransfer(db.data(), by, number).error().message, QStringLiteral("审核单据，不能删除!"));
    // A second approval fails, and the checks that follow show it moved nothing and wrote no log
    // row.
    EXPECT_FALSE(approveTransfer(db.data(), by, number).ok());
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 200);
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 2);
    EXPECT_EQ(logRows(), 2); // the save and the approval
}

// C is added with 1000, and the saved A→B transfer of 100 is edited into C→A for 30.5. The rows
// now show C at 1000−30.5=969.5 and A at 300+30.5=330.5, and no row names B any more.
TEST_F(BankTransferTest, EditMovesRowsToTheNewAccountsAndDeleteRemovesOnlyThem)
{
    addAccount(QStringLiteral("C"), 1000);
    const QString number = saveTransfer(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("100"));
    Result<CheckedTransfer> edited = checkTransfer({QDate(2026, 5, 22),
                                                    QStringLiteral("30.5"),
                                                    QStringLiteral("C"),
                                                    QStringLiteral("A"),
                                                    QStringLiteral("王出纳"),
                                                    {},
                                                    {}});
    ASSERT_TRUE(saveTransferEdit(db.data(), by, number, *edited).ok());
    EXPECT_EQ(rowAccount(number, "银行存取款(转出)"), QStringLiteral("C"));
    EXPECT_EQ(rowAccount(number, "银行存取款(转入)"), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(rowBalance(number, "银行存取款(转出)"), 969.5);
    EXPECT_DOUBLE_EQ(rowBalance(number, "银行存取款(转入)"), 330.5);
    // Both rows take the edited date and stay provisional.
    EXPECT_EQ(db.count(QStringLiteral("现金明细表"), QStringLiteral("日期='2026-05-22' and 审核状态=0")), 2);

    // an effective row of another record with the same account stays when the transfer goes
    db.exec(QStringLiteral("insert into 现金明细表(编码,业务类型,借方发生,余额,备注,审核状态) "
                           "values('SK1','销售收款出入',1,301,'A',1)"));
    // The inserted row is confirmed and belongs to account A but has another 编码. The delete must
    // match on the transfer's number, so that row survives and one row remains.
    ASSERT_TRUE(deleteTransfer(db.data(), by, number).ok());
    EXPECT_EQ(db.count(QStringLiteral("存取款表")), 0);
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 1);
    // The transfer was never approved, so neither the edit nor the delete changed the balances of
    // A or C.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("C")), 1000);
}

// Each case breaks a rule, and the message shows which check reported it first. Two empty accounts
// therefore get the same-account message, and surrounding spaces are trimmed, so " A" and "A "
// count as one account.
TEST_F(BankTransferTest, ChecksInTheirOrder)
{
    struct Case {
        const char *name, *from, *to, *handler, *amount, *message;
    };
    const Case cases[] = {
        {"both accounts empty", "", "", "", "", "转出账户不能和转入账户相同!"},
        {"same account", " A", "A ", "王出纳", "5", "转出账户不能和转入账户相同!"},
        {"source missing", "", "B", "王出纳", "5", "请确保：转入转出账户和经手人资料不为空!"},
        {"target missing", "A", "", "王出纳", "5", "请确保：转入转出账户和经手人资料不为空!"},
        {"handler missing", "A", "B", " ", "5", "请确保：转入转出账户和经手人资料不为空!"},
        {"no amount", "A", "B", "王出纳", "", "请输入金额,且金额不能小于或等于零!"},
        {"zero", "A", "B", "王出纳", "0.00", "请输入金额,且金额不能小于或等于零!"},
        {"a dot", "A", "B", "王出纳", ".", "请输入金额,且金额不能小于或等于零!"},
        {"below a cent", "A", "B", "王出纳", "0.004", "请输入金额,且金额不能小于或等于零!"},
    };
    for (const Case &c : cases) {
        // Names the failing case in gtest's output.
        SCOPED_TRACE(c.name);
        Result<CheckedTransfer> checked = checkTransfer({QDate(2026, 5, 20),
                                                         QString::fromUtf8(c.amount),
                                                         QString::fromUtf8(c.from),
                                                         QString::fromUtf8(c.to),
                                                         QString::fromUtf8(c.handler),
                                                         {},
                                                         {}});
        // A case that unexpectedly passes stops the loop here, before its error() would be read.
        ASSERT_FALSE(checked.ok());
        EXPECT_EQ(checked.error().message, QString::fromUtf8(c.message));
    }
    // One cent is the smallest amount accepted; 0.004, ".", "0.00" and an empty amount are all
    // refused above.
    EXPECT_TRUE(checkTransfer({QDate(2026, 5, 20),
                               QStringLiteral("0.01"),
                               QStringLiteral("A"),
                               QStringLiteral("B"),
                               QStringLiteral("王出纳"),
                               {},
                               {}})
                    .ok());
}

// B is renamed after the save, so approval cannot find the target account. It fails with the old
// name in quotes and posts nothing: A keeps 300, the record stays unapproved, no row is confirmed
// and only the save's log row exists.
TEST_F(BankTransferTest, ApprovalToARenamedAccountPostsNothing)
{
    const QString number = saveTransfer(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("100"));
    db.exec(QStringLiteral("update 银行帐户表 set 账户名称='B2' where 账户名称='B'"));
    Result<void> approved = approveTransfer(db.data(), by, number);
    ASSERT_FALSE(approved.ok());
    EXPECT_TRUE(approved.error().message.contains(QStringLiteral("“B”")));
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);
    EXPECT_EQ(db.value(QStringLiteral("select 审核状态 from 存取款表")).toInt(), 0);
    EXPECT_EQ(effectiveRows(number), 0);
    EXPECT_EQ(logRows(), 1);
}

// An operator without the approval right and an unknown number are both refused. Neither moves a
// balance or adds a log row.
TEST_F(BankTransferTest, ApprovalWithoutTheRightOrWithoutARowIsRefused)
{
    const QString number = saveTransfer(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("100"));
    const ActingOperator cashier{QStringLiteral("002"), QStringLiteral("李收银")};
    EXPECT_FALSE(approveTransfer(db.data(), cashier, number).ok());
    EXPECT_EQ(approveTransfer(db.data(), by, QStringLiteral("BK0")).error().message,
              QStringLiteral("当前无记录可审核"));
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);
    EXPECT_EQ(logRows(), 1);
}

TEST_F(BankTransferTest, FailureWhileConfirmingTheRowsLeavesTheTransferAsSaved)
{
    const QString number = saveTransfer(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("100"));
    // The temporary trigger aborts any update of a 转入 row, so the approval fails partway. The
    // expectations require all of it to be undone, including whatever was done to the source.
    db.exec(QStringLiteral("create temp trigger fail_confirm before update on 现金明细表 "
                           "when new.业务类型='银行存取款(转入)' begin select raise(abort, 'injected'); end"));
    ASSERT_FALSE(approveTransfer(db.data(), by, number).ok());
    EXPECT_EQ(db.value(QStringLiteral("select 审核状态 from 存取款表")).toInt(), 0);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300); // the source's move is undone too
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("B")), 50);
    EXPECT_EQ(effectiveRows(number), 0);
    EXPECT_DOUBLE_EQ(rowBalance(number, "银行存取款(转出)"), 200);
    EXPECT_EQ(logRows(), 1);
}

// A second connection to the same source approves first. The original connection must then see the
// record as approved and refuse, so the balances move only once, to 200 and 150.
TEST_F(BankTransferTest, SecondApprovalFromAnotherConnectionMovesNothing)
{
    const QString number = saveTransfer(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("100"));
    Tdata other;
    ASSERT_TRUE(other.open(db.source()).ok());
    ASSERT_TRUE(approveTransfer(other, by, number).ok());
    EXPECT_EQ(approveTransfer(db.data(), by, number).error().message, QStringLiteral("该单据已经审核，不能重复审核!"));
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 200);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("B")), 150);
    other.close();
}
