#include "foundation/logic/database/PreparedStatement.h"
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/StatementCache.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "tests/foundation/AnotherProgramHolds.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <type_traits>

// Only a function holding a Tdata it may write through runs a statement that writes or opens a transaction.
static_assert(!std::is_invocable_v<decltype(&Tdata::run), const Tdata &, const QString &, const QVariantList &>);
static_assert(std::is_invocable_v<decltype(&Tdata::run), Tdata &, const QString &, const QVariantList &>);
static_assert(std::is_invocable_v<decltype(&Tdata::read), const Tdata &, const QString &, const QVariantList &>);
static_assert(!std::is_constructible_v<TransactionScope, const Tdata &>);
static_assert(std::is_constructible_v<TransactionScope, Tdata &>);

TEST(Tdata, MissingOrDamagedFileIsAnErrorAndCreatesNothing)
{
    SQLITE_ONLY();
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("KVLR.db"));
    Tdata data;
    Result<void> opened = data.open(missing);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().message, QStringLiteral("数据库出错!"));
    EXPECT_FALSE(QFileInfo::exists(missing));

    QFile damaged(missing);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    opened = data.open(missing);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().message, QStringLiteral("数据库出错!"));
    EXPECT_FALSE(data.isOpen());
}

// Another program's lock met while a set opens (every WAL read lock of its -shm, or the whole file held in an
// exclusive transaction) is said with the busy sentence, never in SQLite's English; the set opens once it is free.
TEST(Tdata, ASetAnotherProgramHoldsIsBusyAtOpening)
{
    SQLITE_ONLY();
    TestDatabase db;
    db.data().close();
    for (const HoldingCase &c : kHoldingCases) {
        SCOPED_TRACE(c.name);
        Tdata till;
        if (c.tillKeepsItOpen) {
            ASSERT_TRUE(till.open(db.file()).ok());
        }
        Tdata office;
        {
            AnotherProgramHolds other(db.file(), c.what);
            ASSERT_TRUE(other.held());
            const Result<void> opened = office.open(db.file());
            ASSERT_FALSE(opened.ok());
            EXPECT_EQ(opened.error().kind, ErrorKind::Busy);
            EXPECT_EQ(opened.error().message, QStringLiteral("数据库正忙，请稍后再试!"));
            EXPECT_FALSE(office.isOpen());
        }
        const Result<void> opened = office.open(db.file());
        EXPECT_TRUE(opened.ok()) << opened.error().detail.toStdString();
    }
}

TEST(Tdata, ValuesWithQuotesAndWildcardsAreBoundNotSpliced)
{
    TestDatabase db;
    const QString name = QStringLiteral("O'Brien \"百货\" 100%_店");
    db.exec(QStringLiteral("insert into 客户(编码,公司名) values(?,?)"), {QStringLiteral("K1"), name});
    EXPECT_EQ(db.value(QStringLiteral("select 编码 from 客户 where 公司名=?"), {name}).toString(),
              QStringLiteral("K1"));
}

TEST(Tdata, ReadersRefuseStatementsThatWrite)
{
    TestDatabase db;
    db.exec(QStringLiteral("insert into 客户(编码,公司名) values('K1','甲')"));
    const Tdata &reader = db.data();
    // clang-format off
    const QStringList writes = {
        QStringLiteral("delete from 客户"),
        QStringLiteral("  update 客户 set 公司名='乙'"),
        QStringLiteral("with k as (select 编码 from 客户) delete from 客户 where 编码 in (select 编码 from k)"),
        QStringLiteral("pragma user_version=7"),
    };
    // clang-format on
    for (const QString &sql : writes) {
        EXPECT_FALSE(reader.read(sql).ok()) << qPrintable(sql);
        EXPECT_FALSE(reader.scalar(sql).ok()) << qPrintable(sql);
        EXPECT_FALSE(reader.column(sql).ok()) << qPrintable(sql);
        EXPECT_FALSE(reader.rows(sql).ok()) << qPrintable(sql);
        PreparedStatement statement(reader, sql);
        EXPECT_FALSE(statement.run({}).ok()) << qPrintable(sql);
    }
    EXPECT_EQ(db.value(QStringLiteral("select 公司名 from 客户 where 编码='K1'")).toString(), QStringLiteral("甲"));
    EXPECT_TRUE(reader.read(QStringLiteral("with k as (select 编码 from 客户) select count(*) from k")).ok());
    EXPECT_EQ(reader.scalar(QStringLiteral("Select count(*) from 客户")).value().toInt(), 1);
}

