#include "masterdata/logic/PartyRecords.h"
#include "masterdata/logic/PartyTables.h"
#include "masterdata/logic/ProductRemoval.h"
#include "masterdata/logic/ProductStore.h"

#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/stock/WarehouseStock.h"

#include <gtest/gtest.h>

using namespace masterdata;

namespace {

QStringList location(const QString &code, const QString &name, const QString &keeper = {})
{
    return {code, name, QStringLiteral("仓库"), keeper, QString()};
}

bool tableExists(TestDatabase &db, const QString &name)
{
    return db.hasTable(name);
}

struct Stock {
    TestDatabase db;
    FixedClock clock{QDateTime(QDate(2025, 3, 8), QTime(9, 0))};
    OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
    Stock()
    {
        db.addOperator(by.number, by.name, {QStringLiteral("仓库货位增加")});
        db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"));
        db.addProduct(QStringLiteral("P2"), QStringLiteral("雪碧"));
        db.addProduct(QStringLiteral("P3"), QStringLiteral("薯片"));
        db.exec(QStringLiteral("update 库存 set 数量=12, 金额=30"));
    }
    Result<void> create(const QString &code, const QString &name, const QString &keeper = {})
    {
        return insertPartyRecord(db.data(), by, locationTable(), location(code, name, keeper));
    }
};

} // namespace

TEST(LocationStockTable, CreatingALocationFillsItsTableWithEveryProductAtZero)
{
    Stock s;
    ASSERT_TRUE(s.create(QStringLiteral("01"), QStringLiteral("二号仓库")).ok());
    EXPECT_EQ(s.db.count(QStringLiteral("货位"), QStringLiteral("货位名称='二号仓库'")), 1);
    EXPECT_EQ(s.db.count(QStringLiteral("二号仓库")), 3);
    EXPECT_EQ(
        s.db.count(QStringLiteral("二号仓库"),
                   QStringLiteral("货位='二号仓库' and 数量=0 and 金额=0 and 日期='2025-03-08' and 组合库存='0'")),
        3);
    EXPECT_EQ(s.db.count(QStringLiteral("日志")), 0); // locations write no log rows

    // Clicked, only the keeper changed: the row is updated and the table left alone.
    s.db.exec(QStringLiteral("update 二号仓库 set 数量=5 where 编码='P1'"));
    const QStringList changed = location(QStringLiteral("01"), QStringLiteral("二号仓库"), QStringLiteral("老王"));
    ASSERT_EQ(*plannedPartySave(s.db.data(), locationTable(), changed), PartySave::Update);
    ASSERT_TRUE(updatePartyRecord(s.db.data(), s.by, locationTable(), changed).ok());
    EXPECT_EQ(s.db.value(QStringLiteral("select 管理人员 from 货位")).toString(), QStringLiteral("老王"));
    EXPECT_EQ(s.db.value(QStringLiteral("select 数量 from 二号仓库 where 编码='P1'")).toDouble(), 5.0);

    // A new name under the same code is a further location with a table of its own.
    ASSERT_EQ(
        *plannedPartySave(s.db.data(), locationTable(), location(QStringLiteral("01"), QStringLiteral("三号仓库"))),
        PartySave::Insert);
    ASSERT_TRUE(s.create(QStringLiteral("01"), QStringLiteral("三号仓库")).ok());
    EXPECT_TRUE(tableExists(s.db, QStringLiteral("二号仓库")));
    EXPECT_EQ(s.db.count(QStringLiteral("三号仓库")), 3);

    // Deleting drops the table once it holds no stock.
    s.db.exec(QStringLiteral("update 二号仓库 set 数量=0"));
    ASSERT_TRUE(
        deletePartyRecord(s.db.data(), s.by, locationTable(), QStringLiteral("01"), QStringLiteral("二号仓库")).ok());
    EXPECT_FALSE(tableExists(s.db, QStringLiteral("二号仓库")));
    EXPECT_EQ(s.db.count(QStringLiteral("货位")), 1);
}

