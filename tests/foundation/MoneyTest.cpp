/*
 * Tests the money helpers. These are capital-word amounts, rounding half away from zero, and mask
 * formatting on doubles. They also include the number-text check and the cent-based Money type,
 * whose parse, sums and text are exact and whose range ends below 1e13 yuan.
 */
#include "foundation/logic/text/Money.h"

#include <gtest/gtest.h>

#include <limits>

TEST(AmountToChineseCapitals, WritesAmountsInCapitalWords)
{
    // Zero writes 零, while 0.001 is below one fen and leaves only 整. The cases 1005 and 100010
    // show 零 standing in for skipped digits.
    const struct {
        double amount;
        const char *words;
    } cases[] = {
        {1234.56, "壹仟贰佰叁拾肆圆伍角陆分"},
        {1005, "壹仟零伍圆整"},
        {100010, "壹拾万零壹拾圆整"},
        {100000000, "壹亿圆整"},
        {100000001, "壹亿零壹圆整"},
        {1.05, "壹圆零伍分"},
        {1.5, "壹圆伍角整"},
        {0.5, "伍角整"},
        {0.05, "伍分"},
        {0, "零"},
        {0.001, "整"},
        {-5, "负伍圆整"},
        {-1234.56, "负壹仟贰佰叁拾肆圆伍角陆分"},
        {1e12, "壹万亿圆整"},
        {9999999999999.99, "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖圆玖角玖分"},
        // beyond the words' units, or no number at all: nothing is printed rather than a wrong amount
        {1e13, ""},
        {-1e13, ""},
        {std::numeric_limits<double>::infinity(), ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(AmountToChineseCapitals(c.amount).toStdString(), std::string(c.words));
    }
}

TEST(Money, RoundsHalfAwayFromZeroAndFormatsByMask)
{
    // The double nearest 2.675 lies just below it, yet the expected result is 2.68.
    EXPECT_DOUBLE_EQ(roundMoney(2.675), 2.68);
    EXPECT_DOUBLE_EQ(roundMoney(-2.675), -2.68);
    EXPECT_DOUBLE_EQ(roundMoney(0.125), 0.13);
    EXPECT_EQ(formatMoney(1234.5), QStringLiteral("1234.50"));
    EXPECT_EQ(formatMoney(1234.5, QStringLiteral("0")), QStringLiteral("1235"));
    // A tiny negative amount prints as 0.00, with no minus sign.
    EXPECT_EQ(formatMoney(-0.001), QStringLiteral("0.00"));
    // Masks round the same way: -0.5 with mask "0" gives -1, and 1.0005 with "0.000" gives 1.001.
    const struct {
        double amount;
        const char *mask, *text;
    } cases[] = {
        {0, "0.00", "0.00"},
        {0.05, "0.00", "0.05"},
        {-0.05, "0.00", "-0.05"},
        {-1234.565, "0.00", "-1234.57"},
        {2.675, "0.00", "2.68"},
        {0.4, "0", "0"},
        {-0.5, "0", "-1"},
        {1.0005, "0.000", "1.001"},
        {99999999999.99, "0.00", "99999999999.99"},
        {1e15, "0.00", "1000000000000000.00"},
        {-3e16, "0", "-30000000000000000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(formatMoney(c.amount, QString::fromLatin1(c.mask)).toStdString(), std::string(c.text));
    }
}

TEST(IsNumberText, AcceptsNumbersWithinRange)
{
    EXPECT_TRUE(IsNumberText(QStringLiteral(" 12.5 ")));
    // -1e18 passes and 1e19 fails, so the accepted range ends between them.
    EXPECT_TRUE(IsNumberText(QStringLiteral("-1e18")));
    EXPECT_FALSE(IsNumberText(QStringLiteral("1e19")));
    EXPECT_FALSE(IsNumberText(QStringLiteral("12a")));
    EXPECT_FALSE(IsNumberText(QString()));
}

TEST(ExactMoney, ParsesBoxTextToCents)
{
    struct Case {
        const char *text;
        std::optional<qint64> cents;
    };
    // Parsing rounds to the cent half away from zero: 2.675 gives 268 and -1.005 gives -101. It
    // accepts a missing whole or fraction part, but refuses a bare point, exponents, group
    // separators, empty text and amounts past the limit.
    const Case cases[] = {
        {"100", 10000},
        {" 12.5 ", 1250},
        {"0.10", 10},
        {"2.675", 268},
        {"-1.005", -101},
        {".5", 50},
        {"7.", 700},
        {"0.00", 0},
        {".", std::nullopt},
        {"", std::nullopt},
        {"1e3", std::nullopt},
        {"1,000", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"9999999999999999", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Money> m = Money::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(m.has_value(), c.cents.has_value());
        if (m) {
            EXPECT_EQ(m->cents(), *c.cents);
        }
    }
}

TEST(ExactMoney, SumsInCentsAndWritesGeneralNumbers)
{
    // A thousand additions of 10 cents give exactly 10000 cents, with none of the drift a double
    // sum would build up.
    Money sum;
    for (int i = 0; i < 1000; ++i)
        sum += *Money::parse(QStringLiteral("0.10"));
    EXPECT_EQ(sum, Money::fromCents(10000));
    // toString drops trailing zeros, so 10000 cents reads 100 and 1250 reads 12.5. toFixedText
    // keeps two places.
    EXPECT_EQ(sum.toString(), QStringLiteral("100"));
    EXPECT_EQ(Money::fromCents(1250).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(Money::fromCents(-305).toFixedText(), QStringLiteral("-3.05"));
    // As a double, 0.1 + 0.2 is not exactly 0.3, yet it still lands on 30 cents.
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2), Money::fromCents(30));
    EXPECT_LT(Money::fromCents(-1), Money());
}

// Money holds amounts below 1e13 yuan either way: a value beyond, or no number at all, is refused, and an amount
// that reaches fromDouble out of range stops at the limit instead of wrapping to the other sign.
TEST(Money, OutOfRangeIsRefusedNeverWrapped)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *name;
        double amount;
        bool fits;
    } cases[] = {
        {"just below the limit", 9999999999999.99, true},
        {"the limit", 1e13, false},
        {"below the negative limit", -9999999999999.99, true},
        {"the negative limit", -1e13, false},
        {"a bar code times a price", 6901234567890.0 * 15000, false},
        {"infinity", inf, false},
        {"no number", std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Money::fromAmount(c.amount).has_value(), c.fits);
        if (c.fits) {
            EXPECT_EQ(Money::fromDouble(c.amount), *Money::fromAmount(c.amount));
        }
    }
    // 6901234567890 × 15000 is about 1.04e17, far past the limit. fromDouble still gives a value
    // with the input's sign.
    EXPECT_GT(Money::fromDouble(6901234567890.0 * 15000), Money());
    EXPECT_LT(Money::fromDouble(-6901234567890.0 * 15000), Money());
    // The largest amount, 9999999999999.99, is kLimitCents - 1 cents.
    EXPECT_EQ(Money::parse(QStringLiteral("9999999999999.99"))->cents(), Money::kLimitCents - 1);
    // 9999999999999.995 would round up to the limit itself, so it is refused like the larger
    // texts.
    for (const char *text : {"10000000000000", "9999999999999.995", "-10000000000000", "92233720368547758.07"})
        EXPECT_FALSE(Money::parse(QString::fromLatin1(text)).has_value()) << text;
}
