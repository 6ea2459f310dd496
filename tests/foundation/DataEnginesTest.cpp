// The data module on both engines: what it refuses at opening, transactions that could not begin, sets on a
// server, the GBK order and two connections working on one set.
#include "foundation/logic/accountsets/AccountSetRegistry.h"
#include "foundation/logic/accountsets/ServerSets.h"
#include "foundation/logic/database/PreparedStatement.h"
#include "foundation/logic/database/SessionName.h"
#include "foundation/logic/database/SetLock.h"
#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/database/StatementCache.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/logic/operators/OperatorAdmin.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "tests/support/LostCommit.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

namespace {

// A second program on the same set, holding the lock that an action of the first one needs.
void holdWriteLock(Tdata &other, const QString &table)
{
    if (other.dialect().isServer()) {
        ASSERT_TRUE(other.run(QStringLiteral("begin")).ok());
        ASSERT_TRUE(other.run(QStringLiteral("lock table %1 in exclusive mode").arg(table)).ok());
    } else {
        ASSERT_TRUE(other.run(QStringLiteral("begin immediate")).ok());
    }
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(Tdata, RefusesADatabaseItDidNotMakeAndLeavesItAsItWas)
{
    SQLITE_ONLY();
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    writeFile(empty, {});
    const QString foreign = dir.filePath(QStringLiteral("foreign.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("create table notes(x text)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
    writeFile(garbage, QByteArray(4096, 'x'));

    const struct {
        QString file;
        QString reason;
    } cases[] = {{empty, QStringLiteral("不是本程序的账套数据库")},
                 {foreign, QStringLiteral("不是本程序的账套数据库")},
                 {garbage, QStringLiteral("数据库文件已损坏")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const qint64 size = QFileInfo(c.file).size();
        Tdata data;
        Result<void> opened = data.open(c.file);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().message, QStringLiteral("数据库出错!"));
        EXPECT_TRUE(opened.error().detail.contains(c.reason)) << opened.error().detail.toStdString();
        ScriptedPrompts prompts; // the reason, in words, is shown
        showError(opened.error());
        EXPECT_TRUE(prompts.last().contains(c.reason)) << prompts.last().toStdString();
        EXPECT_FALSE(data.isOpen());
        EXPECT_EQ(QFileInfo(c.file).size(), size); // no schema was written into it
    }
}

TEST(Tdata, ReadOnlyFileOrFolderIsNamedAtOpening)
{
    SQLITE_ONLY();
    TestDatabase db;
    db.data().close();
    const QString file = db.file();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser);
    Tdata data;
    Result<void> opened = data.open(file);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().message, QStringLiteral("数据库出错!"));
    EXPECT_TRUE(opened.error().detail.contains(QStringLiteral("只读"))) << opened.error().detail.toStdString();
    EXPECT_TRUE(opened.error().detail.contains(file));

    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    const QString folder = QFileInfo(file).absolutePath();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    opened = data.open(file);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().detail.contains(folder)) << opened.error().detail.toStdString();
    EXPECT_TRUE(data.open(file).ok());
}

TEST(TransactionScope, ScopeThatDidNotBeginLetsNothingThrough)
{
    SQLITE_ONLY(); // a server's BEGIN takes no lock; its waits are per statement (next test)
    TestDatabase db;
    Tdata other;
    ASSERT_TRUE(other.open(db.source()).ok());
    holdWriteLock(other, QStringLiteral("单位"));
    ASSERT_TRUE(db.data().setLockTimeout(0).ok());
    {
        TransactionScope tx(db.data());
        EXPECT_FALSE(tx.started());
        Result<QSqlQuery> written =
            db.data().run(QStringLiteral("insert into 单位(编号,单位名,进制) values('01','个',1)"));
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().message, QStringLiteral("数据库正忙，请稍后再试!"));
        TransactionScope inner(db.data());
        EXPECT_FALSE(inner.started());
        EXPECT_EQ(tx.commit().error().message, QStringLiteral("数据库正忙，请稍后再试!"));
    }
    ASSERT_TRUE(other.run(QStringLiteral("rollback")).ok());
    EXPECT_EQ(db.count(QStringLiteral("单位")), 0); // statements run again once the scope is gone
}

