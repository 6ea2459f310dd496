/*
 * Checks the tagged text entry that carries a picked product, and the ProductChoice built from the
 * same inputs.
 */
#include "masterdata/logic/ProductPick.h"

#include <gtest/gtest.h>

TEST(PickList, EntryHasEveryFieldInOrder)
{
    const QString entry = makePickListEntry(QStringLiteral("01S7"), QStringLiteral("瓶*24"), QStringLiteral(" 一号仓 "),
                                            2.5, QStringLiteral("可乐 "));
    // The unit is the part of 瓶*24 before "*", and the location and name are trimmed. $33# and
    // $77# hold 1 and $66# is empty; pickListField returns the text after a tag up to the next
    // tag.
    EXPECT_EQ(entry, QStringLiteral("$11#01S7$22#瓶$33#1$55#一号仓$66#$77#1$88#2.5$99#可乐$00#"));
    EXPECT_EQ(pickListField(entry, QStringLiteral("$22#")), QStringLiteral("瓶"));
    EXPECT_EQ(pickListField(entry, QStringLiteral("$66#")), QString());
    EXPECT_EQ(pickListField(entry, QStringLiteral("$99#")), QStringLiteral("可乐"));
}

TEST(PickList, ChoiceFieldsAreTheEntryFields)
{
    const ProductChoice c = makeProductChoice(QStringLiteral("01S7"), QStringLiteral("包*24"),
                                              QStringLiteral(" 一号仓 "), 3, QStringLiteral(" 饼干"));
    EXPECT_EQ(c, (ProductChoice{QStringLiteral("01S7"), QStringLiteral("包"), QStringLiteral("一号仓"),
                                QStringLiteral("3"), QStringLiteral("饼干")}));
    EXPECT_EQ(pickListField(c.entry(), QStringLiteral("$88#")), QStringLiteral("3"));
}
