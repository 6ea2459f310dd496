#include "inventory/logic/StockPosting.h"
#include "tests/till/TillSaleFixture.h"

#include "foundation/logic/database/TransactionScope.h"

#include <gtest/gtest.h>

namespace {

struct StockRow {
    double quantity;
    double amount;
    QString combined;
};

struct PostingCase {
    const char *name;
    QString location;
    QString code;
    double change; // smallest units into stock
    bool locationTableMoves;
    StockRow location_; // 门店 afterwards (when it moves)
    StockRow total;     // 库存 afterwards
    bool secondRow;     // 库存2 has a row for the product
};

// P1: 进价 2.5, 24 个 in a 箱, 6 in a 盒; 100 个 and 250 in 门店, 库存 and 库存2 before each case.
const PostingCase kCases[] = {
    {"a 箱 leaves 24 个 and 60 of value",
     QStringLiteral("门店"),
     QStringLiteral("P1"),
     -24,
     true,
     {76, 190, QStringLiteral("3箱4个")},
     {76, 190, QStringLiteral("3箱4个")},
     true},
    {"a 盒 leaves 6 个",
     QStringLiteral("门店"),
     QStringLiteral("P1"),
     -6,
     true,
     {94, 235, QStringLiteral("3箱3盒4个")},
     {94, 235, QStringLiteral("3箱3盒4个")},
     true},
    {"one 个",
     QStringLiteral("门店"),
     QStringLiteral("P1"),
     -1,
     true,
     {99, 247.5, QStringLiteral("4箱3个")},
     {99, 247.5, QStringLiteral("4箱3个")},
     true},
    {"a return line puts goods back",
     QStringLiteral("门店"),
     QStringLiteral("P1"),
     1,
     true,
     {101, 252.5, QStringLiteral("4箱5个")},
     {101, 252.5, QStringLiteral("4箱5个")},
     true},
    {"a location without a table posts the totals only",
     QStringLiteral("旧仓"),
     QStringLiteral("P1"),
     -6,
     false,
     {100, 250, QStringLiteral("0")},
     {94, 235, QStringLiteral("3箱3盒4个")},
     true},
    {"a product without a 库存2 row leaves 库存2 alone",
     QStringLiteral("门店"),
     QStringLiteral("P2"),
     -3,
     true,
     {7, 28, QStringLiteral("7.000000个")},
     {7, 28, QStringLiteral("7.000000个")},
     false},
};

StockRow rowOf(TillSaleFixture &f, const QString &table, const QString &code)
{
    QSqlQuery q(f.db.data().database());
    q.prepare(QStringLiteral("select 数量,金额,组合库存 from \"%1\" where 编码=?").arg(table));
    q.addBindValue(code);
    EXPECT_TRUE(q.exec());
    if (!q.next()) return {0, 0, QStringLiteral("<none>")};
    return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toString()};
}

void expectRow(const StockRow &actual, const StockRow &expected)
{
    EXPECT_DOUBLE_EQ(actual.quantity, expected.quantity);
    EXPECT_DOUBLE_EQ(actual.amount, expected.amount);
    EXPECT_EQ(actual.combined, expected.combined);
}

} // namespace

TEST(TillStockPosting, MovesTheLocationTheTotalsAndWritesOneMoveRow)
{
    for (const PostingCase &c : kCases) {
        SCOPED_TRACE(c.name);
        TillSaleFixture f;
        Result<inventory::StockPosted> posted =
            inventory::PostStockLine(f.db.data(), {c.location, c.code, c.change, QStringLiteral("2026-03-14")},
                                     inventory::StockTotals::MainAndSecond);
        ASSERT_TRUE(posted.ok()) << posted.error().detail.toStdString();
        EXPECT_TRUE(posted->posted);
        EXPECT_EQ(posted->locationMissing, !c.locationTableMoves);

        const StockRow unmoved = c.code == QLatin1String("P1") ? StockRow{100, 250, QStringLiteral("0")}
                                                               : StockRow{10, 40, QStringLiteral("0")};
        expectRow(rowOf(f, QStringLiteral("门店"), c.code), c.locationTableMoves ? c.location_ : unmoved);
        expectRow(rowOf(f, QStringLiteral("库存"), c.code), c.total);
        expectRow(rowOf(f, QStringLiteral("库存2"), c.code),
                  c.secondRow ? c.total : StockRow{0, 0, QStringLiteral("<none>")});
        EXPECT_EQ(f.db.count(QStringLiteral("库存3")), 1);
        EXPECT_EQ(f.text(QStringLiteral("select 货位||'/'||编码||'/'||日期||'/'||标记 from 库存3")),
                  c.location + QLatin1Char('/') + c.code + QStringLiteral("/2026-03-14/0"));
        EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from 库存3")), c.change);
        EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 金额 from 库存3")),
                         c.change * (c.code == QLatin1String("P1") ? 2.5 : 4));
    }
}

TEST(TillStockPosting, BackOfficeTotalsLeave库存2AndUnknownProductsPostNothing)
{
    TillSaleFixture f;
    ASSERT_TRUE(inventory::PostStockLine(f.db.data(), {QStringLiteral("门店"), QStringLiteral("P1"), -1, {}},
                                         inventory::StockTotals::Main)
                    .ok());
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from 库存2 where 编码='P1'")), 100);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from 库存 where 编码='P1'")), 99);

    const QString before = f.snapshot();
    for (const QString &location : {QStringLiteral("门店"), QString(), QStringLiteral("0")}) {
        SCOPED_TRACE(location.toStdString());
        const QString code = location == QStringLiteral("门店") ? QStringLiteral("GONE") : QStringLiteral("P1");
        Result<inventory::StockPosted> posted =
            inventory::PostStockLine(f.db.data(), {location, code, -1, {}}, inventory::StockTotals::MainAndSecond);
        ASSERT_TRUE(posted.ok());
        EXPECT_FALSE(posted->posted);
    }
    EXPECT_EQ(f.snapshot(), before);
}

TEST(TillStockPosting, AFailingUpdateFailsThePosting)
{
    TillSaleFixture f;
    f.db.exec(QStringLiteral(
        "create temp trigger fail_stock before update on 库存2 begin select raise(abort,'injected'); end"));
    Result<inventory::StockPosted> posted = inventory::PostStockLine(
        f.db.data(), {QStringLiteral("门店"), QStringLiteral("P1"), -1, {}}, inventory::StockTotals::MainAndSecond);
    EXPECT_FALSE(posted.ok());
}
