/*
 * Tests the stock table helpers against a test database: reading and setting one location's row
 * for a product, rebuilding the 库存 total from every location, and posting a signed line move. Each
 * test changes rows through the helpers or raw SQL, then reads single cells back through cell and
 * combined. Most cases run inside a TransactionScope, so the tests also show that a scope left
 * without commit undoes every helper's writes. Money is checked to the cent, both after many
 * relative updates and on a location table reopened from an older server schema.
 */
#include "inventory/logic/StockTables.h"
#include "inventory/logic/StockPosting.h"

#include "foundation/logic/database/TransactionScope.h"

#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

namespace {

// Locations 东库 and 西库 hold rows for P (箱 of 12 个); 南库 was made before P and holds none.
class StockTables : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addLocation(QStringLiteral("南库"));
        // P converts 12 个 to one 箱, so the combined text divides the quantity by 12: 36 gives 3箱
        // and 24 gives 2箱.
        db.addProduct(QStringLiteral("P"), QStringLiteral("饼干"), 2, QStringLiteral("1箱*12个"),
                      QStringLiteral("箱个"), 12);
        db.addLocation(QStringLiteral("东库"));
        db.addLocation(QStringLiteral("西库"));
    }
    // Reads the given column, 数量 unless named, of P's row in a table whose name is double-quoted
    // so it is used as an identifier.
    double cell(const QString &table, const char *column = "数量")
    {
        return db.value(QStringLiteral("select %1 from \"%2\" where 编码='P'").arg(QString::fromUtf8(column), table))
            .toDouble();
    }
    QString combined(const QString &table)
    {
        return db.value(QStringLiteral("select 组合库存 from \"%1\" where 编码='P'").arg(table)).toString();
    }

    // The fixed clock's day is the one SetLocationStock and the rebuild write into 日期, which the
    // row counts below check.
    FixedClock clock{QDateTime(QDate(2026, 4, 2), QTime(9, 0, 0))};
    TestDatabase db;
    // Bound in the initializer to db's connection, so it must stay declared after db, which is
    // constructed first.
    Tdata &data = db.data();
};

// A missing row reads back without error as not existing and at quantity 0; SetLocationStock then
// inserts it, and on an existing row it overwrites rather than adds: 东库 goes 24 then 36, its
// amount 7200 cents reads 72, and 36 / 12 shows as 3箱.
TEST_F(StockTables, ReadAndSetAddTheMissingRow)
{
    Result<LocationStockRow> missing = ReadLocationStock(data, QStringLiteral("南库"), QStringLiteral("P"));
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->exists);
    EXPECT_DOUBLE_EQ(missing->quantity, 0);

    ASSERT_TRUE(SetLocationStock(data, QStringLiteral("南库"), QStringLiteral("P"), 30, Money::fromCents(6000)).ok());
    ASSERT_TRUE(SetLocationStock(data, QStringLiteral("东库"), QStringLiteral("P"), 24, Money::fromCents(4850)).ok());
    ASSERT_TRUE(SetLocationStock(data, QStringLiteral("东库"), QStringLiteral("P"), 36, Money::fromCents(7200)).ok());
    EXPECT_EQ(db.count("南库", "编码='P' and 货位='南库' and 日期='2026-04-02'"), 1);
    EXPECT_DOUBLE_EQ(cell("南库"), 30);
    EXPECT_DOUBLE_EQ(cell("东库"), 36); // replaced, not added
    EXPECT_DOUBLE_EQ(cell("东库", "金额"), 72);
    EXPECT_EQ(combined("东库"), "3箱");
    EXPECT_EQ(db.count("东库", "编码='P'"), 1);

    Result<LocationStockRow> read = ReadLocationStock(data, QStringLiteral("南库"), QStringLiteral("P"));
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read->exists);
    EXPECT_EQ(read->amount, Money::fromCents(6000));
    EXPECT_EQ(read->combined, combined("南库"));
    // Setting stock leaves 库存 alone: the caller rebuilds it.
    EXPECT_DOUBLE_EQ(cell("库存"), 0);
}

