#include "foundation/logic/database/SqlListModel.h"
#include "tests/support/TestDatabase.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 600 rows: more than two of the pages a list reads at a time.
struct ListFixture {
    TestDatabase db;
    const QString statement = QStringLiteral("select 序号,名称,金额 from 列表行 where 序号 > ? order by 序号");
    ListFixture()
    {
        db.exec(QStringLiteral("create table 列表行(序号 INTEGER, 名称 TEXT, 金额 REAL)"));
        db.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < 600) "
                               "insert into 列表行 select i, '名称' || i, i * 0.25 from n"));
    }
    static void expectRows(const SqlListModel &model, int from, int count)
    {
        ASSERT_EQ(model.rowCount(), count);
        for (int r : {0, 255, 256, 511, 512, count - 1}) {
            if (r >= count) continue;
            const QVariant number = model.valueAt(r, QStringLiteral("序号")),
                           name = model.valueAt(r, QStringLiteral("名称")),
                           amount = model.valueAt(r, QStringLiteral("金额"));
            EXPECT_EQ(number.typeId(), QMetaType::LongLong);
            EXPECT_EQ(number.toInt(), from + r + 1);
            EXPECT_EQ(name.typeId(), QMetaType::QString);
            EXPECT_EQ(name.toString(), QStringLiteral("名称%1").arg(from + r + 1));
            EXPECT_EQ(amount.typeId(), QMetaType::Double);
            EXPECT_DOUBLE_EQ(amount.toDouble(), (from + r + 1) * 0.25);
        }
    }
};

TEST(SqlListModelRows, ListsOfOneStatementReadTheirOwnValuesWhileEachOtherIsHalfRead)
{
    ListFixture f;
    SqlListModel first, second;
    ASSERT_TRUE(first.load(f.db.data(), f.statement, {0}).ok());
    EXPECT_TRUE(first.canFetchMore());
    EXPECT_EQ(first.rowCount(), 256); // the first page only
    ASSERT_TRUE(second.load(f.db.data(), f.statement, {100}).ok());
    first.fetchMore();
    second.fetchAll();
    first.fetchAll();
    ListFixture::expectRows(first, 0, 600);
    ListFixture::expectRows(second, 100, 500);
    const QSqlRecord columns = second.record();
    ASSERT_EQ(columns.count(), 3);
    EXPECT_EQ(columns.fieldName(1), QStringLiteral("名称"));
}

TEST(SqlListModelRows, AListReadAfterAnotherWasLetGoHoldsOnlyItsOwnRows)
{
    ListFixture f;
    {
        SqlListModel earlier;
        ASSERT_TRUE(earlier.load(f.db.data(), f.statement, {0}).ok());
        earlier.fetchAll();
        ListFixture::expectRows(earlier, 0, 600);
    }
    SqlListModel later;
    ASSERT_TRUE(later.load(f.db.data(), f.statement, {590}).ok());
    later.fetchAll();
    ListFixture::expectRows(later, 590, 10);
    EXPECT_FALSE(later.valueAt(10, QStringLiteral("名称")).isValid()); // no row past its own
    ASSERT_TRUE(later.load(f.db.data(), f.statement, {600}).ok());
    EXPECT_EQ(later.rowCount(), 0);
    EXPECT_EQ(later.columnCount(), 3);
}

TEST(SqlListModelRows, TheSetClosesCleanlyWithListsReadAndHalfReadAndOpensAgain)
{
    ListFixture f;
    {
        SqlListModel whole;
        ASSERT_TRUE(whole.load(f.db.data(), f.statement, {590}).ok());
        whole.fetchAll();
    }
    SqlListModel half;
    ASSERT_TRUE(half.load(f.db.data(), f.statement, {0}).ok());
    ASSERT_TRUE(half.canFetchMore());
    f.db.data().close();
    half.fetchAll(); // nothing more to read from a closed set
    EXPECT_EQ(half.rowCount(), 256);
    ASSERT_TRUE(f.db.data().open(f.db.source()).ok());
    SqlListModel again;
    ASSERT_TRUE(again.load(f.db.data(), f.statement, {590}).ok());
    again.fetchAll();
    ListFixture::expectRows(again, 590, 10);
}

