#include "sales/logic/SaleCashPayment.h"
#include "tests/sales/SaleFixture.h"

using SaleCashPayment = SaleFixture;

TEST_F(SaleCashPayment, PaidSaleIsPostedInOneTransactionAndAFailingTakingsStepLeavesItUnposted)
{
    const QString number = savedSale({line("S1", "个", 4, 3)});
    const CashSalePayment payment{"SK20260305100000", Money::fromCents(1200), "现金"};
    EXPECT_FALSE(sales::payCashSale(db.data(), engine, number, payment, by).ok()); // no step registered

    struct Case {
        const char *name;
        bool takingsFail;
        int flag, receipts;
        double stock;
    };
    const Case cases[] = {
        {"failing takings: saved, unposted", true, 0, 0, 100},
        {"takings booked: posted and paid", false, 1, 1, 96},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setCashTakingsStep(
            [&](const Tdata &data, const CashSalePayment &p, const QString &, const OperatorContext &) -> Result<void> {
                if (c.takingsFail) return makeError("injected");
                Result<QSqlQuery> r = data.run("insert into 现金明细表(自动编码,借方发生) values(?,?)",
                                               {p.receiptNumber, p.amount.toDouble()});
                if (!r) return r.error();
                return {};
            });
        Result<void> done = sales::payCashSale(db.data(), engine, number, payment, by);
        setCashTakingsStep({});
        EXPECT_EQ(done.ok(), !c.takingsFail);
        EXPECT_EQ(db.count("销售主", "单号=? and 审核标志=?", {number, c.flag}), 1);
        EXPECT_DOUBLE_EQ(stockIn("一号库", "S1"), c.stock);
        EXPECT_EQ(db.count("销售收款表", "处理单号=? and 审核标志=1 and 收款金额=12 and 收款单编码=?",
                           {number, payment.receiptNumber}),
                  c.receipts);
        EXPECT_EQ(db.count("销售应收款表", "处理单据=? and 欠款=0 and 已收款=12 and 付清状态='已付清'", {number}),
                  c.receipts);
        EXPECT_EQ(db.count("现金明细表"), c.receipts);
    }
}