TEST_F(StockTables, RebuildSumsEveryLocationAndAddsAMissingTotal)
{
    // 东库 30 plus 西库 -6 plus nothing from 南库 makes 24, and 60 - 12.5 makes 47.5; negative stock is
    // summed like any other.
    db.exec("update 东库 set 数量=30,金额=60 where 编码='P'");
    db.exec("update 西库 set 数量=-6,金额=-12.5 where 编码='P'");
    ASSERT_TRUE(RebuildStockTotal(data, QStringLiteral("P")).ok());
    EXPECT_DOUBLE_EQ(cell("库存"), 24); // 南库 has no row: 0
    EXPECT_DOUBLE_EQ(cell("库存", "金额"), 47.5);
    EXPECT_EQ(combined("库存"), "2箱");

    // With the total row gone, RebuildStockTotals inserts a new one with 货位 '库存' and the clock's
    // day.
    db.exec("delete from 库存 where 编码='P'");
    ASSERT_TRUE(RebuildStockTotals(data, {QStringLiteral("P")}).ok());
    EXPECT_DOUBLE_EQ(cell("库存"), 24);
    EXPECT_EQ(db.count("库存", "编码='P' and 货位='库存' and 日期='2026-04-02'"), 1);

    // The text follows the quantity passed in, not the stored total: 12 gives 1箱 while the total
    // is 24.
    Result<QString> text = CombinedStockText(data, QStringLiteral("P"), 12);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, "1箱");
}

TEST_F(StockTables, MissingLocationTableIsRefusedAndNamed)
{
    // The location is entered in 货位 directly, so no table of its own exists for it.
    db.exec("insert into 货位(货位名称) values('北库')");
    Result<void> rebuilt = RebuildStockTotal(data, QStringLiteral("P"));
    ASSERT_FALSE(rebuilt.ok());
    EXPECT_EQ(rebuilt.error().message, "警告：下面的存放仓库--[北库]已经被删除!");
    Result<void> set = SetLocationStock(data, QStringLiteral("北库"), QStringLiteral("P"), 1, Money());
    ASSERT_FALSE(set.ok());
    EXPECT_EQ(set.error().kind, ErrorKind::NotFound);
}

// The trigger makes any update of 库存 abort; SetLocationStock succeeds inside the scope, the
// rebuild then fails, and leaving the scope without commit takes the location change back with it,
// so 东库 keeps 5 and 10.
TEST_F(StockTables, FailureAtTheTotalLeavesTheLocationAsItWas)
{
    db.exec("update 东库 set 数量=5,金额=10 where 编码='P'");
    db.exec("create temp trigger fail_total before update on 库存 begin select raise(abort,'injected'); end");
    {
        TransactionScope scope(data);
        ASSERT_TRUE(
            SetLocationStock(data, QStringLiteral("东库"), QStringLiteral("P"), 8, Money::fromCents(1600)).ok());
        EXPECT_FALSE(RebuildStockTotal(data, QStringLiteral("P")).ok());
    }
    db.exec("drop trigger fail_total");
    EXPECT_DOUBLE_EQ(cell("东库"), 5);
    EXPECT_DOUBLE_EQ(cell("东库", "金额"), 10);
    EXPECT_DOUBLE_EQ(cell("库存"), 0);
}

TEST_F(StockTables, PostingAddsAMissingLocationRowAtZero)
{
    TransactionScope scope(data);
    // A sign of -1 takes 18 out of 南库, which has no row: the row is added at zero and goes to -18,
    // its amount 3600 cents to -36, the total follows, and 库存3 records the move with the move's
    // own date rather than the clock's.
    const StockLineMove move{QStringLiteral("南库"), QStringLiteral("P"), 18, Money::fromCents(3600),
                             QStringLiteral("2026-04-01")};
    ASSERT_TRUE(PostStockLine(data, move, -1).ok());
    ASSERT_TRUE(scope.commit().ok());
    EXPECT_DOUBLE_EQ(cell("南库"), -18);
    EXPECT_DOUBLE_EQ(cell("南库", "金额"), -36);
    EXPECT_DOUBLE_EQ(cell("库存"), -18);
    EXPECT_EQ(combined("库存"), combined("南库"));
    EXPECT_EQ(db.count("库存3", "货位='南库' and 数量=-18 and 日期='2026-04-01'"), 1);
}

} // namespace

