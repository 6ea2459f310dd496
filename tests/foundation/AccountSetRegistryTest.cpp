/*
 * Drives AccountSetRegistry end to end, with a fresh program folder for each test. add copies the
 * seed database into a new folder named after the set's code, and remove renames that folder
 * aside. change and remove refuse the demo set, and open reports a list database that is missing
 * or damaged. openAccountSetData is then expected to point the data-source file and the
 * openAccountSet() state at the chosen set's folder. It must turn a missing, damaged, too-new or
 * badly configured database into one user message, keeping the specific reason and file in the
 * error detail. Each test needs registry.open() to succeed before add, find or list are used.
 */
#include "foundation/logic/accountsets/AccountSetRegistry.h"
#include "foundation/logic/accountsets/AccountSetOpening.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/accountsets/DataSourceFile.h"
#include "foundation/logic/accountsets/SeedDatabase.h"
#include "foundation/logic/database/Schema.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/BuiltInOperator.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Codes are the prefix ZT00 followed by the next number with no padding: the first add gives
// ZT001, the ninth ZT009 and the tenth ZT0010, not ZT010.
TEST(AccountSetRegistry, CodesFollowTheHighestAutoid)
{
    ProgramFolderFixture p;
    AccountSetRegistry registry(p.folder);
    ASSERT_TRUE(registry.open().ok());
    QStringList codes;
    for (int i = 1; i <= 10; ++i) {
        Result<TAccountSet> added = registry.add(p.fields(QStringLiteral("账套%1").arg(i)));
        ASSERT_TRUE(added.ok()) << added.error().message.toStdString();
        codes << added->ztcode;
    }
    EXPECT_EQ(codes.first(), QStringLiteral("ZT001"));
    EXPECT_EQ(codes[8], QStringLiteral("ZT009"));
    EXPECT_EQ(codes[9], QStringLiteral("ZT0010"));
    // Each set's folder is the program folder plus its code, and it holds its own KVLR.db;
    // ztadpath keeps the trailing slash.
    EXPECT_TRUE(QFile::exists(p.folder + QStringLiteral("ZT0010/KVLR.db")));
    EXPECT_EQ(registry.find(QStringLiteral("ZT0010"))->ztadpath, p.folder + QStringLiteral("ZT0010/"));

    // deleting the newest set frees its code; its folder stays under a time-stamped name
    FixedClock clock(QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3)));
    // The FixedClock is set before remove so that the renamed folder's suffix is known: the code
    // followed by the clock's year, month, day, hour, minute and second as digits. With ZT0010
    // gone, ZT009 is the highest, so the next add gets ZT0010 again.
    ASSERT_TRUE(registry.remove(QStringLiteral("ZT0010")).ok());
    EXPECT_TRUE(QFile::exists(p.folder + QStringLiteral("ZT001020240105090703/KVLR.db")));
    Result<TAccountSet> again = registry.add(p.fields(QStringLiteral("新账套")));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->ztcode, QStringLiteral("ZT0010"));
}

TEST(AccountSetRegistry, RefusesDuplicateNamesButChangeMayKeepOne)
{
    ProgramFolderFixture p;
    AccountSetRegistry registry(p.folder);
    ASSERT_TRUE(registry.open().ok());
    ASSERT_TRUE(registry.add(p.fields(QStringLiteral("甲"))).ok());
    ASSERT_TRUE(registry.add(p.fields(QStringLiteral("乙"))).ok());
    // The name is trimmed before the duplicate check, so surrounding spaces do not make a new
    // name.
    Result<TAccountSet> dup = registry.add(p.fields(QStringLiteral(" 甲 ")));
    ASSERT_FALSE(dup.ok());
    EXPECT_EQ(dup.error().message, QStringLiteral("已有此套账名称!,请重新选择其它的名称"));
    // The test expects change to accept a name that ZT001 already holds, while add refused the
    // same name above.
    EXPECT_TRUE(registry.change(QStringLiteral("ZT002"), p.fields(QStringLiteral("甲"))).ok());
    EXPECT_EQ(registry.find(QStringLiteral("ZT002"))->ztname, QStringLiteral("甲"));
    // checkAccountSetFields is tested on its own: a name that is only a space counts as empty, and
    // a null company gets the company message.
    EXPECT_EQ(checkAccountSetFields({QStringLiteral(" "), QStringLiteral("x")}).error().message,
              QStringLiteral("请输入账套名称!"));
    EXPECT_EQ(checkAccountSetFields({QStringLiteral("x"), QString()}).error().message,
              QStringLiteral("请输入公司名称!"));
}

