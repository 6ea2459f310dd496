/*
 * Tests the stock logic on a fixture database: the low-stock alert and its stored table, the
 * expiry list, stock queries for all locations or for one, quantity adjustment, the adjustment
 * list and finder, and borrower records. SetUp creates four products, each with a zero 库存 row,
 * sets their quantities in two location tables and then calls RebuildStockTotals, so the totals
 * come from the location rows. The codes() helper runs the statement built by stockQueryStatement
 * and turns each row into a code, or into code@location when the result has a 货位 column. Results
 * are then read back through db.count and db.value.
 */
#include "inventory/logic/Borrowers.h"
#include "inventory/logic/StockAdjustment.h"
#include "inventory/logic/StockAlerts.h"
#include "inventory/logic/StockQueries.h"
#include "inventory/logic/StockTables.h"

#include "foundation/logic/operators/OperatorContext.h"

#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

// Two locations; 苹果 37 in all (30 + 7) against a lower limit of 20; 香蕉 none (limit 2 packages of 10);
// 橘子 9.5 against one package of 10; 梨 -3 in 东库. Categories 01 (苹果), its child 0101 (香蕉), 02.
class StockLists : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Operator 001 holds the three rights the logic checks and is used as `by`. Operator 002
        // holds none and is used to show a refused adjustment.
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"),
                       {QStringLiteral("库存调整"), QStringLiteral("库存报警查询"), QStringLiteral("增加借货人信息")});
        db.addOperator(QStringLiteral("002"), QStringLiteral("李开票"));
        // The arguments are pack size, lower limit, category and price. For example, 香蕉's limit of
        // 2 packs of 10 gives "2件" and a shortfall of "20个".
        product("A", "苹果", 1, 20, "01", 2);
        product("B", "香蕉", 10, 2, "0101", 1);
        product("C", "橘子", 10, 1, "02", 1);
        product("D", "梨", 1, 0, "02", 1);
        db.addLocation(QStringLiteral("东库"));
        db.addLocation(QStringLiteral("西库"));
        set("东库", "A", 30, 60);
        set("西库", "A", 7, 14);
        set("东库", "C", 9.5, 9.5);
        set("东库", "D", -3, -3);
        ASSERT_TRUE(RebuildStockTotals(db.data(), {"A", "B", "C", "D"}).ok());
    }
    void product(const char *code, const char *name, double pack, double lower, const char *category, double price)
    {
        // The 条码 column gets sj plus the code, which the finder test searches as a 速记码; 备注 gets
        // 6900000 plus the code. Every product also gets a zero 库存 row.
        db.exec(
            "insert into 商品(编码,品名,单位,小包装,下限,上限,类别,进价,柜组,换算数,淘汰否,条码,备注) "
            "values(?,?,'个',?,?,0,?,?,'1个','个','否',?,?)",
            {code, name, pack, lower, category, price, QStringLiteral("sj") + code, QStringLiteral("6900000") + code});
        db.exec("insert into 库存(编码,数量,金额) values(?,0,0)", {code});
    }
    void set(const char *location, const char *code, double quantity, double amount)
    {
        // Each location has a table named after it, so the name is quoted into the SQL text while
        // the values are bound.
        db.exec(QStringLiteral("update \"%1\" set 数量=?,金额=? where 编码=?").arg(QString::fromUtf8(location)),
                {quantity, amount, code});
    }
    QStringList codes(const inventory::StockQuery &query)
    {
        // If the statement cannot be built, the failure is recorded and an empty list is returned.
        // Queries over all locations therefore yield plain codes, and a query for one location
        // yields entries like A@西库.
        Result<SqlStatement> s = inventory::stockQueryStatement(db.data(), query);
        EXPECT_TRUE(s.ok()) << (s ? QString() : s.error().message).toStdString();
        if (!s) return {};
        QStringList found;
        Result<QSqlQuery> q = db.data().run(s->sql, s->values);
        EXPECT_TRUE(q.ok());
        for (QSqlQuery rows = std::move(q).value(); rows.next();) {
            const int at = rows.record().indexOf(QStringLiteral("货位"));
            found << rows.value(0).toString() + (at >= 0 ? QStringLiteral("@") + rows.value(at).toString() : QString());
        }
        return found;
    }

    FixedClock clock{QDateTime(QDate(2024, 3, 10), QTime(9, 0, 0))};
    TestDatabase db;
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
};