TEST(TransactionScope, BusyDatabaseStopsAnActionBeforeItWritesAnything)
{
    TestDatabase db;
    db.addOperator(QStringLiteral("001"), QStringLiteral("甲"));
    db.addOperator(QStringLiteral("947"), QStringLiteral("系统管理员"), {QStringLiteral("增加操作员")});
    const int logRows = db.count(QStringLiteral("日志"));
    Tdata other;
    ASSERT_TRUE(other.open(db.source()).ok());
    holdWriteLock(other, QStringLiteral("权限密码"));
    ASSERT_TRUE(db.data().setLockTimeout(1).ok());
    TOperator op{QStringLiteral("006"), QStringLiteral("钱"), QStringLiteral("经理"), QString(), {}};
    const OperatorContext by{QStringLiteral("947"), QStringLiteral("系统管理员")};
    Result<void> saved = saveOperator(db.data(), op, QString(), by);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().message, QStringLiteral("数据库正忙，请稍后再试!"))
        << saved.error().message.toStdString() << saved.error().detail.toStdString();
    ASSERT_TRUE(other.run(QStringLiteral("rollback")).ok());
    EXPECT_EQ(db.count(QStringLiteral("权限密码"), QStringLiteral("工号='006'")), 0);
    EXPECT_EQ(db.count(QStringLiteral("日志")), logRows);
    EXPECT_TRUE(saveOperator(db.data(), op, QString(), by).ok()); // and works once free
}

// A quick read that waits too long for another program's lock fails as busy, and its transaction with it.
TEST(TransactionScope, AQuickReadKeptWaitingIsBusyAndEndsItsTransaction)
{
    SERVER_ONLY(); // reads never wait on SQLite's write lock
    TestDatabase db;
    db.exec(QStringLiteral("insert into 单位(编号,单位名,进制) values('01','个',1)"));
    const QString sql = QStringLiteral("select 单位名 from 单位 where 编号=?");
    ASSERT_EQ(db.data().scalar(sql, {QStringLiteral("01")}).value().toString(), QStringLiteral("个"));
    Tdata other;
    ASSERT_TRUE(other.open(db.source()).ok());
    ASSERT_TRUE(other.run(QStringLiteral("begin")).ok());
    ASSERT_TRUE(other.run(QStringLiteral("lock table 单位 in access exclusive mode")).ok());
    ASSERT_TRUE(db.data().setLockTimeout(1).ok());
    {
        TransactionScope tx(db.data());
        ASSERT_TRUE(tx.started());
        db.exec(QStringLiteral("insert into 客户(编码,公司名) values('K1','甲')"));
        Result<ReadRows> read = db.data().rows(sql, {QStringLiteral("01")});
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().message, QStringLiteral("数据库正忙，请稍后再试!"));
        EXPECT_EQ(read.error().kind, ErrorKind::Busy);
        EXPECT_FALSE(db.data().scalar(sql, {QStringLiteral("01")}).ok());
        EXPECT_FALSE(tx.commit().ok());
    }
    ASSERT_TRUE(other.run(QStringLiteral("rollback")).ok());
    EXPECT_EQ(db.count(QStringLiteral("客户")), 0);
    EXPECT_EQ(db.data().column(sql, {QStringLiteral("01")}).value(), QStringList(QStringLiteral("个")));
}

TEST(GbkOrder, SameOnBothEngines)
{
    TestDatabase db;
    // ASCII first, then the GBK extension (喆 86B4, 犇 A0C4) before GB2312 (阿 B0A2, 八 B0CB, 张 D5C5, 中 D6D0).
    const QStringList expected{QStringLiteral("Apple"), QStringLiteral("apple"),  QStringLiteral("喆"),
                               QStringLiteral("犇"),    QStringLiteral("阿"),     QStringLiteral("八"),
                               QStringLiteral("张三"),  QStringLiteral("张三丰"), QStringLiteral("中")};
    for (int i = expected.size() - 1; i >= 0; --i)
        db.exec(QStringLiteral("insert into 经手人(经手人) values(?)"), {expected[i]});
    EXPECT_EQ(*db.data().column(QStringLiteral("select 经手人 from 经手人 order by 经手人 collate GBK")), expected);
}

TEST(Tdata, ANullNumberIsBoundAsNullOnBothEngines)
{
    TestDatabase db;
    for (const QVariant &value : {QVariant(QMetaType::fromType<int>()), QVariant(QMetaType::fromType<qlonglong>()),
                                  QVariant(QMetaType::fromType<double>()), QVariant()}) {
        Result<QVariant> isNull = db.data().scalar(QStringLiteral("select cast(? as integer) is null"), {value});
        ASSERT_TRUE(isNull.ok()) << isNull.error().detail.toStdString();
        EXPECT_TRUE(isNull->toBool()) << value.typeName();
    }
    EXPECT_FALSE(db.data().scalar(QStringLiteral("select cast(? as integer) is null"), {0})->toBool());
}

