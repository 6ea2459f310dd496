/*
 * Checks MakeDocumentNumber under a fixed clock. A number is the prefix followed by the moment as
 * yyyyMMddhhmmss. When that number is already stored in the kind's number table, the next free
 * second is used. Every kind's number table and column must also exist.
 */
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

TEST(MakeDocumentNumber, PrefixDateTimeAndNextFreeSecond)
{
    TestDatabase db;
    // Every expected number below derives from this moment: 2024-01-05 09:07:03 becomes
    // 20240105090703.
    FixedClock clock(QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3)));
    EXPECT_EQ(MakeDocumentNumber(db.data(), QStringLiteral("X")).value(), QStringLiteral("X20240105090703"));
    db.exec(QStringLiteral("insert into 销售主(单号) values('X20240105090703')"));
    db.exec(QStringLiteral("insert into 销售主(单号) values('X20240105090704')"));
    // Seconds 03 and 04 are already taken in the sale kind's table, so the sale kind moves on to
    // 05.
    EXPECT_EQ(MakeDocumentNumber(db.data(), TDocumentKind::dkSale).value(), QStringLiteral("X20240105090705"));
    // another kind's numbers do not collide with this one's
    EXPECT_EQ(MakeDocumentNumber(db.data(), QStringLiteral("POS")).value(), QStringLiteral("POS20240105090703"));
    // The mixed-case prefix is kept as given in front of the same unused second 03.
    EXPECT_EQ(MakeDocumentNumber(db.data(), QStringLiteral("DBd")).value(), QStringLiteral("DBd20240105090703"));
    // every kind's number column exists
    for (const DocumentKindInfo &k : DocumentNumberPrefixes()) {
        SCOPED_TRACE(k.prefix.toString().toStdString());
        // The select fails only if the number table or column is missing.
        EXPECT_TRUE(
            db.data()
                .run(QStringLiteral("select %1 from %2")
                         .arg(quoteIdentifier(k.numberColumn.toString()), quoteIdentifier(k.numberTable.toString())))
                .ok());
    }
}
