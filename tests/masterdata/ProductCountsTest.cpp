/*
 * Checks that the category product count agrees with a direct count of 商品 rows after every kind of
 * write. It compares the two for several categories and for the root after an update, a delete and
 * an insert, then pins two final numbers.
 */
#include "masterdata/logic/ProductListQuery.h"

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

TEST(ProductCounts, FollowEveryWriteToProducts)
{
    TestDatabase db;
    db.exec(
        QStringLiteral("insert into 商品(编码,品名,类别) values('B1S1','a','B1'),('B1S2','b','B1'),('B1S3','c','B1'),"
                       "('B2S4','d','B2'),('B2S5','e','B2'),('B2S6','f','B2'),('B3S7','g','B3'),('B3S8','h','B3'),"
                       "('B3S9','i',''),('B3S10','j','')"));
    // root=true asks for every product regardless of category; the dereference assumes
    // productCount yields a value for each statement.
    const auto counted = [&](const QString &category, bool root) {
        return *productCount(db.data(), productCategoryCountStatement(category, root));
    };
    const auto rows = [&](const QString &category, bool root) {
        return root ? db.count(QStringLiteral("商品"))
                    : db.count(QStringLiteral("商品"), QStringLiteral("类别=?"), {category});
    };
    const auto same = [&] {
        // The list includes the empty category, which two seeded rows carry, and B9, which has no
        // rows until the update moves B1's products into it.
        for (const char *c : {"B1", "B2", "B3", "", "B9"})
            EXPECT_EQ(counted(QString::fromUtf8(c), false), rows(QString::fromUtf8(c), false)) << c;
        EXPECT_EQ(counted(QString(), true), rows(QString(), true));
    };
    same();
    db.exec(QStringLiteral("update 商品 set 类别='B9' where 类别='B1'"));
    same();
    db.exec(QStringLiteral("delete from 商品 where 编码 in ('B2S4','B3S7')"));
    same();
    db.exec(QStringLiteral("insert into 商品(编码,品名,类别) values('X1','x','B9'),('X2','y','B7')"));
    same();
    // B9 ends with B1's three moved rows plus X1, so 4; the total goes from 10, minus the two
    // deleted rows, plus the two inserted ones, back to 10.
    EXPECT_EQ(counted(QStringLiteral("B9"), false), 4);
    EXPECT_EQ(counted(QString(), true), 10);
}