TEST(AccountSetRegistry, ExistingDatabaseInTargetFolderIsKept)
{
    ProgramFolderFixture p;
    // A KVLR.db already in the folder the next code would use makes add fail rather than overwrite
    // it, and no row is added to the list.
    QDir().mkpath(p.folder + QStringLiteral("ZT001"));
    QFile existing(p.folder + QStringLiteral("ZT001/KVLR.db"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("someone's data");
    existing.close();
    AccountSetRegistry registry(p.folder);
    ASSERT_TRUE(registry.open().ok());
    Result<TAccountSet> added = registry.add(p.fields(QStringLiteral("甲")));
    ASSERT_FALSE(added.ok());
    EXPECT_TRUE(added.error().message.contains(QStringLiteral("账套创建失败")));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("someone's data"));
    EXPECT_TRUE(registry.list()->isEmpty());
}

TEST(AccountSetRegistry, MissingSeedOrRegistryIsReported)
{
    ProgramFolderFixture p;
    // Without the seed file in sourcedata, add has nothing to copy; it fails with the
    // missing-source message and lists nothing.
    QFile::remove(p.folder + QStringLiteral("sourcedata/KVLR.db"));
    AccountSetRegistry registry(p.folder);
    ASSERT_TRUE(registry.open().ok());
    Result<TAccountSet> added = registry.add(p.fields(QStringLiteral("甲")));
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error().message, QStringLiteral("原数据库文件不存在！账套创建失败!"));
    EXPECT_TRUE(registry.list()->isEmpty());

    // With the list database myztdb.db gone, open fails and must not create an empty one in its
    // place.
    QFile::remove(p.folder + QStringLiteral("myztdb.db"));
    AccountSetRegistry none(p.folder);
    EXPECT_EQ(none.open().error().message, QStringLiteral("打开套账数据库失败，请检查!"));
    EXPECT_FALSE(QFile::exists(p.folder + QStringLiteral("myztdb.db")));

    QFile garbage(p.folder + QStringLiteral("myztdb.db"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // 2048 bytes of 'z' are not a SQLite file, so opening the list fails with the same message as
    // a missing one.
    garbage.write(QByteArray(2048, 'z'));
    garbage.close();
    AccountSetRegistry damaged(p.folder);
    EXPECT_EQ(damaged.open().error().message, QStringLiteral("打开套账数据库失败，请检查!"));
}

TEST(AccountSetRegistry, DemoSetCannotBeChangedOrDeletedAndOpensFromProgramFolder)
{
    ProgramFolderFixture p;
    AccountSetRegistry registry(p.folder);
    ASSERT_TRUE(registry.open().ok());
    // The set added first becomes ZT001, which isDemo() reports as the demo set below.
    ASSERT_TRUE(registry.add({QStringLiteral("演示账套"), QStringLiteral("演示")}).ok());
    {
        // the stored path says elsewhere; the demo set still opens the program folder's ZT001
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit-registry"));
        db.setDatabaseName(p.folder + QStringLiteral("myztdb.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("update zhangtao set ztadpath='/elsewhere/'"));
        db.close();
    }
    // removeDatabase comes after the block so the QSqlDatabase handle is already destroyed; Qt
    // warns when a connection still in use is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("edit-registry"));
    const TAccountSet demo = *registry.find(QStringLiteral("ZT001"));
    ASSERT_TRUE(demo.isDemo());
    EXPECT_EQ(registry.change(demo.ztcode, p.fields(QStringLiteral("x"))).error().message,
              QStringLiteral("演示账套不能修改！"));
    EXPECT_EQ(registry.remove(demo.ztcode).error().message, QStringLiteral("演示账套不能删除！"));
    // folderOf ignores the stored ztadpath for the demo set and gives the program folder's ZT001.
    EXPECT_EQ(registry.folderOf(demo), p.folder + QStringLiteral("ZT001/"));

    Tdata data;
    // Opening the set also records its database in the data-source file, and its code and folder
    // in the openAccountSet() state.
    ASSERT_TRUE(openAccountSetData(data, registry, demo).ok());
    EXPECT_EQ(datasource::DatabaseFile(), p.folder + QStringLiteral("ZT001/KVLR.db"));
    EXPECT_EQ(openAccountSet().AccountSetCode, QStringLiteral("ZT001"));
    EXPECT_EQ(openAccountSet().AccountSetFolder, p.folder + QStringLiteral("ZT001/"));
}

// A set whose database is missing, or one the engine refuses: the person is told in words, the engine's own text of
// it stays with the error for the log, and nothing is made in its place.
TEST(AccountSetRegistry, OpeningASetWithoutASoundDatabaseFails)
{
    // reason is looked for in the error detail and logged in engineReason(). The missing case
    // gives both as empty text, which any text contains, so it is checked by message and size
    // alone.
    const struct {
        const char *name;
        QByteArray bytes; // empty: no database at all
        const char *reason, *logged;
    } cases[] = {
        {"missing", {}, "", ""},
        {"not a database", QByteArray(4096, 'x'), "数据库文件已损坏", "not a database"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own program folder, so the removed or overwritten database does not
        // carry into the next case.
        ProgramFolderFixture p;
        AccountSetRegistry registry(p.folder);
        ASSERT_TRUE(registry.open().ok());
        const TAccountSet set = *registry.add(p.fields(QStringLiteral("甲")));
        const QString database = p.folder + QStringLiteral("ZT001/KVLR.db");
        QFile file(database);
        // An empty case removes the database; otherwise the file is truncated and then overwritten
        // with the case's bytes.
        ASSERT_TRUE(c.bytes.isEmpty() ? file.remove() : file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (!c.bytes.isEmpty()) {
            file.write(c.bytes);
            file.close();
        }
        Tdata data;
        Result<void> opened = openAccountSetData(data, registry, set);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().message, QStringLiteral("数据库出错!"));
        EXPECT_TRUE(opened.error().detail.contains(QString::fromUtf8(c.reason))) << opened.error().detail.toStdString();
        EXPECT_TRUE(engineReason(opened.error()).contains(QString::fromUtf8(c.logged)))
            << engineReason(opened.error()).toStdString();
        // A missing file reports size 0, the same as the empty case, so the open must not have
        // left a non-empty file behind.
        EXPECT_EQ(QFileInfo(database).size(), c.bytes.size()); // nothing made or written in its place
    }
}

TEST(AccountSetRegistry, NewSetFromTheSeedLogsInAs947WithEveryRight)
{
    ProgramFolderFixture p;
    // The seed is written into sourcedata first, so add copies this database rather than the
    // fixture's own.
    ASSERT_TRUE(writeSeedDatabase(p.folder + QStringLiteral("sourcedata/KVLR.db")).ok());
    AccountSetRegistry registry(p.folder);
    ASSERT_TRUE(registry.open().ok());
    Result<TAccountSet> added = registry.add(p.fields(QStringLiteral("新店")));
    ASSERT_TRUE(added.ok());

    Tdata data;
    ASSERT_TRUE(data.open(added->ztadpath + QStringLiteral("KVLR.db")).ok());
    // Operator 947 logs in with an empty password and must hold each right that OperatorRights()
    // lists.
    Result<OperatorIdentity> login = checkOperatorLogin(data, QStringLiteral("947"), QString());
    ASSERT_TRUE(login.ok()) << login.error().message.toStdString();
    EXPECT_EQ(login->name, QStringLiteral("系统管理员"));
    for (const QString &right : OperatorRights()) {
        SCOPED_TRACE(right.toStdString());
        EXPECT_TRUE(*HasRight(data, QStringLiteral("947"), right));
    }
    // Writing the seed again keeps one 947.
    ASSERT_TRUE(addBuiltInOperator(data).ok());
    // Running addBuiltInOperator on a database that already has 947 leaves a single row in 权限密码.
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from 权限密码"))->toInt(), 1);
}

TEST(AccountSetRegistry, DemoSetIsListedOnce)
{
    ProgramFolderFixture p;
    AccountSetRegistry registry(p.folder);
    ASSERT_TRUE(registry.open().ok());
    const AccountSetFields demo{QStringLiteral("演示账套"), QStringLiteral("演示商贸有限公司")};
    // listDemoSet is called twice; the second call must add no row, leaving one demo set with the
    // program-folder path.
    ASSERT_TRUE(registry.listDemoSet(demo).ok());
    ASSERT_TRUE(registry.listDemoSet(demo).ok());
    ASSERT_EQ(registry.list()->size(), 1);
    EXPECT_EQ(registry.find(QStringLiteral("ZT001"))->ztadpath, p.folder + QStringLiteral("ZT001/"));
    EXPECT_TRUE(registry.find(QStringLiteral("ZT001"))->isDemo());
}

TEST(AccountSetRegistry, ABadDataSourceFileSaysWhyAndWhereAndStopsOnlyItsOwnSet)
{
    ProgramFolderFixture p;
    AccountSetRegistry registry(p.folder);
    ASSERT_TRUE(registry.open().ok());
    // Two sets are added so that a broken dbserver.ini in 乙's folder can be shown to stop only 乙.
    const TAccountSet good = *registry.add(p.fields(QStringLiteral("甲")));
    const TAccountSet bad = *registry.add(p.fields(QStringLiteral("乙")));
    const QString serverFile = registry.folderOf(bad) + QStringLiteral("dbserver.ini");
    const struct {
        const char *name;
        QByteArray text;
        const char *reason;
    } cases[] = {
        {"empty", "", "缺少"},
        {"saved as UTF-8", QStringLiteral("[PostgreSQL]\r\nHost=服务器\r\nDatabase=账套\r\nUser=收银\r\n").toUtf8(),
         "GBK"},
        {"port not a number", "[PostgreSQL]\r\nHost=shop\r\nPort=abc\r\nDatabase=zt\r\nUser=till\r\n", "Port=abc"},
        {"no user", "[PostgreSQL]\r\nHost=shop\r\nDatabase=zt\r\n", "User"},
    };
    // The same file is rewritten for each case. The detail must hold the case's reason and the
    // file's path with native separators.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(serverFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        Tdata data;
        Result<void> opened = openAccountSetData(data, registry, bad);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().message, QStringLiteral("数据库出错!"));
        EXPECT_TRUE(opened.error().detail.contains(QString::fromUtf8(c.reason))) << opened.error().detail.toStdString();
        EXPECT_TRUE(opened.error().detail.contains(QDir::toNativeSeparators(serverFile)));
        // The good set still opens with the same Tdata right after each failure of the bad one.
        EXPECT_TRUE(openAccountSetData(data, registry, good).ok()) << "the other set still opens";
    }

    // a data-source file that is not GBK is kept aside and stops no set
    const QByteArray damaged = QStringLiteral("[qmxslj]\r\nDatabaseFile=/家/账套/KVLR.db\r\n").toUtf8();
    // The shared data-source file at iniPath() is filled with UTF-8 text, which is not GBK.
    QFile odbc(datasource::iniPath());
    ASSERT_TRUE(odbc.open(QIODevice::WriteOnly | QIODevice::Truncate));
    odbc.write(damaged);
    odbc.close();
    Tdata data;
    Result<void> opened = openAccountSetData(data, registry, good);
    ASSERT_TRUE(opened.ok()) << opened.error().detail.toStdString();
    // The open rewrites DatabaseFile to the good set's database in spite of the damaged file.
    EXPECT_EQ(datasource::DatabaseFile(), registry.folderOf(good) + QStringLiteral("KVLR.db"));
    // The damaged file is kept exactly once beside the original, under its name plus .damaged- and
    // a suffix, with its bytes unchanged.
    const QFileInfoList aside =
        QFileInfo(datasource::iniPath())
            .dir()
            .entryInfoList({QFileInfo(datasource::iniPath()).fileName() + QStringLiteral(".damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(aside.first().absoluteFilePath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
}

TEST(AccountSetRegistry, ASetOfANewerProgramIsRefusedInItsOwnWords)
{
    SQLITE_ONLY();
    ProgramFolderFixture p;
    AccountSetRegistry registry(p.folder);
    ASSERT_TRUE(registry.open().ok());
    const TAccountSet set = *registry.add(p.fields(QStringLiteral("甲")));
    {
        // The version is written one above schema::currentVersion() inside its own scope, so this
        // Tdata is closed before the set is opened again.
        Tdata data;
        ASSERT_TRUE(data.open(registry.folderOf(set) + QStringLiteral("KVLR.db")).ok());
        ASSERT_TRUE(data.run(data.dialect().writeVersion(schema::currentVersion() + 1)).ok());
    }
    Tdata data;
    Result<void> opened = openAccountSetData(data, registry, set);
    ASSERT_FALSE(opened.ok());
    // The refusal uses the schema's own newer-version sentence as the user message.
    EXPECT_EQ(opened.error().message, schema::newerVersionMessage());
}