namespace {

// The quick reads (rows, each, scalar, column) of a statement give what a query through the driver gives: the same
// values of the same types, NULLs included, by position and by name.
void expectQuickReadsAsTheDriver(const Tdata &data, const QString &sql, const QVariantList &values)
{
    SCOPED_TRACE(sql.toStdString());
    // the driver's rows read whole first: on the server a query left on its rows is ended by the next one
    QSqlQuery query = data.read(sql, values).value();
    const QSqlRecord record = query.record();
    QList<QVariantList> expected;
    while (query.next()) {
        expected.append(QVariantList());
        for (int c = 0; c < record.count(); ++c)
            expected.last() << query.value(c);
    }
    query.finish();
    ReadRows quick = data.rows(sql, values).value();
    QList<QVariantList> walked;
    ASSERT_TRUE(data.each(sql, values,
                          [&](const RowView &r) {
                              walked.append(QVariantList());
                              for (int c = 0; c < record.count(); ++c)
                                  walked.last() << r.value(c);
                              return true;
                          })
                    .ok());
    // The same value of the same type, NULLs alike. Qt's SQLite driver gives every NULL as a null text, the statement
    // stepped directly the null of its column's declared type.
    const auto same = [&data](const QVariant &read, const QVariant &wanted) {
        if (read.isNull() || wanted.isNull())
            return read.isNull() == wanted.isNull() &&
                   (read.metaType() == wanted.metaType() || !data.dialect().isServer());
        return read == wanted && read.metaType() == wanted.metaType();
    };
    ASSERT_EQ(walked.size(), expected.size());
    for (qsizetype r = 0; r < walked.size(); ++r)
        for (int c = 0; c < record.count(); ++c)
            EXPECT_TRUE(same(walked.at(r).at(c), expected.at(r).at(c))) << " row " << r << " column " << c;
    const QStringList column = data.column(sql, values).value();
    const QVariant first = data.scalar(sql, values).value();
    int row = 0;
    for (const QVariantList &want : expected) {
        ASSERT_TRUE(quick.next());
        if (row == 0) {
            EXPECT_TRUE(same(first, want.at(0)));
        }
        EXPECT_EQ(column.value(row), want.at(0).toString());
        for (int c = 0; c < record.count(); ++c) {
            EXPECT_TRUE(same(quick.value(c), want.at(c))) << " row " << row << " column " << c;
            EXPECT_TRUE(same(quick.value(record.fieldName(c)), want.at(c))) << " row " << row << " column " << c;
        }
        ++row;
    }
    EXPECT_FALSE(quick.next());
    EXPECT_EQ(quick.size(), row);
    EXPECT_EQ(column.size(), row);
    if (row == 0) {
        EXPECT_FALSE(first.isValid());
    }
}

} // namespace

// Again on a statement kept from an earlier run.
TEST(Tdata, QuickReadsGiveTheDriversValuesAndTypes)
{
    TestDatabase db;
    db.exec(QStringLiteral("insert into 商品(autoid,编码,品名,进价,积分) values(7,'P1','甲',2.5,3)"));
    db.exec(QStringLiteral("insert into 商品(autoid,编码,品名,进价,积分) values(8,'P2','乙',0,0)"));
    // clang-format off
    const QStringList queries = {
        QStringLiteral("select autoid,编码,品名,进价,积分 from 商品 where 编码 like ? order by autoid"),
        QStringLiteral("select max(进价) as 最高, null as 空, count(*) from 商品 where 编码=?"),
        QStringLiteral("select 编码 from 商品 where 品名=? order by 编码"),
    };
    const QList<QVariantList> values = {{QStringLiteral("P%")}, {QStringLiteral("无此商品")}, {QString()}};
    // clang-format on
    for (int round = 0; round < 2; ++round)
        for (qsizetype i = 0; i < queries.size(); ++i)
            expectQuickReadsAsTheDriver(db.data(), queries.at(i), values.at(i));
}

