#include "sales/logic/SaleStockCheck.h"
#include "tests/sales/SaleFixture.h"

using SaleStockCheck = SaleFixture;

TEST_F(SaleStockCheck, SumsLinesOfOneProductInOneLocation)
{
    setStock("二号库", "S1", 50);
    struct Case {
        const char *name;
        QList<DocumentLine> lines;
        int shortRow; // -1: every line passes
        QString message;
    };
    const Case cases[] = {
        {"within stock", {line("S1", "个", 100, 3)}, -1, ""},
        {"two lines of one location together",
         {line("S1", "个", 60, 3), line("S1", "个", 50, 3)},
         0,
         "警告:[一号库]的S1商品库存已经不够你现在要出货的数量了,现在库存为：100个"},
        {"other location counted apart", {line("S1", "个", 60, 3), line("S1", "个", 50, 3, "二号库")}, -1, ""},
        {"other location short by itself",
         {line("S1", "个", 60, 3), line("S1", "个", 51, 3, "二号库")},
         1,
         "警告:[二号库]的S1商品库存已经不够你现在要出货的数量了,现在库存为：50个"},
        {"big units converted", {line("S3", "箱", 2, 96)}, -1, ""},
        {"three boxes are too many",
         {line("S3", "箱", 1, 96), line("S3", "盒", 13, 8)},
         0,
         "警告:[一号库]的S3商品库存已经不够你现在要出货的数量了,现在库存为：240个"},
        {"location without a stock table passes", {line("S1", "个", 500, 3, "三号库")}, -1, ""},
        {"product without a row in the location passes", {line("S9", "个", 5, 3)}, -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result<std::optional<sales::StockShortage>> r = sales::firstStockShortage(db.data(), c.lines);
        ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
        EXPECT_EQ(r->has_value() ? (*r)->row : -1, c.shortRow);
        if (*r) {
            EXPECT_EQ((*r)->message, c.message);
        }
    }
}

TEST_F(SaleStockCheck, ALineWithoutAUnitIsTestedInTheBaseUnitTheSaveStores)
{
    // a code typed without Enter leaves the unit cell empty: the save stores 个, so the test counts 个
    const Result<std::optional<sales::StockShortage>> tested =
        sales::firstStockShortage(db.data(), {line("S1", "", 500, 3)});
    ASSERT_TRUE(tested.ok());
    ASSERT_TRUE(tested->has_value());
    EXPECT_EQ((*tested)->message, "警告:[一号库]的S1商品库存已经不够你现在要出货的数量了,现在库存为：100个");

    const Result<sales::SaleSaveOutcome> saved = saveSale(saleDraft({line("S1", "", 500, 3)}), false);
    ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
    EXPECT_TRUE(saved->shortage.has_value());
    EXPECT_EQ(db.count("销售主"), 0);

    const Result<sales::SaleSaveOutcome> within = saveSale(saleDraft({line("S1", "", 60, 3)}), false);
    ASSERT_TRUE(within.ok());
    ASSERT_FALSE(within->shortage.has_value());
    EXPECT_EQ(db.count("销售子", "单号=? and 单位='个' and 数量=60", {within->number}), 1);
}
