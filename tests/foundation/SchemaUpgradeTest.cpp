// What opening a set of an earlier version changes in what the program made for it beyond the fixed tables.
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

// The first versions named a location's unique index on 编码 "<location>_编码" (the location window) or
// "ux_<location>_编码" (the demo set). Opened, such a set holds the index the program makes now in its place, still
// unique, with every row kept.
TEST(Schema, ALocationsIndexNamedByTheFirstVersionsBecomesTheProgramsAtTheSetsOpening)
{
    TestDatabase db;
    db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"));
    const struct {
        QString location, oldIndex;
    } locations[] = {
        {QStringLiteral("门店仓库"), QStringLiteral("门店仓库_编码")},
        {QStringLiteral("一号仓库"), QStringLiteral("ux_一号仓库_编码")},
    };
    for (const auto &l : locations) {
        db.addLocation(l.location);
        db.exec(QStringLiteral("drop index %1").arg(quoteIdentifier(stockTableIndexName(l.location))));
        db.exec(QStringLiteral("create unique index %1 on %2(编码)")
                    .arg(quoteIdentifier(l.oldIndex), quoteIdentifier(l.location)));
    }
    const SqlDialect dialect = db.data().dialect();
    if (dialect.isServer()) db.exec(QStringLiteral("delete from storeledger_schema"));
    db.exec(dialect.writeVersion(2));
    db.data().close();

    ASSERT_TRUE(db.data().open(db.source()).ok());
    EXPECT_EQ(db.value(dialect.readVersion()).toInt(), schema::currentVersion());
    for (const auto &l : locations) {
        SCOPED_TRACE(l.location.toStdString());
        EXPECT_EQ(db.value(dialect.relationsNamed(), {stockTableIndexName(l.location)}).toInt(), 1);
        EXPECT_EQ(db.value(dialect.relationsNamed(), {l.oldIndex}).toInt(), 0);
        EXPECT_EQ(db.count(l.location), 1);
        EXPECT_FALSE(
            db.data()
                .run(QStringLiteral("insert into %1(货位,编码) values(?,'P1')").arg(quoteIdentifier(l.location)),
                     {l.location})
                .ok());
    }
}