TEST_F(StockTables, MoneyStaysToTheCentAfterAThousandSmallPostings)
{
    // from a value of six figures, where single precision would already have lost the cents
    db.exec(QStringLiteral("update \"东库\" set 金额=200000 where 编码='P'"));
    db.exec(QStringLiteral("update 库存 set 金额=200000 where 编码='P'"));
    // secondTotal makes each posting also update 库存2, so it needs a row for P first.
    db.exec(QStringLiteral("insert into 库存2(编码,数量,金额) values('P',0,200000)"));
    TransactionScope tx(data);
    for (int i = 0; i < 1000; ++i) {
        // Odd i posts 1 cent and even i posts 10 cents, with one unit each, so 东库's quantity goes
        // from 0 to 1000.
        StockLineMove move{QStringLiteral("东库"), QStringLiteral("P"), 1, Money::fromCents(i % 2 ? 1 : 10),
                           QStringLiteral("2026-04-02")};
        move.secondTotal = true;
        ASSERT_TRUE(PostStockLine(data, move, +1).ok());
    }
    ASSERT_TRUE(tx.commit().ok());
    // 500 x 0.10 + 500 x 0.01, kept to the cent by every relative update, not 54.999999999999...
    EXPECT_EQ(cell("东库", "金额"), 200055.0);
    EXPECT_EQ(db.value(QStringLiteral("select 金额 from 库存 where 编码='P'")).toDouble(), 200055.0);
    EXPECT_EQ(db.value(QStringLiteral("select 金额 from 库存2 where 编码='P'")).toDouble(), 200055.0);
    EXPECT_EQ(cell("东库"), 1000);
}

TEST_F(StockTables, AnOlderServerSetsLocationTablesKeepCentsAfterOpening)
{
    SERVER_ONLY();
    // a location table as the program made them on a server before: its REAL single precision
    db.exec(QStringLiteral("insert into 货位(货位名称) values('旧库')"));
    db.exec(QStringLiteral("create table \"旧库\"(货位 TEXT NOT NULL DEFAULT '',编码 TEXT NOT NULL DEFAULT '',"
                           "数量 REAL NOT NULL DEFAULT 0,金额 REAL NOT NULL DEFAULT 0,日期 TEXT NOT NULL DEFAULT '',"
                           "标记 INTEGER NOT NULL DEFAULT 0,组合库存 TEXT NOT NULL DEFAULT '0')"));
    db.exec(QStringLiteral("insert into \"旧库\"(货位,编码,数量,金额) values('旧库','P',0.1,17075.73)"));
    // Marks the schema as version 4, so opening it again treats the database as older; the
    // reopened connection then reports 金额 as double precision.
    db.exec(QStringLiteral("delete from storeledger_schema"));
    db.exec(QStringLiteral("insert into storeledger_schema(version) values(4)"));
    Tdata reopened;
    ASSERT_TRUE(reopened.open(db.source()).ok());
    EXPECT_EQ(reopened
                  .scalar(QStringLiteral("select data_type from information_schema.columns where table_name='旧库' "
                                         "and column_name='金额'"))
                  ->toString(),
              QStringLiteral("double precision"));
    // 0.1 reads back exactly, which a single-precision column would not give.
    EXPECT_EQ(reopened.scalar(QStringLiteral("select 数量 from \"旧库\""))->toDouble(), 0.1);
    TransactionScope tx(reopened);
    // Taking 7 out at 4046 cents leaves 17075.73 - 40.46 = 17035.27, exact to the cent.
    ASSERT_TRUE(PostStockLine(reopened,
                              {QStringLiteral("旧库"), QStringLiteral("P"), 7, Money::fromCents(4046),
                               QStringLiteral("2026-04-02")},
                              -1)
                    .ok());
    ASSERT_TRUE(tx.commit().ok());
    EXPECT_EQ(reopened.scalar(QStringLiteral("select 金额 from \"旧库\""))->toDouble(), 17035.27);
}
