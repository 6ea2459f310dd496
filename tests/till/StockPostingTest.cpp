/*
 * Checks what paying a till sale does to stock: the table of the line's location, the totals in
 * 库存, 库存2 only when the product already has a row there, and one movement row in 库存3 valued at the
 * product's 进价. Each case in kCases saves one sale on a fresh fixture, pays it through
 * PayTillSale, then reads every table back with rowOf and compares with expectRow. Two further
 * tests cover lines whose location is empty or "0", which post nothing, and PostStockLine called
 * directly, which moves 库存 but not 库存2.
 */
#include "inventory/logic/StockPosting.h"
#include "tests/till/TillSaleFixture.h"
#include "till/logic/TillPayment.h"

#include <gtest/gtest.h>

namespace {

// One stock row as read back: quantity, value and the text of 组合库存.
struct StockRow {
    double quantity;
    double amount;
    QString combined;
};

// One posting case: the line saved on the sale, whether its location's table moves, and the rows
// expected afterwards.
struct PostingCase {
    const char *name;
    SavedLine line;
    // When false, the location table keeps its starting row and only 库存, 库存2 and 库存3 move.
    bool locationTableMoves;
    StockRow location; // 门店 afterwards (when it moves)
    StockRow total;    // 库存 afterwards
    bool secondRow;    // 库存2 has a row for the product
};

// P1: 进价 2.5, 24 个 in a 箱, 6 in a 盒; 100 个 and 250 in 门店, 库存 and 库存2 before each case.
// P2: 进价 4, 10 个 and 40, no 库存2 row. The sale's lines hold their quantity in 个.
const PostingCase kCases[] = {
    {"a 箱 leaves 24 个 and 60 of value",
     {QStringLiteral("P1"), QStringLiteral("箱"), 1, 24, 30},
     true,
     {76, 190, QStringLiteral("3箱4个")},
     {76, 190, QStringLiteral("3箱4个")},
     true},
    {"a 盒 leaves 6 个",
     {QStringLiteral("P1"), QStringLiteral("盒"), 1, 6, 9},
     true,
     {94, 235, QStringLiteral("3箱3盒4个")},
     {94, 235, QStringLiteral("3箱3盒4个")},
     true},
    {"one 个",
     {QStringLiteral("P1"), QStringLiteral("个"), 1, 1, 2},
     true,
     {99, 247.5, QStringLiteral("4箱3个")},
     {99, 247.5, QStringLiteral("4箱3个")},
     true},
    {"a return line puts goods back",
     {QStringLiteral("P1"), QStringLiteral("个"), -1, -1, -2},
     true,
     {101, 252.5, QStringLiteral("4箱5个")},
     {101, 252.5, QStringLiteral("4箱5个")},
     true},
    {"a location without a table posts the totals only",
     {QStringLiteral("P1"), QStringLiteral("盒"), 1, 6, 9, QStringLiteral("旧仓")},
     false,
     {100, 250, QStringLiteral("0")},
     {94, 235, QStringLiteral("3箱3盒4个")},
     true},
    {"a product without a 库存2 row leaves 库存2 alone",
     {QStringLiteral("P2"), QStringLiteral("个"), 3, 3, 15},
     true,
     {7, 28, QStringLiteral("7.000000个")},
     {7, 28, QStringLiteral("7.000000个")},
     false},
};

// The table name is put into the statement text because a name cannot be bound, while the product
// code is bound.
StockRow rowOf(TillSaleFixture &f, const QString &table, const QString &code)
{
    QSqlQuery q(f.db.data().database());
    q.prepare(QStringLiteral("select 数量,金额,组合库存 from \"%1\" where 编码=?").arg(table));
    q.addBindValue(code);
    EXPECT_TRUE(q.exec());
    if (!q.next()) return {0, 0, QStringLiteral("<none>")};
    return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toString()};
}

// The combined text is compared as std::string so that a mismatch prints as readable text.
void expectRow(const StockRow &actual, const StockRow &expected)
{
    EXPECT_DOUBLE_EQ(actual.quantity, expected.quantity);
    EXPECT_DOUBLE_EQ(actual.amount, expected.amount);
    EXPECT_EQ(actual.combined.toStdString(), expected.combined.toStdString());
}

// Every case reuses this number, which works because each case builds its own fixture.
const QString kSale = QStringLiteral("POS20260314102900");

} // namespace