TEST(TwoConnections, OnlyOneOfTwoApprovalsOfOneReceiptHolds)
{
    TestDatabase db;
    db.exec(QStringLiteral("insert into 进货主(单号,审核标志) values('JH20261201083000',0)"));
    Tdata office2;
    ASSERT_TRUE(office2.open(db.source()).ok());
    ASSERT_TRUE(office2.setLockTimeout(1).ok());
    const QString approve = QStringLiteral("update 进货主 set 审核标志=1 where 单号=? and 审核标志='0'");
    const QVariantList number{QStringLiteral("JH20261201083000")};

    TransactionScope first(db.data());
    Result<QSqlQuery> approved = db.data().run(approve, number);
    ASSERT_TRUE(approved.ok());
    EXPECT_EQ(approved->numRowsAffected(), 1);
    {
        // the second office meets the first one's lock: busy, nothing of it stays
        TransactionScope second(office2);
        Result<QSqlQuery> blocked = office2.run(approve, number);
        ASSERT_FALSE(blocked.ok());
        EXPECT_EQ(blocked.error().message, QStringLiteral("数据库正忙，请稍后再试!"));
    }
    ASSERT_TRUE(first.commit().ok());
    {
        // once the first has committed, the condition no longer holds: no second approval
        TransactionScope second(office2);
        Result<QSqlQuery> again = office2.run(approve, number);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again->numRowsAffected(), 0);
        ASSERT_TRUE(second.commit().ok());
    }
    EXPECT_EQ(db.count(QStringLiteral("进货主"), QStringLiteral("审核标志=1")), 1);
}

TEST(TwoConnections, DocumentNumbersOfTwoProgramsStayUnique)
{
    TestDatabase db;
    Tdata till;
    ASSERT_TRUE(till.open(db.source()).ok());
    QStringList numbers;
    for (int i = 0; i < 6; ++i) {
        Tdata &program = i % 2 ? till : db.data();
        TransactionScope tx(program);
        const QString number = MakeDocumentNumber(program, TDocumentKind::dkPurchaseReceipt).value();
        ASSERT_TRUE(program.run(QStringLiteral("insert into 进货主(单号) values(?)"), {number}).ok());
        ASSERT_TRUE(tx.commit().ok());
        numbers << number;
    }
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), 6);
    // and the unique index refuses a number taken by the other program
    EXPECT_FALSE(till.run(QStringLiteral("insert into 进货主(单号) values(?)"), {numbers.first()}).ok());
}

// On the server the number is chosen under a lock the saving transaction holds to its end: another program
// cannot take it meanwhile.
TEST(TwoConnections, TheNumberLockIsHeldToTheEndOfTheSavingTransaction)
{
    SERVER_ONLY(); // SQLite's write transaction is the lock
    TestDatabase db;
    Tdata other;
    ASSERT_TRUE(other.open(db.source()).ok());
    const QString tryLock = QStringLiteral("select pg_try_advisory_xact_lock(hashtext(?))");
    const QString table = documentKind(TDocumentKind::dkPurchaseReceipt).numberTable.toString();
    {
        TransactionScope tx(db.data());
        ASSERT_TRUE(TakeDocumentNumber(db.data(), TDocumentKind::dkPurchaseReceipt, {}).ok());
        EXPECT_FALSE(other.scalar(tryLock, {table}).value().toBool());
        ASSERT_TRUE(tx.commit().ok());
    }
    EXPECT_TRUE(other.scalar(tryLock, {table}).value().toBool());
}

// Two programs saving documents of one kind at the same moment: each number is made and written inside the
// saving transaction, and no two meet on one number.
TEST(TwoConnections, DocumentNumbersMadeAtOnceStayUnique)
{
    TestDatabase db;
    struct Program {
        QStringList numbers;
        QStringList failures;
    };
    auto work = [source = db.source()](Program *program) {
        Tdata data;
        if (Result<void> opened = data.open(source); !opened) {
            program->failures << opened.error().detail;
            return;
        }
        for (int i = 0; i < 25; ++i) {
            TransactionScope tx(data);
            const QString number = MakeDocumentNumber(data, TDocumentKind::dkPurchaseReceipt).value();
            Result<QSqlQuery> written = data.run(QStringLiteral("insert into 进货主(单号) values(?)"), {number});
            Result<void> committed = written ? tx.commit() : Result<void>(written.error());
            if (committed)
                program->numbers << number;
            else
                program->failures << committed.error().message + QLatin1Char(' ') + committed.error().detail;
        }
    };
    Program office, till;
    std::thread other(work, &till);
    work(&office);
    other.join();
    EXPECT_EQ((office.failures + till.failures).join(QLatin1Char('\n')).toStdString(), "");
    QStringList numbers = office.numbers + till.numbers;
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), 50);
    EXPECT_EQ(db.count(QStringLiteral("进货主")), 50);
}