TEST_F(StockLists, AlertComparesWholeStockWithTheLowerLimit)
{
    // An empty location means all locations. 香蕉 has 0 against 20, 橘子 has 9.5 against 10 (0.5
    // short) and 梨 has -3 against 0; 苹果, with 37 against 20, is left out.
    Result<QList<inventory::StockAlertRow>> all = inventory::RebuildStockAlert(db.data(), {}, by);
    ASSERT_TRUE(all.ok()) << all.error().message.toStdString();
    QStringList listed;
    for (const auto &r : *all)
        listed << r.code;
    // 苹果 (37 against 20) is not listed
    EXPECT_EQ(listed, (QStringList{"B", "C", "D"}));
    const inventory::StockAlertRow &banana = all->at(0);
    EXPECT_EQ(banana.stock, "零");
    EXPECT_EQ(banana.lowerLimit, "2件");
    EXPECT_EQ(banana.excess, "0个");
    EXPECT_EQ(banana.shortfall, "20个");
    EXPECT_EQ(all->at(1).shortfall, "0.5个"); // half short is still short
    EXPECT_EQ(all->at(2).stock, "-3个");
    EXPECT_EQ(db.count("库存报警表"), 3);
    EXPECT_EQ(db.count("库存报警表", "编码='C' and 当前库存='9.5个' and 低于库存下限='0.5个'"), 1);
    EXPECT_EQ(db.count("日志", "操作内容='库存报警查询' and 性质='一般'"), 1);

    // For 西库 alone: 苹果 has 7 against 20, so 13 short; 香蕉 has 0 against 20 and 橘子 0 against 10. 梨
    // has 0 against a limit of 0 and is not listed, so only stock strictly below the limit counts.
    // The table now holds these three rows instead of the earlier ones.
    Result<QList<inventory::StockAlertRow>> west = inventory::RebuildStockAlert(db.data(), "西库", by);
    ASSERT_TRUE(west.ok());
    listed.clear();
    for (const auto &r : *west)
        listed << r.code + ":" + r.shortfall;
    EXPECT_EQ(listed, (QStringList{"A:13个", "B:20个", "C:10个"})); // 梨 has 0 there against 0
    EXPECT_EQ(db.count("库存报警表"), 3);

    // 北库 exists only as a 货位 row and has no stock table of its own, so the rebuild fails.
    db.exec("insert into 货位(货位名称) values('北库')");
    Result<QList<inventory::StockAlertRow>> lost = inventory::RebuildStockAlert(db.data(), "北库", by);
    ASSERT_FALSE(lost.ok());
    EXPECT_EQ(db.count("库存报警表"), 3); // the last result stays
}

// More rows than one insert statement carries: the table holds exactly the rows returned.
TEST_F(StockLists, AlertTableHoldsEveryReturnedRowPastOneStatement)
{
    // Adds 247 products, M000 to M246, with limits of 1, 2 or 3 (from i % 3) and no stock, so each
    // of them falls short in 东库. 苹果, with 30 there against 20, is not listed, which leaves 247 + 3
    // = 250.
    for (int i = 0; i < 247; ++i) {
        const QByteArray code = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
        product(code.constData(), "面粉", 5, 1 + i % 3, "02", 1);
    }
    Result<QList<inventory::StockAlertRow>> all = inventory::RebuildStockAlert(db.data(), "东库", by);
    ASSERT_TRUE(all.ok()) << all.error().message.toStdString();
    ASSERT_EQ(all->size(), 250); // 247 new, 香蕉, 橘子 and 梨
    QStringList returned, stored;
    for (const auto &r : *all)
        returned << QStringList{r.code, r.name, r.unit, r.stock, r.upperLimit, r.lowerLimit, r.excess, r.shortfall}
                        .join(QLatin1Char('|'));
    // The first eight stored columns are joined the same way as the eight returned fields. Both
    // lists are sorted, so the row order does not matter.
    Result<QSqlQuery> q = db.data().run(inventory::stockAlertStatement().sql);
    ASSERT_TRUE(q.ok());
    for (QSqlQuery rows = std::move(q).value(); rows.next();) {
        QStringList values;
        for (int c = 0; c < 8; ++c)
            values << rows.value(c).toString();
        stored << values.join(QLatin1Char('|'));
    }
    returned.sort();
    stored.sort();
    EXPECT_EQ(stored, returned);
}

