/*
 * Checks SearchProducts on three products, one retired: a text is matched literally in any key,
 * and retired products are never returned.
 */
#include "foundation/logic/products/ProductSearch.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

TEST(SearchProducts, FindsActiveProductsByAnyKeyLiterally)
{
    TestDatabase db;
    db.exec(QStringLiteral("insert into 商品(编码,条码,品名,备注,淘汰否) values"
                           "('B1S1','KKL','可口可乐','6901',  '否'),"
                           "('B1S2','BSKL','百事可乐','6902', '是'),"
                           "('B1S3','TJ','100%纯果汁','6903','否')"));
    // Collects column 0 (编码) of each returned row, in the order returned.
    auto codes = [&](const QString &text) {
        Result<ReadRows> q = SearchProducts(db.data(), text);
        EXPECT_TRUE(q.ok());
        QStringList out;
        ReadRows query = std::move(q).value();
        while (query.next())
            out << query.value(0).toString();
        return out;
    };
    EXPECT_EQ(codes(QStringLiteral("可乐")), QStringList{QStringLiteral("B1S1")}); // the retired one is not found
    EXPECT_EQ(codes(QStringLiteral("6901")), QStringList{QStringLiteral("B1S1")});
    // Lowercase kk still finds 条码 KKL.
    EXPECT_EQ(codes(QStringLiteral("kk")), QStringList{QStringLiteral("B1S1")});
    // % is matched as itself, not as a wildcard, so only 100%纯果汁 is found.
    EXPECT_EQ(codes(QStringLiteral("%")), QStringList{QStringLiteral("B1S3")});
    EXPECT_EQ(codes(QStringLiteral("'")), QStringList{});
    // An empty text matches every active product, here the two not retired.
    EXPECT_EQ(codes(QString()).size(), 2);
}