// A page read while a query of the driver is still on its rows (the server's connection busy) joins the pages
// read before and after it.
TEST(SqlListModelRows, APageReadWhileAQueryIsOnItsRowsJoinsTheOthers)
{
    ListFixture f;
    SqlListModel list;
    ASSERT_TRUE(list.load(f.db.data(), f.statement, {0}).ok());
    QSqlQuery busy(f.db.data().database());
    busy.setForwardOnly(true);
    ASSERT_TRUE(busy.exec(QStringLiteral("select 序号 from 列表行 order by 序号")));
    ASSERT_TRUE(busy.next());
    list.fetchMore();
    EXPECT_EQ(list.rowCount(), 512);
    busy.finish();
    list.fetchAll();
    ListFixture::expectRows(list, 0, 600);
}

// Values other than numbers and texts come out as a list keeps them on both engines: a date as its text, a null
// as a null, a money column's null shown empty.
TEST(SqlListModelRows, DatesAndNullsComeOutAsTheListKeepsThem)
{
    TestDatabase db;
    db.exec(QStringLiteral("create table 杂项(序号 INTEGER, 日期 DATE, 名称 TEXT, 金额 DOUBLE PRECISION)"));
    db.exec(QStringLiteral("insert into 杂项 values(1, '2026-12-14', null, null)"));
    SqlListModel list;
    list.setMoneyColumns({QStringLiteral("金额")});
    ASSERT_TRUE(list.load(db.data(), QStringLiteral("select 序号,日期,名称,金额 from 杂项")).ok());
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.valueAt(0, QStringLiteral("日期")), QVariant(QStringLiteral("2026-12-14")));
    EXPECT_TRUE(list.valueAt(0, QStringLiteral("名称")).isNull());
    EXPECT_TRUE(list.valueAt(0, QStringLiteral("金额")).isNull());
    EXPECT_TRUE(list.data(list.index(0, 3)).isNull()); // shown empty
    EXPECT_EQ(list.data(list.index(0, 0)).toLongLong(), 1);
}

// A list whose caller reads every row reads them with its load: no page left to fetch, the same rows, types,
// order and totals as a list read page by page, and the whole list again after a sort or a reload.
TEST(SqlListModelRows, AListThatReadsAllHoldsEveryRowAfterItsLoad)
{
    ListFixture f;
    SqlListModel paged, whole;
    whole.setReadsAll(true);
    ASSERT_TRUE(paged.load(f.db.data(), f.statement, {0}).ok());
    const Result<SqlListModel::Totals> aggregated = paged.totals({QStringLiteral("金额")});
    ASSERT_TRUE(aggregated.ok());
    ASSERT_TRUE(whole.load(f.db.data(), f.statement, {0}).ok());
    EXPECT_FALSE(whole.canFetchMore());
    ListFixture::expectRows(whole, 0, 600);
    const Result<SqlListModel::Totals> counted = whole.totals({QStringLiteral("金额")});
    ASSERT_TRUE(counted.ok());
    EXPECT_EQ(counted->count, aggregated->count);
    EXPECT_DOUBLE_EQ(counted->sums.value(0), aggregated->sums.value(0));

    ASSERT_TRUE(whole.sortBy(QStringLiteral("名称"), Qt::DescendingOrder).ok());
    EXPECT_FALSE(whole.canFetchMore());
    ASSERT_EQ(whole.rowCount(), 600);
    EXPECT_EQ(whole.valueAt(0, QStringLiteral("名称")).toString(), QStringLiteral("名称99"));
    EXPECT_EQ(whole.valueAt(599, QStringLiteral("名称")).toString(), QStringLiteral("名称1"));
    ASSERT_TRUE(whole.sortBy({}, Qt::AscendingOrder).ok());
    ASSERT_TRUE(whole.load(f.db.data(), f.statement, {590}).ok());
    ASSERT_TRUE(whole.reload(f.db.data()).ok());
    EXPECT_FALSE(whole.canFetchMore());
    ListFixture::expectRows(whole, 590, 10);
    ASSERT_TRUE(whole.load(f.db.data(), f.statement, {600}).ok());
    EXPECT_EQ(whole.rowCount(), 0);
    EXPECT_EQ(whole.columnCount(), 3);
}

