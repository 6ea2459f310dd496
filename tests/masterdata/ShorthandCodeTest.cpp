#include "masterdata/logic/ShorthandCode.h"

#include <gtest/gtest.h>

TEST(ShorthandCode, GivesOneInitialPerChineseCharacterAndKeepsSingleBytes)
{
    const struct {
        const char *text;
        const char *code;
    } cases[] = {
        {"可乐500ml", "KL500ml"},
        {"可乐 500ml", "KL 500ml"},
        {"  矿泉水  ", "KQS"},
        {"啊澳", "AA"},       // B0A1, B0C4: first and last of A
        {"芭怖擦", "BBC"},    // B0C5, B2C0 (B), B2C1 (C)
        {"昔", "X"},          // CEF4: first of X
        {"学选雪迅", "XXXX"}, // inside D189..D1B8, which belongs to X
        {"压孕", "YY"},       // D1B9, D4D0
        {"匝座", "ZZ"},       // D4D1, D7F9: first and last of Z
        {"亍", "M"},          // D8A1: past the last range
        {"丂", "M"},          // 8140: GBK extension
        {"可乐，", "KLM"},    // full-width punctuation
        {"€可乐", "€KL"},     // 80: one GBK byte, not the lead of the next character
        {"可€乐", "K€L"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MakeShorthandCode(QString::fromUtf8(c.text)).toStdString(), c.code);
    }
}
