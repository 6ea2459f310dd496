// What opening a set of an earlier version changes in what the program made for it beyond the fixed tables.
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/stock/WarehouseStock.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The names of the indexes on a table.
QStringList indexesOn(TestDatabase &db, const QString &table)
{
    const QString sql =
        db.data().dialect().isServer()
            ? QStringLiteral("select indexname::text from pg_indexes where schemaname = current_schema() and "
                             "tablename = ?")
            : QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = ?");
    return db.data().column(sql, {table}).valueOr({QStringLiteral("(unread)")});
}

} // namespace

// The first versions named a location's unique index on 编码 "<location>_编码" (the location window) or
// "ux_<location>_编码" (the demo set), later ones "<location>[编码]" whole, and allowed names of up to 50 GBK bytes:
// 19 to 25 Chinese characters no longer fit that name in the 63 bytes the program's names keep to (the server cut it
// short; a name of more than 20 characters it could not hold at all). Opened, such a set holds the index the program
// makes now in its place, named within 63 bytes and apart for names that begin alike, still unique, every row kept.
TEST(Schema, ALocationsIndexNamedByTheFirstVersionsBecomesTheProgramsAtTheSetsOpening)
{
    TestDatabase db;
    db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"));
    const QString nineteen = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬");
    const QString twentyFive = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰");
    const struct {
        QString location, oldIndex;
        bool onServer;
    } locations[] = {
        {QStringLiteral("门店仓库"), QStringLiteral("门店仓库_编码"), true},
        {QStringLiteral("一号仓库"), QStringLiteral("ux_一号仓库_编码"), true},
        {nineteen, nineteen + QStringLiteral("_编码"), true},
        {QStringLiteral("零") + nineteen.left(18), QStringLiteral("零") + nineteen.left(18) + QStringLiteral("[编码]"),
         true},
        {twentyFive, QStringLiteral("ux_%1_编码").arg(twentyFive), false},
        // begins as the one above
        {twentyFive.left(24) + QStringLiteral("巳"), twentyFive.left(24) + QStringLiteral("巳[编码]"), false},
    };
    const SqlDialect dialect = db.data().dialect();
    for (const auto &l : locations)
        if (l.onServer || !dialect.isServer()) addLocationAsFirstMade(db.data(), l.location, l.oldIndex);
    if (dialect.isServer()) db.exec(QStringLiteral("delete from storeledger_schema"));
    db.exec(dialect.writeVersion(2));
    db.data().close();

    ASSERT_TRUE(db.data().open(db.source()).ok());
    EXPECT_EQ(db.value(dialect.readVersion()).toInt(), schema::currentVersion());
    for (const auto &l : locations) {
        if (!l.onServer && dialect.isServer()) continue;
        SCOPED_TRACE(l.location.toStdString());
        const QString made = stockTableIndexName(l.location);
        EXPECT_LE(made.toUtf8().size(), kLongestIdentifierBytes);
        EXPECT_EQ(indexesOn(db, l.location), QStringList{made});
        EXPECT_EQ(db.count(l.location), 1);
        EXPECT_FALSE(
            db.data()
                .run(QStringLiteral("insert into %1(货位,编码) values(?,'P1')").arg(quoteIdentifier(l.location)),
                     {l.location})
                .ok());
    }
}
