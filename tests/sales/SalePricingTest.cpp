/*
 * Checks sales::salePriceFor against a table of cases. When history is used, a customer's recorded
 * last price wins; otherwise the customer's price kind picks a product price column. An unknown or
 * empty kind, or a retired product, yields no price.
 */
#include "sales/logic/SalePricing.h"
#include "tests/sales/SaleFixture.h"

using SalePricing = SaleFixture;

TEST_F(SalePricing, PriceFollowsHistoryThenTheCustomersPriceKind)
{
    // Only K02 has a recorded last price for S1, 2.6, so only K02's cases can reach history.
    db.exec("insert into 客户售价(商品编码,客户编码,最近售价) values('S1','K02',2.6)");
    addProduct("S8", "旧货", 1, "个", "个", "1个", "个", 1, "69008", "是");
    struct Case {
        const char *name;
        QString customer, kind;
        bool useHistory;
        QString product;
        std::optional<double> price;
    };
    const Case cases[] = {
        {"no customer: 售价", "", "价格6", true, "S1", 3},
        {"价格6 names 价格六", "K01", "价格6", true, "S1", 2.8},
        {"价格11 names itself", "K01", "价格11", true, "S1", 2.2},
        {"批价", "K01", "批价", true, "S1", 2.5},
        {"recorded last price wins", "K02", "批价", true, "S1", 2.6},
        {"history unticked: the price kind", "K02", "批价", false, "S1", 2.5},
        {"a kind outside the table names no column", "K01", "会员价", true, "S1", std::nullopt},
        {"empty kind names no column", "K01", "", true, "S1", std::nullopt},
        {"retired product has no price", "", "", true, "S8", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result<std::optional<double>> price =
            sales::salePriceFor(db.data(), {c.customer, c.kind, c.useHistory}, c.product);
        ASSERT_TRUE(price.ok()) << price.error().message.toStdString();
        EXPECT_EQ(price->has_value(), c.price.has_value());
        // The values are compared only when both hold one; a difference in presence is already
        // caught by the line above.
        if (c.price && *price) {
            EXPECT_DOUBLE_EQ(**price, *c.price);
        }
    }
}
