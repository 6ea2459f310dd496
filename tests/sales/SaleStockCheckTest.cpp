/*
 * Checks sales::firstStockShortage against the fixture's stock. Lines of one product in one
 * location are summed in base units before the sum is compared, while other locations are counted
 * apart. A location or product without stock rows passes. A case table runs through one loop, and
 * each case gives the row it flags (or -1) and the warning naming the location and its stock. Two
 * more tests tie the check to the save: an empty unit is counted as 个, the way the save stores it,
 * and a sale of 450 products is tested and saved line by line.
 */
#include "sales/logic/SaleStockCheck.h"
#include "tests/sales/SaleFixture.h"

using SaleStockCheck = SaleFixture;

TEST_F(SaleStockCheck, SumsLinesOfOneProductInOneLocation)
{
    // S1 gets 50 in 二号库 beside the 100 the warnings show for it in 一号库, so the cases can tell the
    // two locations apart.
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
        // A failed read is an error, not a shortage: the ASSERT ends the whole test there, not
        // just this case.
        Result<std::optional<sales::StockShortage>> r = sales::firstStockShortage(db.data(), c.lines);
        ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
        // With 60 and 50 S1 in 一号库, the sum 110 passes 100, and the row flagged is 0, the first
        // line of the pair, not the one that tipped it over.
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

TEST_F(SaleStockCheck, ASaleOfManyProductsIsTestedAndSavedLineByLine)
{
    // more products than one read takes: the test and the save find each line's own product and stock
    constexpr int kProducts = 450;
    QList<DocumentLine> lines;
    for (int i = 0; i < kProducts; ++i) {
        const QString code = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
        addProduct(code, code, 1, "个*10", "盒个", "1盒*10个", "盒", 10, QString(), i == 420 ? "是" : "否");
        // M005 gets no stock row and so passes despite 99. M430 gets 25, so its 3 盒 at 10 个 each
        // exceed it.
        if (i != 5) db.exec("insert into \"一号库\"(编码,数量) values(?,?)", {code, i == 430 ? 25 : 10});
        lines << line(code, i == 430 || i == 445 ? "盒" : "个", i == 5 ? 99 : i == 430 ? 3 : 1, 3);
    }
    const Result<std::optional<sales::StockShortage>> short3 = sales::firstStockShortage(db.data(), lines);
    ASSERT_TRUE(short3.ok()) << short3.error().message.toStdString();
    ASSERT_TRUE(short3->has_value());
    EXPECT_EQ((*short3)->row, 430);
    EXPECT_EQ((*short3)->message, "警告:[一号库]的M430商品库存已经不够你现在要出货的数量了,现在库存为：25个");

    // Switching row 430 to 个 brings it to 3 of 25, so the save goes through.
    lines[430].enteredUnit = "个";
    const Result<sales::SaleSaveOutcome> saved = saveSale(saleDraft(lines), false);
    ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
    ASSERT_FALSE(saved->shortage.has_value());
    EXPECT_EQ(db.count("销售子", "单号=?", {saved->number}), kProducts - 1); // the retired M420 is dropped
    // M445's one 盒 is stored as 10 个, and 序号 keeps the line's place in the entered list even with
    // M420 dropped before it.
    EXPECT_EQ(db.count("销售子", "单号=? and 编码='M445' and 数量=10 and 序号=445", {saved->number}), 1);
    EXPECT_EQ(db.count("销售子", "单号=? and 编码='M449' and 数量=1 and 序号=449", {saved->number}), 1);
}
