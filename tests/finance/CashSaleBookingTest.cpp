/*
 * Checks bookPaidSale, the booking step for a sale paid on the spot. Inside a transaction the
 * caller owns, it writes the 销售收款出入 journal row, moves the account balance, records a fully paid
 * 销售应收款表 row and writes an approved 销售收款表 receipt. A second call shows that an account missing
 * from 银行帐户表 is refused.
 */
#include "finance/logic/CashSaleBooking.h"
#include "tests/finance/FinanceFixture.h"

#include "foundation/logic/database/TransactionScope.h"

using CashSaleBookingTest = FinanceFixture;

// The sales window's cash sale books through the same step as the till: the journal row with the amount due on
// the debit side, the balance, the receivable paid in full and the approved receipt.
TEST_F(CashSaleBookingTest, BooksTheJournalTheBalanceAPaidReceivableAndTheReceipt)
{
    FixedClock clock(QDateTime(QDate(2026, 5, 20), QTime(9, 0, 0)));
    {
        // bookPaidSale writes inside this scope, and nothing is checked until the test commits it.
        TransactionScope tx(db.data());
        ASSERT_TRUE(
            finance::bookPaidSale(db.data(), {finance::CashEvent::CashSale, QStringLiteral("X20260520085900"),
                                              QStringLiteral("GX1"), QStringLiteral("华联超市"), QStringLiteral("A"),
                                              QStringLiteral("张会计"), QStringLiteral("2026-05-20"),
                                              Money::fromCents(3550), QStringLiteral("SK20260520090000")})
                .ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    // The amount is 3550 cents, debited to A: 300+35.5=335.5.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 335.5);
    // The journal row carries the receipt number as 编码 and the account name in 备注.
    EXPECT_EQ(db.value(QStringLiteral("select 编码||'/'||业务类型||'/'||备注 from 现金明细表")).toString(),
              QStringLiteral("SK20260520090000/销售收款出入/A"));
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 余额 from 现金明细表")).toDouble(), 335.5);
    EXPECT_EQ(db.value(QStringLiteral("select 订单号||'/'||客户名称||'/'||付清状态 from 销售应收款表")).toString(),
              QStringLiteral("GX1/华联超市/已付清"));
    // The full 35.5 is received and nothing is owed, hence 已付清.
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 已收款 from 销售应收款表")).toDouble(), 35.5);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 欠款 from 销售应收款表")).toDouble(), 0);
    // The receipt is cash into account A, already approved (审核标志 1), and refers to the sale
    // document through 处理单号.
    EXPECT_EQ(db.value(QStringLiteral("select 收款单编码||'/'||收款方式||'/'||收款去向||'/'||审核标志||'/'||备注||'/'||"
                                      "处理单号||'/'||经手人 from 销售收款表"))
                  .toString(),
              QStringLiteral("SK20260520090000/现金/A/1/自动审核生成收款单/X20260520085900/张会计"));

    // an account gone from 银行帐户表 is refused
    TransactionScope tx(db.data());
    // This call's scope is never committed; only the refusal is checked.
    EXPECT_FALSE(finance::bookPaidSale(db.data(), {finance::CashEvent::CashSale,
                                                   QStringLiteral("X2"),
                                                   {},
                                                   {},
                                                   QStringLiteral("旧账户"),
                                                   {},
                                                   QStringLiteral("2026-05-20"),
                                                   Money::fromCents(100),
                                                   QStringLiteral("SK2")})
                     .ok());
}
