/*
 * Tests the helpers that turn typed or scanned text into document lines. These cover product
 * lookup by code or bar code, unit choice with its price and factor, number parsing, line amounts
 * and merging scans into lines. Each test runs on the DocumentFixture database. A product from
 * findLineProduct or findProductByBarcode is what chooseLineUnit and applyScan take, so the lookup
 * is checked first.
 */
#include "inventory/logic/LineFill.h"

#include "tests/support/DocumentFixture.h"

using LineFill = DocumentFixture;

TEST_F(LineFill, FindsByExactCodeOrBarcodeAmongProductsNotRetired)
{
    // S9 is added with one more trailing field than S10. The cases below expect S9 to be found
    // neither by its code nor by its bar code 69009.
    addProduct("S9", "旧货", 1, "个", "个", "1个", "个", 1, "69009", "是");
    // S10 is given bar code 6900000000011. The last case shows this code then belongs to two
    // products, so the lookup refuses instead of picking one.
    addProduct("S10", "毛巾大", 1, "个", "个", "1个", "个", 1, "6900000000011");
    struct Case {
        const char *text;
        const char *code; // "" for no product
        ErrorKind error;
    };
    // Each case gives the typed text, the code expected or "" when the lookup must fail, and the
    // error kind expected then. " S3 " shows the text is trimmed before matching.
    const Case cases[] = {
        {"S1", "S1", ErrorKind::General},
        {" S3 ", "S3", ErrorKind::General},
        {"6900000000035", "S3", ErrorKind::General},
        {"S", "", ErrorKind::NotFound},            // no broad search
        {"S9", "", ErrorKind::NotFound},           // retired
        {"69009", "", ErrorKind::NotFound},        // retired, by bar code
        {"6900000000011", "", ErrorKind::Refused}, // two products share the bar code
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Result<LineProduct> found = findLineProduct(db.data(), c.text);
        // Only a failing case compares the error kind, so General is never checked.
        if (*c.code) {
            ASSERT_TRUE(found.ok());
            EXPECT_EQ(found->code, c.code);
        } else {
            ASSERT_FALSE(found.ok());
            EXPECT_EQ(found.error().kind, c.error);
        }
    }
}

TEST_F(LineFill, UnitsConvertPriceAndQuantity)
{
    Result<LineProduct> pencil = findLineProduct(db.data(), "S3");
    ASSERT_TRUE(pencil.ok());
    EXPECT_EQ(pencil->baseUnit, "个");
    // The units run from largest to smallest, and the base unit is the last one.
    EXPECT_EQ(pencil->units, (QStringList{"箱", "盒", "个"}));
    struct Case {
        const char *typed;
        const char *unit;
        double price;
        double factor;
    };
    // A digit picks a unit by its 1-based place in the list, and a unit name picks it directly.
    // The price is the given base price 0.5 times the factor: 箱 has factor 120, so 0.5 × 120 = 60,
    // and 盒 has 10, so 5.
    const Case cases[] = {{"1", "箱", 60, 120}, {"2", "盒", 5, 10}, {"3", "个", 0.5, 1}, {"盒", "盒", 5, 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Result<UnitChoice> u = chooseLineUnit(*pencil, c.typed, 0.5);
        ASSERT_TRUE(u.ok()) << u.error().message.toStdString();
        EXPECT_EQ(u->unit, c.unit);
        EXPECT_DOUBLE_EQ(u->price, c.price);
        EXPECT_DOUBLE_EQ(u->factor, c.factor);
    }
    Result<LineProduct> towel = findLineProduct(db.data(), "S1");
    // S1 has a single unit, so places 2, 3 and 9 and the name 箱 all fail with the same message.
    for (const char *typed : {"2", "3", "9", "箱"}) {
        SCOPED_TRACE(typed);
        Result<UnitChoice> u = chooseLineUnit(*towel, typed, 2);
        ASSERT_FALSE(u.ok());
        EXPECT_EQ(u.error().message, "此产品没有定义此单位！");
    }
}

TEST_F(LineFill, ZeroConversionFactorIsRefusedNotDividedBy)
{
    addProduct("S4", "散装", 1, "个", "箱个", "1箱*0个", "箱", 0, "69004");
    Result<LineProduct> p = findLineProduct(db.data(), "S4");
    ASSERT_TRUE(p.ok());
    // Picking 箱, place 1, would use the zero factor, so Invalid is returned instead.
    Result<UnitChoice> u = chooseLineUnit(*p, "1", 1);
    ASSERT_FALSE(u.ok());
    EXPECT_EQ(u.error().kind, ErrorKind::Invalid);
    // The engine also refuses to save a line in that unit, and no receipt head row is written.
    Result<QString> saved = engine.save(receipt, draft({line("S4", "箱", 2, 10)}), SaveMode::New, by);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(db.count("进货主"), 0);
}

TEST_F(LineFill, NumbersFromTextAreCheckedAndNegativeNumbersAreNumbers)
{
    EXPECT_DOUBLE_EQ(*parseNumberText(" -3.5 ", "数量"), -3.5);
    // Empty text yields the given default, here 1.
    EXPECT_DOUBLE_EQ(*parseNumberText("", "数量", 1), 1);
    EXPECT_DOUBLE_EQ(*parseNumberText(".5", "数量"), 0.5);
    // Exponents, thousands separators, doubled signs, letters, repeated points, infinity and
    // trailing text are all rejected.
    for (const char *bad : {"1e5", "1,000", "--2", "abc", "1.2.3", "inf", "12;drop"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseNumberText(bad, "数量").ok());
    }
    // With a third argument of 0 the result equals a default Money. With 1, −2 × 1.005 = −2.01
    // becomes −201 cents.
    EXPECT_EQ(lineAmount(3, 2.5, 0), Money());
    EXPECT_EQ(lineAmount(-2, 1.005, 1), Money::fromCents(-201));
}

TEST_F(LineFill, ScanAddsToTheBaseUnitLineOrAppends)
{
    Result<LineProduct> towel = findProductByBarcode(db.data(), "6900000000011");
    ASSERT_TRUE(towel.ok());
    QList<DocumentLine> lines;
    // Three AddOne scans into an empty list give one line of quantity 3, not three lines.
    applyScan(lines, *towel, 1, ScanMode::AddOne, "一号库");
    applyScan(lines, *towel, 1, ScanMode::AddOne, "一号库");
    applyScan(lines, *towel, 1, ScanMode::AddOne, "一号库");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, 3);
    // Three at a price of 2 is 6.00, which is 600 cents.
    EXPECT_EQ(lines[0].amount, Money::fromCents(600));
    // SetQuantity replaces the quantity with 12, AddQuantity adds 12 to make 24, and Keep leaves
    // 24 untouched.
    applyScan(lines, *towel, 12, ScanMode::SetQuantity, "一号库");
    EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, 12);
    applyScan(lines, *towel, 12, ScanMode::AddQuantity, "一号库");
    EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, 24);
    applyScan(lines, *towel, 7, ScanMode::Keep, "一号库");
    EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, 24);
    // Once the line is no longer in the base unit, a scan does not match it and appends a second
    // line.
    lines[0].enteredUnit = "箱";
    applyScan(lines, *towel, 2, ScanMode::AddQuantity, "一号库");
    EXPECT_EQ(lines.size(), 2);
}
