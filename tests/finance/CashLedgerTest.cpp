/*
 * Checks CashLedger::PostCashJournal, which writes one confirmed 现金明细表 row per posting, moves the
 * named account's 期未额 in 银行帐户表 and returns the balance reached. The post helper wraps a single
 * posting in a TransactionScope and commits only when the posting succeeded. kEventCases pairs
 * each non-transfer CashEvent with the 业务类型, side and balance change it must produce. The other
 * tests cover an unknown account, two accounts sharing a name, exact cent sums and the shared
 * stamp of rows written within one second.
 */
#include "tests/finance/FinanceFixture.h"

#include "finance/logic/CashLedger.h"

#include "foundation/logic/database/TransactionScope.h"

using namespace finance;

namespace {
class CashLedgerTest : public FinanceFixture {
  protected:
    // journalEntryFor builds the entry from the event, with fixed reference fields; item names the
    // income or expense for the events that need it.
    Result<Money> post(const QString &account, CashEvent event, Money amount, const QString &item = {})
    {
        TransactionScope tx(db.data());
        Result<Money> reached = CashLedger(db.data()).PostCashJournal(journalEntryFor(
            event, account, amount, QStringLiteral("N1"), QStringLiteral("2026-05-20"), QStringLiteral("R1"), item));
        // A refused posting reaches no commit, and the unknown-account test expects no row
        // afterwards. A failed commit is returned in place of the balance.
        if (reached)
            if (Result<void> done = tx.commit(); !done) return done.error();
        return reached;
    }
};

// Expected result of posting 80 for an event: the 业务类型 written, the debit and credit amounts, and
// the change to A's balance, which is +debit or −credit.
struct EventCase {
    const char *name;
    CashEvent event;
    const char *item;
    const char *businessType;
    double debit, credit, delta;
};
// A deletion or reversal posts the opposite side of the event it undoes; for example, a receipt
// debits +80 and a deleted receipt credits −80. The other income and expense events take their
// 业务类型 from the item, with 反冲现金流 appended when reversed.
const EventCase kEventCases[] = {
    {"cash sale", CashEvent::CashSale, "", "销售收款出入", 80, 0, +80},
    {"till sale", CashEvent::TillSale, "", "销售收款出入", 80, 0, +80},
    {"receipt", CashEvent::ReceiptApproved, "", "销售收款出入", 80, 0, +80},
    {"negative receipt", CashEvent::ReceiptApprovedNegative, "", "客户退货支出", 0, 80, -80},
    {"receipt deleted", CashEvent::ReceiptDeleted, "", "销售收款收入反冲流", 0, 80, -80},
    {"negative receipt deleted", CashEvent::ReceiptDeletedNegative, "", "客户退货支出反冲流", 80, 0, +80},
    {"payment", CashEvent::PaymentApproved, "", "采购付款支出", 0, 80, -80},
    {"negative payment", CashEvent::PaymentApprovedNegative, "", "采购退货款收入", 80, 0, +80},
    {"payment deleted", CashEvent::PaymentDeleted, "", "采购付款支出反冲流", 80, 0, +80},
    {"negative payment deleted", CashEvent::PaymentDeletedNegative, "", "采购退货款收入反冲流", 0, 80, -80},
    {"other income", CashEvent::OtherIncomeApproved, "房租收入", "房租收入", 80, 0, +80},
    {"other income reversed", CashEvent::OtherIncomeReversed, "房租收入", "房租收入反冲现金流", 0, 80, -80},
    {"other expense", CashEvent::OtherExpenseApproved, "水电费", "水电费", 0, 80, -80},
    {"other expense reversed", CashEvent::OtherExpenseReversed, "水电费", "水电费反冲现金流", 80, 0, +80},
};
} // namespace