TEST(LocationStockTable, RefusedNamesLeaveNoRowAndNoTable)
{
    const char *names[] = {
        "库存",       "商品",
        "二号\"仓库", "sqlite_master",
        "二号仓库",   "一二三四五六七八九十甲乙丙丁戊己庚辛壬"}; // the last too long for a server's names
    for (const char *name : names) {
        SCOPED_TRACE(name);
        Stock s;
        s.db.addLocation(QStringLiteral("二号仓库"));
        const int tables = s.db.tableCount();
        Result<void> refused = s.create(QStringLiteral("09"), QString::fromUtf8(name));
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message,
                  QStringLiteral("保存失败！系统不允许你用此货位名称,请用其它的货位名称试试。"));
        EXPECT_EQ(s.db.count(QStringLiteral("货位")), 1);
        EXPECT_EQ(s.db.tableCount(), tables);
    }
}

TEST(LocationStockTable, FailureMidwayLeavesNeither)
{
    Stock s;
    // The row is written last: a failing row insert takes the created and filled table back.
    s.db.exec(
        QStringLiteral("create temp trigger fail_row before insert on 货位 begin select raise(abort,'injected'); end"));
    ASSERT_FALSE(s.create(QStringLiteral("01"), QStringLiteral("二号仓库")).ok());
    EXPECT_FALSE(tableExists(s.db, QStringLiteral("二号仓库")));
    EXPECT_EQ(s.db.count(QStringLiteral("货位")), 0);
    s.db.exec(QStringLiteral("drop trigger fail_row"));

    // A retry under the same name works, as nothing was left behind.
    ASSERT_TRUE(s.create(QStringLiteral("01"), QStringLiteral("二号仓库")).ok());
    s.db.exec(QStringLiteral("update 二号仓库 set 标记=7"));

    // The table is dropped before the row goes: a failing row delete brings the table and its stock back.
    s.db.exec(QStringLiteral(
        "create temp trigger fail_delete before delete on 货位 begin select raise(abort,'injected'); end"));
    Result<void> failed =
        deletePartyRecord(s.db.data(), s.by, locationTable(), QStringLiteral("01"), QStringLiteral("二号仓库"));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, QStringLiteral("删除失败！"));
    EXPECT_EQ(s.db.count(QStringLiteral("货位")), 1);
    ASSERT_TRUE(tableExists(s.db, QStringLiteral("二号仓库")));
    EXPECT_EQ(s.db.count(QStringLiteral("二号仓库"), QStringLiteral("标记=7")), 3);
}

TEST(LocationStockTable, RowWithoutItsTableCanStillBeDeleted)
{
    Stock s;
    s.db.exec(QStringLiteral("insert into 货位(货位编码,货位名称) values('05','旧仓库')"));
    ASSERT_TRUE(
        deletePartyRecord(s.db.data(), s.by, locationTable(), QStringLiteral("05"), QStringLiteral("旧仓库")).ok());
    EXPECT_EQ(s.db.count(QStringLiteral("货位")), 0);
}

