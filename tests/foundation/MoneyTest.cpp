#include "foundation/logic/text/Money.h"

#include <gtest/gtest.h>

TEST(AmountToChineseCapitals, WritesAmountsInCapitalWords)
{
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
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(AmountToChineseCapitals(c.amount).toStdString(), std::string(c.words));
    }
}

TEST(Money, RoundsHalfAwayFromZeroAndFormatsByMask)
{
    EXPECT_DOUBLE_EQ(roundMoney(2.675), 2.68);
    EXPECT_DOUBLE_EQ(roundMoney(-2.675), -2.68);
    EXPECT_DOUBLE_EQ(roundMoney(0.125), 0.13);
    EXPECT_EQ(formatMoney(1234.5), QStringLiteral("1234.50"));
    EXPECT_EQ(formatMoney(1234.5, QStringLiteral("0")), QStringLiteral("1235"));
    EXPECT_EQ(formatMoney(-0.001), QStringLiteral("0.00"));
}

TEST(IsNumberText, AcceptsNumbersWithinRange)
{
    EXPECT_TRUE(IsNumberText(QStringLiteral(" 12.5 ")));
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
    Money sum;
    for (int i = 0; i < 1000; ++i)
        sum += *Money::parse(QStringLiteral("0.10"));
    EXPECT_EQ(sum, Money::fromCents(10000));
    EXPECT_EQ(sum.toString(), QStringLiteral("100"));
    EXPECT_EQ(Money::fromCents(1250).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(Money::fromCents(-305).toFixedText(), QStringLiteral("-3.05"));
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2), Money::fromCents(30));
    EXPECT_LT(Money::fromCents(-1), Money());
}