TEST_F(CashLedgerTest, EachEventWritesItsTypeSideAndBalance)
{
    // The cases run in turn against the same account, so each one is measured from the balance the
    // previous case left.
    for (const EventCase &c : kEventCases) {
        SCOPED_TRACE(c.name);
        const double before = balance(QStringLiteral("A"));
        Result<Money> reached = post(QStringLiteral("A"), c.event, Money::fromCents(8000), QString::fromUtf8(c.item));
        ASSERT_TRUE(reached.ok()) << reached.error().detail.toStdString();
        EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), before + c.delta);
        // The returned Money equals the new balance exactly, not merely nearly.
        EXPECT_EQ(reached->toDouble(), before + c.delta);
        // The row just written is the one with the largest auoid.
        const QString last = QStringLiteral("(select max(auoid) from 现金明细表)");
        EXPECT_EQ(db.value(QStringLiteral("select 业务类型 from 现金明细表 where auoid=") + last).toString(),
                  QString::fromUtf8(c.businessType));
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 借方发生 from 现金明细表 where auoid=") + last).toDouble(),
                         c.debit);
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 贷方发生 from 现金明细表 where auoid=") + last).toDouble(),
                         c.credit);
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 余额 from 现金明细表 where auoid=") + last).toDouble(),
                         before + c.delta);
        EXPECT_EQ(db.value(QStringLiteral("select 审核状态 from 现金明细表 where auoid=") + last).toInt(), 1);
        // Every event in the table is non-provisional, which matches the 审核状态 of 1 on its row.
        EXPECT_FALSE(cashEvent(c.event).provisional);
    }
    // the two transfer events: provisional, out of the source and into the target
    EXPECT_EQ(businessTypeOf(CashEvent::TransferOut), QStringLiteral("银行存取款(转出)"));
    EXPECT_EQ(cashEvent(CashEvent::TransferOut).side, Side::Credit);
    EXPECT_EQ(businessTypeOf(CashEvent::TransferIn), QStringLiteral("银行存取款(转入)"));
    EXPECT_EQ(cashEvent(CashEvent::TransferIn).side, Side::Debit);
    EXPECT_TRUE(cashEvent(CashEvent::TransferOut).provisional && cashEvent(CashEvent::TransferIn).provisional);
    // 16 is the 14 events of the table plus the two transfer events.
    EXPECT_EQ(cashEvents().size(), 16);
}

// An account missing from 银行帐户表 is refused with its name in the message, and no row is written.
TEST_F(CashLedgerTest, AccountNoLongerListedIsRefusedByNameAndNothingMoves)
{
    Result<Money> reached = post(QStringLiteral("改名前的账户"), CashEvent::CashSale, Money::fromCents(100));
    ASSERT_FALSE(reached.ok());
    EXPECT_TRUE(reached.error().message.contains(QStringLiteral("改名前的账户")));
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 0);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);
}

// An older set holding two accounts named A: income of 80 moves the balance of one of them, the first by 编号,
// and its journal row shows that balance.
TEST_F(CashLedgerTest, APostingMovesExactlyOneAccountOfItsName)
{
    // A second A with 编号 09 and 1000 is added. The 09 row keeps 1000, so the A that moves is the
    // fixture's, from 300 to 380, and the sum of both is 1380.
    db.exec(QStringLiteral("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('09','A',1000,1000)"));
    Result<Money> reached =
        post(QStringLiteral("A"), CashEvent::OtherIncomeApproved, Money::fromCents(8000), QStringLiteral("房租收入"));
    ASSERT_TRUE(reached.ok()) << reached.error().message.toStdString();
    EXPECT_EQ(*reached, Money::fromCents(38000));
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select sum(期未额) from 银行帐户表 where 账户名称='A'")).toDouble(),
                     1380);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 期未额 from 银行帐户表 where 编号='09'")).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 余额 from 现金明细表")).toDouble(), 380);
}

// 1000 postings of 0.10 in one transaction must bring A from 300 to exactly 400. The exact
// comparisons expect the amounts to add in cents.
TEST_F(CashLedgerTest, ThousandPostingsOfTenCentsAddExactlyOneHundred)
{
    TransactionScope tx(db.data());
    CashLedger ledger(db.data());
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(ledger
                        .PostCashJournal({QStringLiteral("A"),
                                          Side::Debit,
                                          *Money::parse(QStringLiteral("0.10")),
                                          QStringLiteral("销售收款出入"),
                                          QStringLiteral("SK1"),
                                          QStringLiteral("2026-05-20"),
                                          {}})
                        .ok());
    ASSERT_TRUE(tx.commit().ok());
    EXPECT_EQ(balance(QStringLiteral("A")), 400.0); // exact, not 399.99999…
    EXPECT_EQ(db.value(QStringLiteral("select 余额 from 现金明细表 order by auoid desc limit 1")).toDouble(), 400.0);
    // No stored balance has digits beyond the cent.
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from 现金明细表 where 余额<>round(余额,2)")).toInt(), 0);
}

// The first two postings fall in the same clock second and share one 自动编码; the third comes a
// second later and gets its own, so there are two distinct values.
TEST_F(CashLedgerTest, RowsOfOneSecondShareTheirStamp)
{
    ASSERT_TRUE(post(QStringLiteral("A"), CashEvent::CashSale, Money::fromCents(100)).ok());
    ASSERT_TRUE(post(QStringLiteral("B"), CashEvent::CashSale, Money::fromCents(100)).ok());
    clock.advance(1);
    ASSERT_TRUE(post(QStringLiteral("B"), CashEvent::CashSale, Money::fromCents(100)).ok());
    EXPECT_EQ(db.value(QStringLiteral("select count(distinct 自动编码) from 现金明细表")).toInt(), 2);
    EXPECT_EQ(db.value(QStringLiteral("select min(自动编码) from 现金明细表")).toString(),
              QStringLiteral("ZDBM20260520101500"));
}