TEST(LocationStockTable, DeleteRefusedWhileAnyQuantityOrAmountIsNotZero)
{
    const struct {
        const char *name;
        const char *stock; // the location's rows
        const char *words;
    } cases[] = {
        {"quantities", "update 二号仓库 set 数量=case 编码 when 'P1' then 5 when 'P3' then -2 else 0 end",
         "仓库[二号仓库]中还有 2 种商品的库存数量或金额不为零(数量合计 3，金额合计 0.00)"},
        // all moved out at another value: no quantity, but its value is still booked here
        {"an amount alone", "update 二号仓库 set 金额=-5 where 编码='P2'",
         "仓库[二号仓库]中还有 1 种商品的库存数量或金额不为零(数量合计 0，金额合计 -5.00)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Stock s;
        ASSERT_TRUE(s.create(QStringLiteral("01"), QStringLiteral("二号仓库")).ok());
        s.db.exec(QString::fromUtf8(c.stock));
        Result<void> refused =
            deletePartyRecord(s.db.data(), s.by, locationTable(), QStringLiteral("01"), QStringLiteral("二号仓库"));
        ASSERT_FALSE(refused.ok());
        EXPECT_TRUE(refused.error().message.startsWith(QString::fromUtf8(c.words)))
            << refused.error().message.toStdString();
        EXPECT_TRUE(tableExists(s.db, QStringLiteral("二号仓库")));
        EXPECT_EQ(s.db.count(QStringLiteral("货位")), 1);

        s.db.exec(QStringLiteral("update 二号仓库 set 数量=0, 金额=0"));
        EXPECT_TRUE(
            deletePartyRecord(s.db.data(), s.by, locationTable(), QStringLiteral("01"), QStringLiteral("二号仓库"))
                .ok());
        EXPECT_FALSE(tableExists(s.db, QStringLiteral("二号仓库")));
    }
}

TEST(LocationStockTable, IndexNamesCannotCollideAndTakenNamesAreRefusedInWords)
{
    const struct {
        const char *name;
        bool accepted;
    } cases[] = {
        {"二号仓库_编码", true}, // once the index name of 二号仓库
        {"ux_二号仓库_编码", true},
        {"ux_商品_编码", false}, // a fixed index
        {"旧仓库_编码", false},  // the index of a set made before
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Stock s;
        ASSERT_TRUE(s.create(QStringLiteral("01"), QStringLiteral("二号仓库")).ok());
        s.db.exec(QStringLiteral("create table 旧仓库(编码 TEXT)"));
        s.db.exec(QStringLiteral("create unique index \"旧仓库_编码\" on 旧仓库(编码)"));
        Result<void> made = s.create(QStringLiteral("02"), QString::fromUtf8(c.name));
        EXPECT_EQ(made.ok(), c.accepted);
        if (made.ok()) {
            EXPECT_EQ(s.db.count(QString::fromUtf8(c.name)), 3);
            continue;
        }
        EXPECT_EQ(made.error().message, QStringLiteral("保存失败！系统不允许你用此货位名称,请用其它的货位名称试试。"));
        EXPECT_TRUE(made.error().detail.contains(QString::fromUtf8(c.name)));
        EXPECT_FALSE(made.error().detail.contains(QStringLiteral("create"), Qt::CaseInsensitive));
        EXPECT_EQ(s.db.count(QStringLiteral("货位")), 1);
    }
}

// Earlier versions let a location take the name of a table a later version added (商品类别计数 at version 6,
// 销售收款冲抵 at 8, 保存标记 at 9). Opened, such a set holds the new table and keeps the location's stock apart from
// it, where every reader finds it: a new product gets its zero row in the location's stock table beside the old ones,
// and deleting the product takes that row out again.
TEST(LocationStockTable, ALocationAnEarlierVersionNamedLikeALaterTableKeepsItsStockAndTakesNewProducts)
{
    const QString counts = QStringLiteral("商品类别计数");
    for (const EarlierSetWithLocations &c : earlierSetsWithLaterTableNames()) {
        SCOPED_TRACE(c.version);
        TestDatabase db;
        const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};
        db.addOperator(by.number, by.name, {QStringLiteral("增加管理商品")});
        db.exec(QStringLiteral("insert into 类别(autoid,编码,类名,未级标志,父项编码,层次码) "
                               "values(1,'B1','饮料','是','0','0')"));
        db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"));
        makeEarlierSetWithLocations(db.data(), c.version, c.locations);
        db.data().close();
        const Result<void> opened = db.data().open(db.source());
        ASSERT_TRUE(opened.ok()) << opened.error().detail.toStdString();

        ProductRecord product;
        product.category = QStringLiteral("B1");
        product.name = QStringLiteral("雪碧");
        const Result<QString> code = createProduct(db.data(), by, product);
        ASSERT_TRUE(code.ok()) << (code.error().message + QLatin1Char(' ') + code.error().detail).toStdString();
        const auto rowsOf = [&](const QString &location, const QString &where) {
            return db
                .value(QStringLiteral("select count(*) from %1 where 货位=? and %2")
                           .arg(quoteIdentifier(stockTableName(location)), where),
                       {location})
                .toInt();
        };
        for (const QString &location : c.locations) {
            SCOPED_TRACE(location.toStdString());
            EXPECT_EQ(rowsOf(location, QStringLiteral("编码 in ('P1','%1')").arg(*code)), 2);
        }
        if (c.locations.contains(counts)) {
            EXPECT_EQ(db.value(QStringLiteral("select sum(数量) from 商品类别计数")).toInt(), 2);
        }

        ASSERT_TRUE(deleteProducts(db.data(), by, {*code}).ok());
        for (const QString &location : c.locations)
            EXPECT_EQ(rowsOf(location, QStringLiteral("编码='%1'").arg(*code)), 0) << location.toStdString();
    }
}