// Every type a column may have, read through the quick reads as the driver reads it; marks inside quotes are text.
TEST(Tdata, QuickReadsOfEveryColumnTypeAreTheDrivers)
{
    TestDatabase db;
    db.exec(QStringLiteral("create table 类型表 (序号 integer, a smallint, b bigint, c real, d double precision, "
                           "e numeric(12,3), f text, g varchar(8), h char(3), i boolean, j date, k timestamp, "
                           "l timestamptz, m time, n bytea)"));
    const QString insert = QStringLiteral("insert into 类型表 values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // clang-format off
    db.exec(insert, {1, 7, qlonglong(9000000000), 0.1, 2.5, 12.345, QStringLiteral("文字 'x'"), QStringLiteral("ab"),
                     QStringLiteral("x"), true, QDate(2024, 2, 29), QStringLiteral("2024-02-29 13:14:15"),
                     QStringLiteral("2024-02-29 13:14:15.25+08"), QStringLiteral("13:14:15"),
                     QByteArray("\0\1\xff'ab", 6)});
    db.exec(insert, {2, -7, qlonglong(-9000000000), -2.25, 1e300, -0.5, QString(), QString(), QString(), false,
                     QDate(1999, 12, 31), QStringLiteral("1999-12-31 23:59:59"), QStringLiteral("1999-12-31 23:59:59Z"),
                     QStringLiteral("00:00:00"), QByteArray("")});
    db.exec(insert, {3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                     QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    const QList<std::pair<QString, QVariantList>> statements = {
        {QStringLiteral("select * from 类型表 order by 序号"), {}},
        {QStringLiteral("select * from 类型表 where 序号 >= ? and f <> '?' order by 序号"), {1}},
        {QStringLiteral("select count(*), sum(d), avg(a), max(j), min(f), ? as 值 from 类型表 where 序号 < ?"),
         {QStringLiteral("值"), 9}},
        {QStringLiteral("select n, b from 类型表 where n = ? or b = ?"), {QByteArray("\0\1\xff'ab", 6), -9000000000LL}},
        {QStringLiteral("select 序号 from 类型表 where j = ? or d = ? or i = ?"), {QDate(1999, 12, 31), 2.5, true}},
    };
    // clang-format on
    for (const auto &[sql, values] : statements)
        expectQuickReadsAsTheDriver(db.data(), sql, values);
}

// A statement kept prepared reads the new shape of a table that gained a column ("select *").
TEST(Tdata, AKeptQueryFollowsATableThatWidened)
{
    TestDatabase db;
    db.exec(QStringLiteral("insert into 单位(编号,单位名,进制) values('01','个',1)"));
    const QString all = QStringLiteral("select * from 单位 where 编号=?");
    const int before = db.data().rows(all, {QStringLiteral("01")}).value().columns();
    db.exec(QStringLiteral("alter table 单位 add column 备注二 text not null default '新'"));
    Result<ReadRows> widened = db.data().rows(all, {QStringLiteral("01")});
    ASSERT_TRUE(widened.ok()) << widened.error().message.toStdString() << widened.error().detail.toStdString();
    ReadRows after = widened.value();
    ASSERT_EQ(after.columns(), before + 1);
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.value(QStringLiteral("备注二")).toString(), QStringLiteral("新"));
}

// A read of the driver walked half-way, its rest still on the server's connection, does not stop a quick read; the
// quick read goes past the driver again once the walk is over.
TEST(Tdata, AQuickReadRunsWhileAReadIsWalkedHalfWay)
{
    TestDatabase db;
    for (const char *unit : {"01", "02", "03"})
        db.exec(QStringLiteral("insert into 单位(编号,单位名,进制) values(?,'个',1)"), {QString::fromLatin1(unit)});
    const QString quick = QStringLiteral("select 编号 from 单位 where 编号 >= ? order by 编号");
    const QString ours = QStringLiteral("select count(*) from pg_prepared_statements where name like 'tdata%'");
    const bool server = db.data().dialect().isServer();
    const int before = server ? db.data().scalar(ours).value().toInt() : 0;
    {
        QSqlQuery walked = db.data().read(QStringLiteral("select 编号 from 单位 order by 编号")).value();
        ASSERT_TRUE(walked.next());
        ReadRows rest = db.data().rows(quick, {QStringLiteral("02")}).value();
        ASSERT_EQ(rest.size(), 2);
        ASSERT_TRUE(rest.next());
        EXPECT_EQ(rest.value(0).toString(), QStringLiteral("02"));
    }
    if (!server) return;
    // the quick read above went through the driver; now its statement is prepared under our name
    EXPECT_EQ(db.data().scalar(ours).value().toInt(), before);
    EXPECT_EQ(db.data().rows(quick, {QStringLiteral("03")}).value().size(), 1);
    EXPECT_EQ(db.data().scalar(ours).value().toInt(), before + 1);
}

// A value read through a statement cache leaves the connection free: on the server the next quick read goes past
// the driver (a query of the driver left with its end unread would send the reads after it through the driver).
TEST(Tdata, AStatementCacheValueLeavesTheConnectionToTheQuickReads)
{
    TestDatabase db;
    db.exec(QStringLiteral("insert into 单位(编号,单位名,进制) values('01','个',1)"));
    const QString ours = QStringLiteral("select count(*) from pg_prepared_statements where name like 'tdata%'");
    const bool server = db.data().dialect().isServer();
    const int before = server ? db.data().scalar(ours).value().toInt() : 0;
    {
        StatementCache cache(std::as_const(db.data()));
        EXPECT_EQ(cache.value(QStringLiteral("select 单位名 from 单位 where 编号=?"), {QStringLiteral("01")}).value(),
                  QStringLiteral("个"));
        EXPECT_FALSE(cache.value(QStringLiteral("select 单位名 from 单位 where 编号=?"), {QStringLiteral("09")})
                         .value()
                         .isValid());
    }
    EXPECT_EQ(db.data().rows(QStringLiteral("select 编号 from 单位 where 进制=?"), {1}).value().size(), 1);
    // the cache's statement and the quick read, both prepared under our names
    if (server) {
        EXPECT_EQ(db.data().scalar(ours).value().toInt(), before + 2);
    }
}

// A quick read that fails says why in words; on the server, where the failure ends the transaction, the
// transaction it ran in then cannot commit.
TEST(Tdata, AFailedQuickReadIsNamedAndOnTheServerFailsItsTransaction)
{
    TestDatabase db;
    Result<ReadRows> missing = db.data().rows(QStringLiteral("select 数量 from 无此表 where 编码=?"), {1});
    ASSERT_FALSE(missing.ok());
    EXPECT_FALSE(
        db.data().each(QStringLiteral("select 数量 from 无此表"), {}, [](const RowView &) { return true; }).ok());
    // the walk ends where the caller says
    int seen = 0;
    db.exec(QStringLiteral("insert into 单位(编号,单位名,进制) values('01','个',1)"));
    db.exec(QStringLiteral("insert into 单位(编号,单位名,进制) values('02','箱',1)"));
    ASSERT_TRUE(db.data()
                    .each(QStringLiteral("select 编号 from 单位 order by 编号"), {},
                          [&seen](const RowView &) { return ++seen < 1; })
                    .ok());
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(missing.error().message.isEmpty());
    EXPECT_TRUE(missing.error().statement.contains(QStringLiteral("无此表")));
    if (!db.data().dialect().isServer()) return;
    {
        TransactionScope tx(db.data());
        ASSERT_TRUE(tx.started());
        db.exec(QStringLiteral("insert into 客户(编码,公司名) values('K9','丙')"));
        EXPECT_FALSE(db.data().scalar(QStringLiteral("select 数量 from 无此表 where 编码=?"), {1}).ok());
        EXPECT_FALSE(tx.commit().ok());
    }
    EXPECT_EQ(db.count(QStringLiteral("客户"), QStringLiteral("编码='K9'")), 0);
}

// The same writes through the connection's kept statements and through a statement prepared once.
TEST(Tdata, WritesCountTheirRowsAndAFailedOneIsNamedAndUndoneWithItsTransaction)
{
    using Write = std::function<Result<int>(Tdata &, const QString &, const QVariantList &)>;
    const std::pair<const char *, Write> ways[] = {
        {"Tdata::write", [](Tdata &d, const QString &sql, const QVariantList &v) { return d.write(sql, v); }},
        {"PreparedStatement::write",
         [](Tdata &d, const QString &sql, const QVariantList &v) { return PreparedStatement(d, sql).write(v); }},
    };
    const QString add = QStringLiteral("insert into 客户(编码,公司名,地址) values(?,?,?)");
    const QString rename = QStringLiteral("update 客户 set 公司名=? where 编码 like ?");
    for (const auto &[way, write] : ways) {
        SCOPED_TRACE(way);
        TestDatabase db;
        Tdata &data = db.data();
        EXPECT_EQ(write(data, add, {QStringLiteral("K1"), QStringLiteral("甲"), QString()}).valueOr(-1), 1);
        EXPECT_EQ(write(data, add, {QStringLiteral("K2"), QStringLiteral("乙"), QStringLiteral("北京")}).valueOr(-1),
                  1);
        EXPECT_EQ(write(data, rename, {QStringLiteral("丙"), QStringLiteral("K%")}).valueOr(-1), 2);
        EXPECT_EQ(write(data, rename, {QStringLiteral("丙"), QStringLiteral("无%")}).valueOr(-1), 0);
        // a null text is stored as an empty one
        EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 客户 where 地址=''")).valueOr({}).toInt(), 1);
        {
            TransactionScope tx(data);
            ASSERT_TRUE(tx.started());
            EXPECT_EQ(write(data, add, {QStringLiteral("K3"), QStringLiteral("丁"), QString()}).valueOr(-1), 1);
            Result<int> twice = write(data, add, {QStringLiteral("K1"), QStringLiteral("戊"), QString()});
            ASSERT_FALSE(twice.ok());
            EXPECT_TRUE(twice.error().message.startsWith(QStringLiteral("数据库中已有相同的记录")))
                << twice.error().message.toStdString();
            EXPECT_TRUE(twice.error().statement.contains(QStringLiteral("客户")));
            if (data.dialect().isServer()) {
                EXPECT_FALSE(tx.commit().ok());
            }
        }
        EXPECT_EQ(data.column(QStringLiteral("select 编码||公司名 from 客户 order by 编码")).valueOr({}),
                  (QStringList{QStringLiteral("K1丙"), QStringLiteral("K2丙")}));
    }
}

TEST(Tdata, AWriteWithReturningGivesItsValueAndIsUndoneWithItsTransaction)
{
    TestDatabase db;
    Tdata &data = db.data();
    ASSERT_TRUE(data.write(QStringLiteral("insert into 客户(编码,公司名) values('K1','甲')")).ok());
    const QString append = QStringLiteral("update 客户 set 公司名=公司名||? where 编码=? returning 公司名");
    EXPECT_EQ(data.writeReturning(append, {QStringLiteral("乙"), QStringLiteral("K1")}).valueOr({}).toString(),
              QStringLiteral("甲乙"));
    // no row changed: no value
    Result<QVariant> none = data.writeReturning(append, {QStringLiteral("乙"), QStringLiteral("K9")});
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->isValid());
    // only a row change with a returning clause
    for (const char *sql : {"select 公司名 from 客户", "update 客户 set 公司名='丙'"})
        EXPECT_FALSE(data.writeReturning(QString::fromUtf8(sql)).ok()) << sql;
    {
        TransactionScope tx(data);
        ASSERT_TRUE(tx.started());
        EXPECT_TRUE(data.writeReturning(append, {QStringLiteral("丙"), QStringLiteral("K1")}).ok());
        Result<QVariant> twice =
            data.writeReturning(QStringLiteral("insert into 客户(编码,公司名) values(?,?) returning 编码"),
                                {QStringLiteral("K1"), QString()});
        EXPECT_FALSE(twice.ok());
        if (data.dialect().isServer()) {
            EXPECT_FALSE(tx.commit().ok());
        }
    }
    EXPECT_EQ(data.scalar(QStringLiteral("select 公司名 from 客户 where 编码='K1'")).valueOr({}).toString(),
              QStringLiteral("甲乙"));
}

TEST(TransactionScope, RollsBackUnlessCommittedAndNestsAsSavepoint)
{
    TestDatabase db;
    {
        TransactionScope tx(db.data());
        db.exec(QStringLiteral("insert into 单位(编号,单位名,进制) values('01','个',1)"));
    }
    EXPECT_EQ(db.count(QStringLiteral("单位")), 0);
    {
        TransactionScope outer(db.data());
        db.exec(QStringLiteral("insert into 单位(编号,单位名,进制) values('01','个',1)"));
        {
            TransactionScope inner(db.data());
            db.exec(QStringLiteral("insert into 单位(编号,单位名,进制) values('02','箱',1)"));
        }
        ASSERT_TRUE(outer.commit().ok());
    }
    EXPECT_EQ(db.count(QStringLiteral("单位")), 1);
}

TEST(Schema, UpgradeAddsMissingTablesAndColumnsAndDropsNothing)
{
    SQLITE_ONLY();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KVLR.db"));
    {
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        old.setDatabaseName(file);
        ASSERT_TRUE(old.open());
        QSqlQuery q(old);
        ASSERT_TRUE(q.exec(QStringLiteral("create table 单位(编号 TEXT, 单位名 TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("insert into 单位 values('01','个')")));
        ASSERT_TRUE(q.exec(QStringLiteral("create table 旧表(x TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("pragma user_version = 1"))); // an older set of ours
        old.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));

    Tdata data;
    ASSERT_TRUE(data.open(file).ok());
    EXPECT_EQ(data.scalar(QStringLiteral("pragma user_version"))->toInt(), schema::currentVersion());
    EXPECT_EQ(data.scalar(QStringLiteral("select 单位名 from 单位 where 编号='01'"))->toString(), QStringLiteral("个"));
    EXPECT_TRUE(data.scalar(QStringLiteral("select 进制 from 单位"))->isValid()); // column added
    EXPECT_TRUE(data.read(QStringLiteral("select * from 旧表")).ok());            // kept
    EXPECT_TRUE(data.read(QStringLiteral("select * from 权限密码")).ok());        // created
    EXPECT_TRUE(data.read(QStringLiteral("select tname, cname from syscolumns where tname='商品'")).ok());
}

TEST(Tdata, BackOfficeAndTillWriteOneFileAlternately)
{
    TestDatabase db;
    Tdata till;
    ASSERT_TRUE(till.open(db.source()).ok());
    for (int i = 0; i < 20; ++i) {
        Tdata &writer = i % 2 ? till : db.data();
        const Tdata &reader = i % 2 ? db.data() : till;
        // a read in the other program first, then a write in one transaction here
        ASSERT_TRUE(reader.scalar(QStringLiteral("select count(*) from 日志")).ok());
        TransactionScope tx(writer);
        ASSERT_TRUE(tx.started());
        ASSERT_TRUE(writer.scalar(QStringLiteral("select count(*) from 日志")).ok());
        ASSERT_TRUE(writer.run(QStringLiteral("insert into 日志(操作内容) values(?)"), {QString::number(i)}).ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    EXPECT_EQ(db.count(QStringLiteral("日志")), 20);
}

// Which statements take the row-change path: an insert, update or delete without a returning clause, in any case.
TEST(Tdata, WritesOnlyKnowsARowChangeFromAStatementWithRows)
{
    const QList<std::pair<const char *, bool>> cases = {
        {"insert into 日志(工号) values(?)", true},
        {"  UPDATE 商品 set 售价=? where 编码=?", true},
        {"delete from 库存报警表", true},
        {"Insert\tinto t values(1)", true},
        {"insert into t values(1) RETURNING id", false},
        {"update t set a=1 ReTuRnInG a", false},
        {"select 1", false},
        {"insertx into t values(1)", false},
        {"with x as (select 1) insert into t select * from x", false},
        {"insert", false},
    };
    for (const auto &[sql, expected] : cases)
        EXPECT_EQ(writesOnly(QString::fromUtf8(sql)), expected) << sql;
}
