#include "masterdata/logic/ProductPick.h"

#include <gtest/gtest.h>

TEST(PickList, EntryHasEveryFieldInOrder)
{
    const QString entry = makePickListEntry(QStringLiteral("01S7"), QStringLiteral("瓶*24"), QStringLiteral(" 一号仓 "),
                                            2.5, QStringLiteral("可乐 "));
    EXPECT_EQ(entry, QStringLiteral("$11#01S7$22#瓶$33#1$55#一号仓$66#$77#1$88#2.5$99#可乐$00#"));
    EXPECT_EQ(pickListField(entry, QStringLiteral("$22#")), QStringLiteral("瓶"));
    EXPECT_EQ(pickListField(entry, QStringLiteral("$66#")), QString());
    EXPECT_EQ(pickListField(entry, QStringLiteral("$99#")), QStringLiteral("可乐"));
}

TEST(PickList, PlainCtrlAndRepeatedClicks)
{
    QStringList list = {QStringLiteral("stale")};
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
    // A plain click selects one row: the list starts afresh with it.
    applyPickClick(list, a, 1, true);
    EXPECT_EQ(list, QStringList({a}));
    // Ctrl+clicks on two more rows add theirs.
    applyPickClick(list, b, 2, true);
    applyPickClick(list, c, 3, true);
    EXPECT_EQ(list, QStringList({a, b, c}));
    // A Ctrl+click on a selected row unselects it and removes its entry.
    applyPickClick(list, b, 2, false);
    EXPECT_EQ(list, QStringList({a, c}));
    // Removing an entry that is not there changes nothing.
    applyPickClick(list, b, 2, false);
    EXPECT_EQ(list, QStringList({a, c}));
    // A plain click on another row starts again.
    applyPickClick(list, b, 1, true);
    EXPECT_EQ(list, QStringList({b}));
}