TEST_F(StockLists, ExpiryListsProductsPastTheirLastGoodDay)
{
    // Against the fixed clock, E's 8 days have run out and F's 9 have not. G's zero date with 0
    // days, H's empty date and I's 30th of February all stay off the list.
    product("E", "酸奶", 1, 0, "02", 1);
    product("F", "牛奶", 1, 0, "02", 1);
    product("G", "面包", 1, 0, "02", 1);
    product("H", "饼干", 1, 0, "02", 1);
    product("I", "蛋糕", 1, 0, "02", 1);
    db.exec("update 商品 set 生产日期='2024-03-01',保质期='8' where 编码='E'");
    db.exec("update 商品 set 生产日期='2024-03-01',保质期='9' where 编码='F'");
    db.exec("update 商品 set 生产日期='1899-12-30',保质期='0' where 编码='G'");
    db.exec("update 商品 set 生产日期='',保质期='1' where 编码='H'");
    db.exec("update 商品 set 生产日期='2024-02-30',保质期='1' where 编码='I'");
    Result<QList<inventory::ExpiredProduct>> expired = inventory::ExpiredProducts(db.data(), today());
    ASSERT_TRUE(expired.ok());
    ASSERT_EQ(expired->size(), 1);
    EXPECT_EQ(expired->first().code, "E");
}

TEST_F(StockLists, StockQueriesFilterAllLocationsOrOne)
{
    using F = inventory::StockQuery::Filter;
    const struct {
        F filter;
        const char *text;
        QStringList all, west;
    } cases[] = {
        {F::Negative, "", {"D"}, {}},
        {F::Zero, "", {"B"}, {"B@西库", "C@西库", "D@西库"}},
        {F::Positive, "", {"A", "C"}, {"A@西库"}},
        {F::All, "", {"A", "B", "C", "D"}, {"A@西库", "B@西库", "C@西库", "D@西库"}},
        {F::Category, "01", {"A"}, {"A@西库"}}, // exact: not its child 0101
        {F::EveryCategory, "", {"A", "B", "C", "D"}, {"A@西库", "B@西库", "C@西库", "D@西库"}},
        {F::Text, "苹", {"A"}, {"A@西库"}},
    };
    // Each filter runs over all locations (c.all) and over 西库 (c.west). Over all locations, Zero
    // finds only B, because 橘子 totals 9.5 and 梨 -3. In 西库, 香蕉, 橘子 and 梨 all have 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(int(c.filter));
        EXPECT_EQ(codes({{}, c.filter, "品名", c.text}), c.all);
        EXPECT_EQ(codes({"西库", c.filter, "品名", c.text}), c.west);
    }
    // A field name that carries a semicolon, and a location not in 货位, are both refused when the
    // statement is built.
    EXPECT_FALSE(inventory::stockQueryStatement(db.data(), {{}, F::Text, "数量;", ""}).ok());
    EXPECT_FALSE(inventory::stockQueryStatement(db.data(), {"北库", F::All, {}, {}}).ok());
}

TEST_F(StockLists, AdjustmentSetsTheLocationAndRebuildsTheTotal)
{
    // At a price of 12, adjusting 东库 from 5 to 8 gives 8 × 12 = 96. The total becomes 8 + 7 = 15
    // with 96 + 14 = 110, and nothing is written to 库存3.
    db.exec("update 商品 set 进价=12 where 编码='A'");
    set("东库", "A", 5, 50);
    ASSERT_TRUE(inventory::ApplyStockAdjustment(db.data(), by, "东库", "A", 8).ok());
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 东库 where 编码='A'").toDouble(), 8);
    EXPECT_DOUBLE_EQ(db.value("select 金额 from 东库 where 编码='A'").toDouble(), 96);
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 库存 where 编码='A'").toDouble(), 15);
    EXPECT_DOUBLE_EQ(db.value("select 金额 from 库存 where 编码='A'").toDouble(), 110);
    EXPECT_EQ(db.value("select 组合库存 from 库存 where 编码='A'").toString(),
              *CombinedStockText(db.data(), "A", 15)); // follows the new quantity
    EXPECT_EQ(db.count("库存3"), 0);

    const OperatorContext clerk{QStringLiteral("002"), QStringLiteral("李开票")};
    // Operator 002 lacks the adjustment right, so the call fails and 东库 keeps 8.
    EXPECT_FALSE(inventory::ApplyStockAdjustment(db.data(), clerk, "东库", "A", 1).ok());
    EXPECT_DOUBLE_EQ(db.value("select 数量 from 东库 where 编码='A'").toDouble(), 8);

    // A lone dot, a negative number, two dots, letters and an empty string are all rejected;
    // surrounding spaces are trimmed.
    for (const char *bad : {".", "-1", "1.2.3", "a", ""})
        EXPECT_FALSE(inventory::ParseAdjustedQuantity(bad).ok()) << bad;
    EXPECT_DOUBLE_EQ(*inventory::ParseAdjustedQuantity(" 2.5 "), 2.5);
}