TEST(TillStockPosting, PaidLinesMoveTheLocationTheTotalsAndWriteOneMoveRow)
{
    for (const PostingCase &c : kCases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case restores the starting stock, so no case sees another's movements.
        TillSaleFixture f;
        // a positive total, so the sale can be paid whatever the line under test
        f.saveSale(kSale, {c.line, {QStringLiteral("P2"), QStringLiteral("个"), 0, 0, 5}});
        // 100 in cash covers the largest total of any case: 30 for the 箱 plus 5.
        Result<till::TillPaid> paid = till::PayTillSale(
            f.db.data(), f.cashier, {kSale, QStringLiteral("现金"), QStringLiteral("100"), false, {}});
        ASSERT_TRUE(paid.ok()) << paid.error().message.toStdString();

        const bool p1 = c.line.code == QLatin1String("P1");
        // Starting rows when the location table does not move: P1 at 100 and 250, P2 at 10 and 40,
        // both with combined text "0".
        const StockRow unmoved = p1 ? StockRow{100, 250, QStringLiteral("0")} : StockRow{10, 40, QStringLiteral("0")};
        expectRow(rowOf(f, QStringLiteral("门店"), c.line.code), c.locationTableMoves ? c.location : unmoved);
        // Worked case: a 箱 of P1 is 24 个 at 进价 2.5, so 库存 goes from 100 and 250 to 76 and 190, and
        // 76 = 3 × 24 + 4 reads as 3箱4个.
        expectRow(rowOf(f, QStringLiteral("库存"), c.line.code), c.total);
        expectRow(rowOf(f, QStringLiteral("库存2"), c.line.code),
                  c.secondRow ? c.total : StockRow{0, 0, QStringLiteral("<none>")});
        // The extra P2 line has quantity 0, so filtering on 数量<>0 leaves the row of the line under
        // test; in the 旧仓 case this row still names 旧仓 although no location table moved.
        EXPECT_EQ(f.text(QStringLiteral("select 货位||'/'||编码||'/'||日期||'/'||标记 from 库存3 where 数量<>0")),
                  c.line.location + QLatin1Char('/') + c.line.code + QStringLiteral("/2026-03-14/0"));
        // The movement carries the negative of the line quantity, so the return line of −1 puts
        // back +1; its value is that quantity at 进价 rather than the sale amount, e.g. 24 个 × 2.5
        // gives −60 where the line was sold for 30.
        EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from 库存3 where 数量<>0")), -c.line.quantity);
        EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 金额 from 库存3 where 数量<>0")),
                         -c.line.quantity * (p1 ? 2.5 : 4));
    }
}

// One line with an empty location and one with "0": the sale is paid, yet 库存 stays at 100 and 库存3
// gets no row.
TEST(TillStockPosting, LinesWithoutALocationPostNoStock)
{
    TillSaleFixture f;
    f.saveSale(kSale, {{QStringLiteral("P1"), QStringLiteral("个"), 1, 1, 2, QString()},
                       {QStringLiteral("P1"), QStringLiteral("个"), 1, 1, 2, QStringLiteral("0")}});
    ASSERT_TRUE(
        till::PayTillSale(f.db.data(), f.cashier, {kSale, QStringLiteral("现金"), QStringLiteral("4"), false, {}})
            .ok());
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from 库存 where 编码='P1'")), 100);
    EXPECT_EQ(f.db.count(QStringLiteral("库存3")), 0);
}

// Called directly, PostStockLine moves 库存 from 100 to 99 while 库存2 stays at 100.
TEST(TillStockPosting, BackOfficeMovesLeave库存2Alone)
{
    TillSaleFixture f;
    ASSERT_TRUE(
        PostStockLine(f.db.data(), {QStringLiteral("门店"), QStringLiteral("P1"), 1, Money::fromCents(250), {}}, -1)
            .ok());
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from 库存2 where 编码='P1'")), 100);
    EXPECT_DOUBLE_EQ(f.number(QStringLiteral("select 数量 from 库存 where 编码='P1'")), 99);
    // and still refuse a location without a table
    EXPECT_FALSE(PostStockLine(f.db.data(), {QStringLiteral("旧仓"), QStringLiteral("P1"), 1, Money(), {}}, -1).ok());
}
