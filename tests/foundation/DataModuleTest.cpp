#include "foundation/logic/database/PreparedStatement.h"
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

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

// The quick reads (rows, scalar, column) give what a query through the driver gives: the same values of the same
// types, NULLs included, by position and by name, again on a statement kept from an earlier run.
TEST(Tdata, QuickReadsGiveTheDriversValuesAndTypes)
{
    TestDatabase db;
    db.exec(QStringLiteral("insert into 商品(autoid,编码,品名,进价,积分) values(7,'P1','甲',2.5,3)"));
    db.exec(QStringLiteral("insert into 商品(autoid,编码,品名,进价,积分) values(8,'P2','乙',0,0)"));
    const Tdata &data = db.data();
    // clang-format off
    const QStringList queries = {
        QStringLiteral("select autoid,编码,品名,进价,积分 from 商品 where 编码 like ? order by autoid"),
        QStringLiteral("select max(进价) as 最高, null as 空, count(*) from 商品 where 编码=?"),
        QStringLiteral("select 编码 from 商品 where 品名=? order by 编码"),
    };
    const QList<QVariantList> values = {{QStringLiteral("P%")}, {QStringLiteral("无此商品")}, {QString()}};
    // clang-format on
    for (int round = 0; round < 2; ++round)
        for (qsizetype i = 0; i < queries.size(); ++i) {
            const QString &sql = queries.at(i);
            // the driver's rows read whole first: on the server a query left on its rows is ended by the next one
            QSqlQuery query = data.read(sql, values.at(i)).value();
            const QSqlRecord record = query.record();
            QList<QVariantList> expected;
            while (query.next()) {
                expected.append(QVariantList());
                for (int c = 0; c < record.count(); ++c)
                    expected.last() << query.value(c);
            }
            ReadRows quick = data.rows(sql, values.at(i)).value();
            QList<QVariantList> walked;
            ASSERT_TRUE(data.each(sql, values.at(i),
                                  [&](const RowView &r) {
                                      walked.append(QVariantList());
                                      for (int c = 0; c < record.count(); ++c)
                                          walked.last() << r.value(c);
                                      return true;
                                  })
                            .ok());
            EXPECT_EQ(walked, expected) << qPrintable(sql);
            for (qsizetype r = 0; r < std::min(walked.size(), expected.size()); ++r)
                for (int c = 0; c < record.count(); ++c)
                    EXPECT_EQ(walked.at(r).at(c).metaType(), expected.at(r).at(c).metaType()) << qPrintable(sql);
            const QStringList column = data.column(sql, values.at(i)).value();
            const QVariant first = data.scalar(sql, values.at(i)).value();
            int row = 0;
            for (const QVariantList &want : expected) {
                ASSERT_TRUE(quick.next()) << qPrintable(sql);
                if (row == 0) {
                    EXPECT_EQ(first, want.at(0)) << qPrintable(sql);
                    EXPECT_EQ(first.metaType(), want.at(0).metaType()) << qPrintable(sql);
                }
                EXPECT_EQ(column.value(row), want.at(0).toString()) << qPrintable(sql);
                for (int c = 0; c < record.count(); ++c) {
                    EXPECT_EQ(quick.value(c), want.at(c)) << qPrintable(sql) << " column " << c;
                    EXPECT_EQ(quick.value(c).isNull(), want.at(c).isNull()) << qPrintable(sql) << " column " << c;
                    EXPECT_EQ(quick.value(record.fieldName(c)), want.at(c)) << qPrintable(sql);
                }
                ++row;
            }
            EXPECT_FALSE(quick.next()) << qPrintable(sql);
            EXPECT_EQ(quick.size(), row);
            EXPECT_EQ(column.size(), row);
            if (row == 0) {
                EXPECT_FALSE(first.isValid()) << qPrintable(sql);
            }
        }
}

// A quick read that fails says why in words; on the server, where the failure ends the transaction, the
// transaction it ran in then cannot commit.
TEST(Tdata, AKeptQueryFollowsATableThatWidened)
{
    SQLITE_ONLY();
    TestDatabase db;
    db.exec(QStringLiteral("insert into 单位(编号,单位名,进制) values('01','个',1)"));
    const QString all = QStringLiteral("select * from 单位 where 编号=?");
    const int before = db.data().rows(all, {QStringLiteral("01")}).value().columns();
    db.exec(QStringLiteral("alter table 单位 add column 备注二 text not null default '新'"));
    ReadRows after = db.data().rows(all, {QStringLiteral("01")}).value();
    ASSERT_EQ(after.columns(), before + 1);
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.value(QStringLiteral("备注二")).toString(), QStringLiteral("新"));
}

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
