/*
 * Checks that the member list search compares numeric columns as numbers: the two-decimal text a
 * row click puts in a box still finds the stored value. A partial number and the card number keep
 * matching as text.
 */
#include "masterdata/logic/MemberListModel.h"
#include "tests/masterdata/MemberTestData.h"

#include <gtest/gtest.h>

using namespace masterdata;

// 查询 with the boxes as a row click fills them: amounts shown with two decimals find the stored numbers.
TEST(MemberListSearch, NumbersCompareAsNumbers)
{
    TestDatabase db;
    addMember(db, QStringLiteral("ZXM"), QStringLiteral("周小梅"), QStringLiteral("88000001"), 560, 50.5);
    addMember(db, QStringLiteral("LXH"), QStringLiteral("李小花"), QStringLiteral("88000002"), 56, 0);
    const struct {
        const char *name;
        int column;
        const char *term;
        int rows;
    } cases[] = {
        {"points as shown", 7, "560.00", 1},
        {"balance as shown", 9, "50.50", 1},
        {"points typed in part still match as text", 7, "56", 2},
        {"another number", 7, "561.00", 0},
        {"card number stays text", 5, "88000001", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Eleven empty terms, one per list column; each case fills only its own column. For
        // example, column 7 with "560.00" finds the 560-point member but not the 56-point one,
        // while "56" matches both as text.
        QStringList terms(11);
        terms[c.column] = QString::fromUtf8(c.term);
        MemberListModel model;
        ASSERT_TRUE(model.search(db.data(), terms).ok());
        EXPECT_EQ(model.rowCount(), c.rows);
    }
}