TEST(TwoConnections, LostConnectionMidActionLeavesNothingAndSaysSo)
{
    SERVER_ONLY();
    TestDatabase db;
    Tdata till;
    ASSERT_TRUE(till.open(db.source()).ok());
    const QVariant pid = till.scalar(QStringLiteral("select pg_backend_pid()")).valueOr(QVariant());
    {
        TransactionScope tx(till);
        ASSERT_TRUE(till.run(QStringLiteral("insert into 进货主(单号) values('JH1')")).ok());
        ASSERT_TRUE(
            testserver::maintenanceStatement(QStringLiteral("select pg_terminate_backend(%1)").arg(pid.toInt())).ok());
        Result<QSqlQuery> next = till.run(QStringLiteral("insert into 进货子(单号) values('JH1')"));
        ASSERT_FALSE(next.ok());
        EXPECT_FALSE(next.error().message.isEmpty());
        Result<void> committed = tx.commit();
        ASSERT_FALSE(committed.ok());
        EXPECT_EQ(committed.error().message, QStringLiteral("保存失败，数据未写入!"));
    }
    EXPECT_EQ(db.count(QStringLiteral("进货主")), 0);
    EXPECT_EQ(db.count(QStringLiteral("进货子")), 0);
}

namespace {

// The server ends the connection of `data`; gives the ended backend.
int cutConnection(const Tdata &data)
{
    const int pid = data.scalar(QStringLiteral("select pg_backend_pid()")).valueOr(QVariant()).toInt();
    EXPECT_TRUE(testserver::endConnection(data).ok());
    return pid;
}

} // namespace