// A list's columns are described as a query through the driver describes them: names, types, lengths, precisions.
TEST(SqlListModelRows, AListsColumnsAreTheDrivers)
{
    ListFixture f;
    f.db.exec(QStringLiteral("create table 列宽(a varchar(8), b numeric(10,2), c timestamp, d char(3), e bytea)"));
    const QString statement = QStringLiteral("select a,b,c,d,e,序号,名称,金额 from 列宽, 列表行 where 序号 > ?");
    SqlListModel list;
    ASSERT_TRUE(list.load(f.db.data(), statement, {0}).ok());
    QSqlQuery query = f.db.data().read(statement, {0}).value();
    const QSqlRecord driver = query.record(), listed = list.record();
    ASSERT_EQ(listed.count(), driver.count());
    for (int c = 0; c < driver.count(); ++c) {
        SCOPED_TRACE(driver.fieldName(c).toStdString());
        EXPECT_EQ(listed.fieldName(c), driver.fieldName(c));
        EXPECT_EQ(listed.field(c).metaType(), driver.field(c).metaType());
        EXPECT_EQ(listed.field(c).length(), driver.field(c).length());
        EXPECT_EQ(listed.field(c).precision(), driver.field(c).precision());
    }
}

// A statement that chooses its rows with its own limit or offset keeps them, page after page.
TEST(SqlListModelRows, AStatementsOwnLimitOrOffsetChoosesTheRowsListed)
{
    ListFixture f;
    const struct {
        const char *tail;
        int from, count;
    } cases[] = {{" limit 300", 0, 300}, {" limit 300 offset 100", 100, 300}, {" offset 300", 300, 300}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tail);
        if (!f.db.data().dialect().isServer() && !QByteArray(c.tail).contains("limit")) continue; // SQLite's needs one
        SqlListModel list;
        ASSERT_TRUE(list.load(f.db.data(), f.statement + QString::fromLatin1(c.tail), {0}).ok());
        EXPECT_TRUE(list.canFetchMore());
        list.fetchAll();
        ListFixture::expectRows(list, c.from, c.count);
    }
}

// Numbers come out of a list exactly as the driver reads them, the sign of zero and the last digit included.
TEST(SqlListModelRows, NumbersAreReadAsTheDriverReadsThem)
{
    TestDatabase db;
    db.exec(QStringLiteral("create table 数值(序号 INTEGER, 值 DOUBLE PRECISION)"));
    const QVariantList values = {0.0,
                                 -0.0,
                                 0.1,
                                 0.25,
                                 -2.5,
                                 1234567.89,
                                 123456789012345.0,
                                 0.1 + 0.2,
                                 1e-05,
                                 1e20,
                                 1e15 + 0.5,
                                 9007199254740993.0,
                                 1.7976931348623157e308,
                                 5e-324,
                                 QVariant(QMetaType::fromType<double>())};
    for (int i = 0; i < values.size(); ++i)
        db.exec(QStringLiteral("insert into 数值 values(?,?)"), {i, values.at(i)});
    const QString statement = QStringLiteral("select 值 from 数值 order by 序号");
    SqlListModel list;
    ASSERT_TRUE(list.load(db.data(), statement).ok());
    QSqlQuery driver = db.data().read(statement).value();
    for (int r = 0; driver.next(); ++r) {
        SCOPED_TRACE(r);
        const QVariant listed = list.valueAt(r, QStringLiteral("值")), read = driver.value(0);
        EXPECT_EQ(listed.isNull(), read.isNull());
        if (read.isNull()) continue;
        EXPECT_EQ(listed.typeId(), QMetaType::Double);
        EXPECT_EQ(listed.toDouble(), read.toDouble());
        EXPECT_EQ(std::signbit(listed.toDouble()), std::signbit(read.toDouble()));
    }
    EXPECT_EQ(list.rowCount(), values.size());
}

} // namespace

// A title click on a number column orders by value on both engines; text columns keep the GBK order.
TEST(SqlListModelRows, ATitleClickOnANumberColumnOrdersByValue)
{
    ListFixture f;
    SqlListModel list;
    list.setReadsAll(true);
    ASSERT_TRUE(list.load(f.db.data(), f.statement, {590}).ok());
    for (const QString &column : {QStringLiteral("序号"), QStringLiteral("金额")}) {
        SCOPED_TRACE(column.toStdString());
        ASSERT_TRUE(list.sortBy(column, Qt::DescendingOrder).ok());
        ASSERT_EQ(list.rowCount(), 10);
        EXPECT_EQ(list.valueAt(0, QStringLiteral("序号")).toInt(), 600);
        EXPECT_EQ(list.valueAt(9, QStringLiteral("序号")).toInt(), 591);
    }
    ASSERT_TRUE(list.sortBy(QStringLiteral("名称"), Qt::AscendingOrder).ok());
    EXPECT_EQ(list.valueAt(0, QStringLiteral("名称")).toString(), QStringLiteral("名称591"));
}