TEST_F(StockLists, AdjustmentListAndFinder)
{
    using K = inventory::AdjustmentListFilter::Kind;
    // Lists the codes the adjustment list returns for 东库 under the given filter.
    const auto listed = [this](const inventory::AdjustmentListFilter &f) {
        Result<SqlStatement> s = inventory::adjustmentListStatement(db.data(), "东库", f);
        QStringList found;
        for (QSqlQuery q = std::move(db.data().run(s->sql, s->values)).value(); q.next();)
            found << q.value(QStringLiteral("编码")).toString();
        return found;
    };
    EXPECT_EQ(listed({K::Positive, {}, true}), (QStringList{"A", "C"}));
    EXPECT_EQ(listed({K::Zero, {}, true}), (QStringList{"B"}));
    EXPECT_EQ(listed({K::Negative, {}, true}), (QStringList{"D"}));
    EXPECT_EQ(listed({K::Product, "橘", true}), (QStringList{"C"}));
    EXPECT_EQ(listed({K::Product, "橘", false}), QStringList());

    // 梨 is renamed so that "123" matches part of its name. The seven-digit product carries an
    // eleven-digit bar code in 备注.
    db.exec("update 商品 set 品名='123号梨' where 编码='D'");
    db.exec("insert into 商品(编码,品名,条码,备注,淘汰否) values('1234567','七位码','qw','69012345678','否')");
    const auto found = [this](const char *text) {
        const SqlStatement s = inventory::adjustmentFinderStatement(text);
        QStringList codes;
        for (QSqlQuery q = std::move(db.data().run(s.sql, s.values)).value(); q.next();)
            codes << q.value(0).toString();
        return codes;
    };
    EXPECT_EQ(found("123"), (QStringList{"D"}));               // up to 6 digits: part of a name
    EXPECT_EQ(found("1234567"), (QStringList{"1234567"}));     // 7 digits: a code
    EXPECT_EQ(found("69012345678"), (QStringList{"1234567"})); // 8 or more: a bar code
    EXPECT_EQ(found("sjA"), (QStringList{"A"}));               // a letter: part of a 速记码
    EXPECT_EQ(found("七位"), (QStringList{"1234567"}));        // anything else: name, code or 速记码

    // Opening an adjustment writes a log line that names the product and is marked 重要.
    ASSERT_TRUE(inventory::LogAdjustmentOpened(db.data(), by, "苹果").ok());
    EXPECT_EQ(db.count("日志", "操作内容='执行库存调整操作!,调整的商品是: 苹果' and 性质='重要'"), 1);
}

TEST_F(StockLists, BorrowersAreKeptByCode)
{
    using inventory::Borrower;
    // The code and name are trimmed before saving, and the log uses the trimmed name. The call
    // returns true for a new code and false when it updates an existing one.
    Result<bool> added = inventory::SaveBorrower(db.data(), by, {" J1 ", " 王五 ", "123", "北街"});
    ASSERT_TRUE(added.ok());
    EXPECT_TRUE(*added);
    ASSERT_TRUE(inventory::SaveBorrower(db.data(), by, {"J2", "赵六", "", ""}).ok());
    Result<bool> changed = inventory::SaveBorrower(db.data(), by, {"J1", "王五一", "456", "南街"});
    ASSERT_TRUE(changed.ok());
    EXPECT_FALSE(*changed);
    EXPECT_EQ(db.count("借货人表", "编码='J1' and 联系人='王五一' and 电话='456' and 住址='南街'"), 1);
    EXPECT_EQ(db.count("借货人表", "编码='J2' and 联系人='赵六'"), 1); // every other row unchanged
    EXPECT_EQ(db.count("日志", "操作内容='新增加借货人资料,借货人名:王五' and 性质='一般'"), 1);
    EXPECT_EQ(db.count("日志", "操作内容='修改借货人资料,借货人名:王五一'"), 1);

    // An empty code or a blank name is refused with the same message, and nothing is added.
    for (const Borrower &b : {Borrower{"", "无码", "", ""}, Borrower{"J3", " ", "", ""}}) {
        Result<bool> refused = inventory::SaveBorrower(db.data(), by, b);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message, "对不起,请您先正确输入<编码>和<借货人>资料才能保存!");
    }
    EXPECT_EQ(db.count("借货人表"), 2);

    // Deleting needs both the code and the current name to match.
    EXPECT_FALSE(inventory::DeleteBorrower(db.data(), by, "J1", "王五").ok()); // the name no longer matches
    ASSERT_TRUE(inventory::DeleteBorrower(db.data(), by, "J1", "王五一").ok());
    EXPECT_EQ(db.count("借货人表"), 1);
    EXPECT_EQ(db.count("日志", "操作内容='删除借货人资料,借货人名:王五一' and 性质='重要'"), 1);
}

} // namespace