// After a lost connection the next action (a read, a rights check, a save) connects again once and goes on; a
// failure inside the action names the lost connection in words: never a busy database, never the rights.
TEST(LostConnection, NextActionConnectsAgainOnceAndGoesOn)
{
    SERVER_ONLY();
    TestDatabase db;
    const OperatorContext actor = db.actor({QStringLiteral("审核单据")});
    Tdata office;
    ASSERT_TRUE(office.open(db.source()).ok());
    const auto backend = [&office] {
        return office.scalar(QStringLiteral("select pg_backend_pid()")).valueOr(QVariant()).toInt();
    };

    int ended = cutConnection(office);
    Result<QVariant> read = office.scalar(QStringLiteral("select count(*) from 进货主"));
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    EXPECT_NE(backend(), ended);

    cutConnection(office);
    EXPECT_TRUE(requireRight(office, actor, QStringLiteral("审核单据")).ok());

    cutConnection(office);
    {
        TransactionScope tx(office);
        ASSERT_TRUE(office.write(QStringLiteral("insert into 进货主(单号) values(?)"), {QStringLiteral("JH1")}).ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    EXPECT_EQ(db.count(QStringLiteral("进货主")), 1);

    // lost inside the action: the action fails as a lost connection, nothing of it stays
    {
        TransactionScope tx(office);
        ASSERT_TRUE(office.write(QStringLiteral("insert into 进货主(单号) values(?)"), {QStringLiteral("JH2")}).ok());
        cutConnection(office);
        Result<void> right = requireRight(office, actor, QStringLiteral("审核单据"));
        ASSERT_FALSE(right.ok());
        EXPECT_EQ(right.error().kind, ErrorKind::Disconnected);
        for (const QString &message : {right.error().message, tx.commit().error().message}) {
            SCOPED_TRACE(message.toStdString());
            EXPECT_FALSE(message.contains(QStringLiteral("无法读取操作员的权限")));
            EXPECT_FALSE(message.contains(QStringLiteral("数据库正忙")));
            EXPECT_FALSE(message.trimmed().endsWith(QLatin1Char(':')));
        }
        EXPECT_TRUE(right.error().message.startsWith(QStringLiteral("与数据库的连接已断开")));
    }
    {
        TransactionScope tx(office);
        ASSERT_TRUE(office.write(QStringLiteral("insert into 进货主(单号) values(?)"), {QStringLiteral("JH3")}).ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    EXPECT_EQ(office.column(QStringLiteral("select 单号 from 进货主 order by 单号")).valueOr({}),
              (QStringList{QStringLiteral("JH1"), QStringLiteral("JH3")}));
    // the server's session list names the program, computer and process, after connecting again too
    EXPECT_EQ(office
                  .scalar(QStringLiteral("select application_name from pg_stat_activity where pid = "
                                         "pg_backend_pid()"))
                  .valueOr(QVariant())
                  .toString(),
              sessionname::of(QStringLiteral("storeledger")));
}

// A statement kept prepared across actions is prepared again on the connection made after a loss, one found at a
// commit whose answer was lost too.
TEST(LostConnection, AKeptStatementRunsOnTheNewConnection)
{
    SERVER_ONLY();
    TestDatabase db;
    Tdata office;
    ASSERT_TRUE(office.open(db.source()).ok());
    PreparedStatement others(std::as_const(office), QStringLiteral("select count(*) from 进货主 where 单号<>?"));
    StatementCache cache(office);
    const auto count = [&](const char *how) {
        SCOPED_TRACE(how);
        Result<QSqlQuery *> ran = others.run({QStringLiteral("JH0")});
        EXPECT_TRUE(ran.ok()) << ran.error().message.toStdString();
        EXPECT_TRUE(ran.ok() && (*ran)->next() && (*ran)->value(0).toInt() == 0);
        Result<int> changed = cache.write(QStringLiteral("update 进货主 set 摘要=? where 单号=?"),
                                          {QStringLiteral("x"), QStringLiteral("JH0")});
        EXPECT_TRUE(changed.ok()) << changed.error().message.toStdString();
    };
    count("first run");
    cutConnection(office);
    count("after the server ended the connection");
    {
        LostCommit lost;
        TransactionScope tx(office);
        ASSERT_TRUE(office.write(QStringLiteral("delete from 进货主 where 单号=?"), {QStringLiteral("JH0")}).ok());
        ASSERT_FALSE(tx.commit().ok());
    }
    count("after a commit whose answer was lost");
}

// Every way the program makes a statement reads after each of several drops in a row, the first action after each
// drop connecting again by itself: a statement prepared when it is made (alone or by a cache made for one action, as
// a stock query's), one kept between actions, the quick reads, a list's next page and its reload.
TEST(LostConnection, EveryKindOfStatementReadsAfterEachOfManyDropsInARow)
{
    SERVER_ONLY();
    TestDatabase db;
    db.exec(QStringLiteral("insert into 日志(日期,时间,工号,性质,操作内容) "
                           "select '2026-05-16','08:00:00','2','重要','查询' from generate_series(1,3000)"));
    Tdata office;
    ASSERT_TRUE(office.open(db.source()).ok());
    const Tdata &reader = office;
    const QString sql = QStringLiteral("select count(*) from 日志 where 性质=?");
    const QVariantList values{QStringLiteral("重要")};
    const auto counted = [](const Result<QVariant> &count) { return count.ok() && count->toInt() == 3000; };
    const auto ranCount = [](const Result<QSqlQuery *> &ran) {
        return ran.ok() && (*ran)->next() && (*ran)->value(0).toInt() == 3000;
    };
    PreparedStatement kept(reader, sql);
    StatementCache keptCache(reader);
    SqlListModel list;
    ASSERT_TRUE(list.load(office, QStringLiteral("select 工号 from 日志 where 性质=? order by 工号"), values).ok());
    const struct {
        const char *name;
        std::function<bool()> read;
    } kinds[] = {
        {"a statement prepared when it is made",
         [&] {
             PreparedStatement made(reader, sql);
             return made.prepare().ok() && ranCount(made.run(values));
         }},
        {"a statement cache made for one action", [&] { return counted(StatementCache(reader).value(sql, values)); }},
        {"a writer's statement cache made for one action",
         [&] { return counted(StatementCache(office).value(sql, values)); }},
        {"a statement kept between actions", [&] { return ranCount(kept.run(values)); }},
        {"a statement cache kept between actions", [&] { return counted(keptCache.value(sql, values)); }},
        {"rows()",
         [&] {
             Result<ReadRows> rows = office.rows(sql, values);
             return rows.ok() && rows.value().next() && rows.value().value(0).toInt() == 3000;
         }},
        {"scalar()", [&] { return counted(office.scalar(sql, values)); }},
        {"each()",
         [&] {
             int count = 0;
             const auto read = [&count](const RowView &row) {
                 count = row.value(0).toInt();
                 return false;
             };
             return office.each(sql, values, read).ok() && count == 3000;
         }},
        {"a list's next page",
         [&] {
             const int before = list.rowCount();
             list.fetchMore();
             return list.rowCount() > before;
         }},
        {"a list read again", [&] { return list.reload(office).ok() && list.rowCount() > 0; }},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.name);
        ASSERT_TRUE(kind.read()); // what the connection keeps of it before the first drop
        for (int drop = 1; drop <= 3; ++drop) {
            SCOPED_TRACE(drop);
            const int ended = cutConnection(office);
            EXPECT_TRUE(kind.read());
            EXPECT_NE(office.scalar(QStringLiteral("select pg_backend_pid()")).valueOr(QVariant()).toInt(), ended);
        }
    }
}

// A lost connection with no reason from the driver reads as the words alone, without a trailing colon.
TEST(LostConnection, WordsWithoutAReasonEndWithoutAColon)
{
    for (const DataSource::Engine engine : {DataSource::Engine::SQLite, DataSource::Engine::PostgreSQL}) {
        const AppError e = statementError(QStringLiteral("select 1"),
                                          QSqlError(QString(), QString(), QSqlError::ConnectionError), engine);
        EXPECT_EQ(e.message, QStringLiteral("与数据库的连接已断开，操作未完成"));
        EXPECT_EQ(e.kind, ErrorKind::Disconnected);
    }
}

// Whether a server's answer came is read from its SQLSTATE, never from the client library's words: without one (the
// connection ended, reset or timed out, in English, in Chinese or in TLS's words) or with one of classes 08 and 57P,
// a failed statement is a lost connection; with another, words in the text change nothing. SQLite's failures are
// read by its own codes, as ever.
TEST(LostConnection, IsKnownByTheServersCodeNeverByTheLibrarysWords)
{
    using Engine = DataSource::Engine;
    const QString lost = QStringLiteral("与数据库的连接已断开，操作未完成");
    const struct {
        const char *name;
        Engine engine;
        QString code, text;
        QString words;
        ErrorKind kind;
    } cases[] = {
        {"the library's Chinese", Engine::PostgreSQL, QString(),
         QStringLiteral(
             "服务器意外地关闭了联接\n\t这种现象通常意味着服务器在处理请求之前\n或者正在处理请求的时候意外中止"),
         lost, ErrorKind::Disconnected},
        {"TLS's end", Engine::PostgreSQL, QString(), QStringLiteral("SSL SYSCALL error: EOF detected"), lost,
         ErrorKind::Disconnected},
        {"a timeout", Engine::PostgreSQL, QString(),
         QStringLiteral("could not receive data from server: Connection timed out"), lost, ErrorKind::Disconnected},
        {"the server ending the session", Engine::PostgreSQL, QStringLiteral("57P01"),
         QStringLiteral("terminating connection due to administrator command"), lost, ErrorKind::Disconnected},
        {"a connection failure", Engine::PostgreSQL, QStringLiteral("08006"), QStringLiteral("connection failure"),
         lost, ErrorKind::Disconnected},
        {"the server's refusal naming a closed connection", Engine::PostgreSQL, QStringLiteral("P0001"),
         QStringLiteral("server closed the connection"), QStringLiteral("数据库的触发器拒绝了此操作，操作未完成"),
         ErrorKind::Driver},
        {"SQLite without a code of its own", Engine::SQLite, QString(), QStringLiteral("Parameter count mismatch"),
         QStringLiteral("数据库操作失败"), ErrorKind::Driver},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const AppError e = statementError(
            QStringLiteral("COMMIT"),
            QSqlError(QStringLiteral("Unable to fetch row"), c.text, QSqlError::StatementError, c.code), c.engine);
        EXPECT_EQ(e.message, c.words);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_TRUE(engineReason(e).contains(c.text)) << engineReason(e).toStdString();
    }
}

namespace {

// A restore's door on the set's database, closed as a restore closes it: by a session of the maintenance database,
// until this is gone.
class DoorClosed {
  public:
    explicit DoorClosed(const QString &database)
    {
        QSqlDatabase db = testserver::maintenanceConnection(QString::fromLatin1(kName));
        QSqlQuery closing(db);
        if (!db.isOpen() || !closing.prepare(serverdoor::closing())) return;
        closing.addBindValue(database);
        m_closed = closing.exec() && closing.next() && closing.value(0).toBool();
    }
    ~DoorClosed()
    {
        QSqlDatabase::database(kName, false).close(); // the door opens with the session's end
        QSqlDatabase::removeDatabase(kName);
    }
    DoorClosed(const DoorClosed &) = delete;
    DoorClosed &operator=(const DoorClosed &) = delete;
    bool closed() const { return m_closed; }

  private:
    static constexpr const char *kName = "restore-door";
    bool m_closed = false;
};

Result<void> done(const auto &result)
{
    if (result) return {};
    return result.error();
}

// What a refusal shows, less the names of the server, the database and the user it gives: no English is left.
void expectNoEnglish(const AppError &refusal, const DataSource &source)
{
    QString shown = refusal.message + QLatin1Char('\n') + refusal.detail;
    for (const QString &name : {source.host, source.database, source.user})
        shown.remove(name);
    EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
}

} // namespace

// While a restore's door is shut a program is refused in the door's words, at its start and when it connects again
// after its session ended, whatever it was doing; once the door opens it goes on.
TEST(RestoreDoor, AProgramIsRefusedInTheDoorsWordsAtItsStartAndAtAReconnect)
{
    SERVER_ONLY();
    TestDatabase db;
    Tdata office;
    ASSERT_TRUE(office.open(db.source()).ok());
    const Tdata &reader = office;
    const QString sql = QStringLiteral("select count(*) from 日志");
    PreparedStatement kept(reader, sql);
    SqlListModel list;
    ASSERT_TRUE(list.load(office, QStringLiteral("select 工号 from 日志")).ok());
    const struct {
        const char *name;
        std::function<Result<void>()> act;
    } cases[] = {
        {"a program's start",
         [&] {
             Tdata till;
             return till.open(db.source());
         }},
        {"a read", [&] { return done(office.scalar(sql)); }},
        {"an action's transaction",
         [&] {
             TransactionScope tx(office);
             return tx.commit();
         }},
        {"a statement kept between actions", [&] { return done(kept.run({})); }},
        {"a list read again", [&] { return list.reload(office); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            DoorClosed door(db.source().database);
            ASSERT_TRUE(door.closed());
            cutConnection(office);
            const Result<void> refused = c.act();
            ASSERT_FALSE(refused.ok());
            const QString shown = refused.error().message + QLatin1Char('\n') + refused.error().detail;
            EXPECT_TRUE(shown.contains(SetLock::restoreRunningWords())) << shown.toStdString();
            expectNoEnglish(refused.error(), db.source());
        }
        const Result<void> after = c.act();
        EXPECT_TRUE(after.ok()) << after.error().message.toStdString();
        ASSERT_TRUE(office.scalar(sql).ok()); // the office goes on too
    }
}

// A set's database that cannot be connected to by its name (a restore swapping it renames it while its door is shut)
// is refused in the door's words, at a start and at a reconnect; without a door in words of what failed, as is every
// other connection the server or the network refuses: never the client library's or the server's English.
TEST(RestoreDoor, ADatabaseThatCannotBeConnectedToIsRefusedInWords)
{
    SERVER_ONLY();
    DataSource missing = testserver::maintenance();
    missing.database = QStringLiteral("swapped_away");
    DataSource stranger = testserver::maintenance();
    stranger.user = QStringLiteral("nobody_here");
    DataSource nowhere = testserver::maintenance();
    nowhere.port = 1;
    const struct {
        const char *name;
        DataSource source;
        bool doorClosed;
        QString words;
    } cases[] = {
        {"no such database while its door is shut", missing, true, SetLock::restoreRunningWords()},
        {"no such database", missing, false, QStringLiteral("上没有账套数据库")},
        {"a role the server does not know", stranger, false, QStringLiteral("拒绝了连接")},
        {"no server at the address", nowhere, false, QStringLiteral("无法连接数据库服务器")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<DoorClosed> door;
        if (c.doorClosed) {
            ASSERT_TRUE(door.emplace(c.source.database).closed());
        }
        Tdata data;
        const Result<void> opened = data.open(c.source);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().message, QStringLiteral("数据库出错!"));
        EXPECT_TRUE(opened.error().detail.contains(c.words)) << opened.error().detail.toStdString();
        expectNoEnglish(opened.error(), c.source);
    }

    // a program connecting again while the restore swaps the set's database
    TestDatabase db;
    Tdata office;
    ASSERT_TRUE(office.open(db.source()).ok());
    const QString name = db.source().database;
    {
        DoorClosed door(name);
        ASSERT_TRUE(door.closed());
        cutConnection(office);
        db.data().close();
        ASSERT_TRUE(
            testserver::maintenanceStatement(QStringLiteral("alter database \"%1\" rename to \"%1_old\"").arg(name))
                .ok());
        const Result<QVariant> read = office.scalar(QStringLiteral("select count(*) from 日志"));
        ASSERT_TRUE(
            testserver::maintenanceStatement(QStringLiteral("alter database \"%1_old\" rename to \"%1\"").arg(name))
                .ok());
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().message, SetLock::restoreRunningWords());
        expectNoEnglish(read.error(), db.source());
    }
    EXPECT_TRUE(office.scalar(QStringLiteral("select count(*) from 日志")).ok());
}

TEST(ServerSets, NewSetOnAServerLogsInAs947)
{
    SERVER_ONLY();
    Result<DataSource> empty = testserver::freshDatabase(false);
    ASSERT_TRUE(empty.ok());
    QTemporaryDir program;
    ASSERT_TRUE(AccountSetRegistry::create(program.filePath(QStringLiteral("myztdb.db"))).ok());
    AccountSetRegistry registry(program.path() + QLatin1Char('/'));
    ASSERT_TRUE(registry.open().ok());
    AccountSetFields fields{QStringLiteral("门店"), QStringLiteral("某商行")};
    fields.server = *empty;
    Result<TAccountSet> added = registry.add(fields);
    ASSERT_TRUE(added.ok()) << added.error().detail.toStdString();
    EXPECT_FALSE(QFileInfo::exists(added->ztadpath + QStringLiteral("KVLR.db")));
    {
        Tdata data;
        ASSERT_TRUE(data.open(*empty).ok());
        EXPECT_TRUE(checkOperatorLogin(data, QStringLiteral("947"), QString()).ok());
    }
    // the same database cannot become a second new set
    fields.name = QStringLiteral("分店");
    Result<TAccountSet> again = registry.add(fields);
    ASSERT_FALSE(again.ok());
    EXPECT_TRUE(again.error().message.contains(QStringLiteral("已有数据表"))) << again.error().message.toStdString();
    testserver::dropDatabase(*empty);
}

// A server that refuses the user or cannot be reached is said in words naming them, never in the client library's
// English: by the connection test of the set editor and at opening.
TEST(ServerSets, RefusedOrUnreachableServerGivesTheReason)
{
    SERVER_ONLY();
    DataSource nobody = testserver::maintenance();
    nobody.user = QStringLiteral("nobody_here");
    // with a password: a server that asks for one then names the user it refuses
    Result<void> refused = serversets::testConnection(nobody, QStringLiteral("not-the-password"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, QStringLiteral("数据库出错!"));
    EXPECT_TRUE(refused.error().detail.contains(QStringLiteral("nobody_here"))) << refused.error().detail.toStdString();
    expectNoEnglish(refused.error(), nobody);

    DataSource nowhere = testserver::maintenance();
    nowhere.port = 1;
    Tdata data;
    Result<void> opened = data.open(nowhere);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().message, QStringLiteral("数据库出错!"));
    EXPECT_FALSE(opened.error().detail.isEmpty());
    expectNoEnglish(opened.error(), nowhere);

    EXPECT_TRUE(serversets::testConnection(testserver::maintenance()).ok());
}

TEST(ServerSets, PasswordFileIsPrivateAndKeepsOtherLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pgpass"));
    const QByteArray suites = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", path.toUtf8());
    writeFile(path, "other:5432:db:u:x\nshop:5432:old_zt:till:old\nshop:5432:zt:clerk:y\n");
    const DataSource server =
        DataSource::server(QStringLiteral("shop"), 5432, QStringLiteral("zt"), QStringLiteral("till"));
    ASSERT_TRUE(serversets::rememberPassword(server, QStringLiteral("a:b\\c")).ok());
    ASSERT_TRUE(serversets::rememberPassword(server, QStringLiteral("new")).ok());
    if (suites.isEmpty())
        qunsetenv("PGPASSFILE");
    else
        qputenv("PGPASSFILE", suites);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // one line for the role on every database of the server (a restore connects to more than the set's own)
    EXPECT_EQ(f.readAll(), QByteArray("other:5432:db:u:x\nshop:5432:zt:clerk:y\nshop:5432:*:till:new\n"));
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFileInfo(path).permissions() & others);
    EXPECT_TRUE(QFileInfo(path).permissions() & QFile::WriteOwner);
}

// A large read on the server is planned for its own values at every run: it leaves no statement prepared whose plan
// a later run with other values (a period, a LIKE pattern) could reuse. Its rows are those of the plain query.
TEST(Tdata, ALargeReadOnTheServerIsPlannedForItsValues)
{
    SERVER_ONLY();
    TestDatabase db;
    db.exec(QStringLiteral("insert into 商品(autoid,编码,品名) values(1,'P1','甲'),(2,'P2','乙'),(3,'Q3','丙')"));
    const auto prepared = [&db] {
        return db.data().scalar(QStringLiteral("select count(*) from pg_prepared_statements"))->toInt();
    };
    const int before = prepared();
    for (const QString &pattern : {QStringLiteral("P%"), QStringLiteral("%"), QStringLiteral("Q%")}) {
        QStringList codes;
        ASSERT_TRUE(db.data()
                        .each(QStringLiteral("select 编码 from 商品 where 编码 like ? order by 编码"), {pattern},
                              [&codes](const RowView &row) {
                                  codes << row.value(0).toString();
                                  return true;
                              })
                        .ok());
        EXPECT_EQ(codes,
                  *db.data().column(QStringLiteral("select 编码 from 商品 where 编码 like ? order by 编码"), {pattern}))
            << pattern.toStdString();
    }
    EXPECT_EQ(prepared(), before + 1); // the column read kept, the large read not
}
