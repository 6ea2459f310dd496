#include "sales/logic/SaleCashPayment.h"
#include "tests/sales/SaleFixture.h"

using SaleCashPayment = SaleFixture;

// A sale of 12.00 less 0.50 去零头 paid at once: its money is written by the one writer of a cash sale (the
// journal, the balance, the receivable booked paid, the approved receipt), then the sale is approved; an
// account gone from 银行帐户表 leaves the sale saved and unposted.
TEST_F(SaleCashPayment, APaidSaleBooksItsMoneyThroughTheOneCashSaleWriterInOneTransaction)
{
    db.exec("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('01','现金',100,100)");
    struct Case {
        const char *name;
        const char *account;
        bool paid;
    };
    const Case cases[] = {
        {"account gone: saved, unposted", "旧账户", false},
        {"paid: posted, booked and approved", "现金", true},
    };
    DocumentRecord record = saleDraft({line("S1", "个", 4, 3)});
    record.head.rounding = Money::fromCents(50);
    record.head.invoiceNumber = "FP9";
    Result<sales::SaleSaveOutcome> saved = saveSale(record);
    ASSERT_TRUE(saved.ok());
    const QString number = saved->number;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CashSalePayment payment{"SK20260305100000", Money::fromCents(1150), QString::fromUtf8(c.account)};
        Result<void> done = sales::payCashSale(db.data(), engine, number, payment, by);
        EXPECT_EQ(done.ok(), c.paid);
        const int paid = c.paid ? 1 : 0;
        EXPECT_EQ(
            db.count("销售主", "单号=? and 审核标志=? and 结算标志=?", {number, paid, c.paid ? "已付清" : "未付清"}),
            1);
        EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), c.paid ? 96 : 100);
        EXPECT_EQ(db.count("现金明细表",
                           "编码=? and 业务类型='销售收款出入' and 借方发生=11.5 and 余额=111.5 and 备注='现金'",
                           {payment.receiptNumber}),
                  paid);
        EXPECT_DOUBLE_EQ(db.value("select 期未额 from 银行帐户表").toDouble(), c.paid ? 111.5 : 100);
        EXPECT_EQ(db.count("销售应收款表",
                           "处理单据=? and 应收款=12 and 去零头=0.5 and 已收款=11.5 and 欠款=0 and "
                           "付清状态='已付清' and 客户名称='东方超市' and 发票号='FP9'",
                           {number}),
                  paid);
        EXPECT_EQ(db.count("销售应收款表"), paid); // the approval booked no receivable of its own
        EXPECT_EQ(db.count("销售收款表",
                           "处理单号=? and 审核标志=1 and 收款金额=11.5 and 收款单编码=? and 收款去向='现金' "
                           "and 发票号='FP9' and 经手人=?",
                           {number, payment.receiptNumber, by.name}),
                  paid);
    }
}

// An operator without 审核单据 is refused before anything of the money is written.
TEST_F(SaleCashPayment, WithoutTheApprovalRightNothingIsPaid)
{
    db.exec("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('01','现金',100,100)");
    Result<sales::SaleSaveOutcome> saved = saveSale(saleDraft({line("S1", "个", 4, 3)}));
    ASSERT_TRUE(saved.ok());
    const CashSalePayment payment{"SK20260305100000", Money::fromCents(1200), QStringLiteral("现金")};
    Result<void> refused = sales::payCashSale(db.data(), engine, saved->number, payment, clerk);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "对不起,你没有操作此功能的权限,请您联系-系统管理员");
    EXPECT_EQ(db.count("销售主", "单号=? and 审核标志=0", {saved->number}), 1);
    EXPECT_EQ(db.count("现金明细表"), 0);
    EXPECT_EQ(db.count("销售收款表"), 0);
    EXPECT_DOUBLE_EQ(db.value("select 期未额 from 银行帐户表").toDouble(), 100);
}
