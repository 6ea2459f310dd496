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
