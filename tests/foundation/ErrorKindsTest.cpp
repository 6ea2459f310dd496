#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/foundation/AnotherProgramHolds.h"
#include "tests/support/LostCommit.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestServer.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <optional>

// A failed statement says what failed in words; the engine's reason (English) goes to the log and its SQL text is
// kept for developers: neither reaches the user.
TEST(ErrorKinds, FailedStatementIsSaidInWordsWithoutTheEnginesTextOrTheSql)
{
    TestDatabase db;
    ScriptedPrompts prompts;
    Result<QSqlQuery> failed = db.data().run(QStringLiteral("insert into 没有这张表(编码) values(?)"), {1});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, ErrorKind::Driver);
    EXPECT_TRUE(failed.error().statement.contains(QStringLiteral("insert into 没有这张表")));
    EXPECT_FALSE(failed.error().detail.contains(QStringLiteral("insert into")));
    EXPECT_TRUE(failed.error().detail.contains(QStringLiteral("没有这张表")));
    EXPECT_FALSE(failed.error().message.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << failed.error().message.toStdString();
    showError(failed.error());
    EXPECT_EQ(prompts.last(), QStringLiteral("数据库操作失败"));
}

// The login's refusals carry the kind its window branches on (which box gets the focus).
TEST(ErrorKinds, LoginRefusalsHaveTheirKinds)
{
    TestDatabase db;
    db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"), {}, QStringLiteral("secret"));
    const struct {
        const char *name;
        QString number, password;
        ErrorKind kind;
    } cases[] = {
        {"no number", QStringLiteral(" "), QString(), ErrorKind::Invalid},
        {"unknown number", QStringLiteral("999"), QString(), ErrorKind::NotFound},
        {"wrong password", QStringLiteral("001"), QStringLiteral("x"), ErrorKind::Refused},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Result<OperatorIdentity> who = checkOperatorLogin(db.data(), c.number, c.password);
        ASSERT_FALSE(who.ok());
        EXPECT_EQ(who.error().kind, c.kind);
    }
}

// A database error while checking a right is shown as such and stops the action; it is not a refusal.
TEST(ErrorKinds, RightCheckShowsADatabaseErrorInsteadOfRefusing)
{
    TestDatabase db;
    ScriptedPrompts prompts;
    db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"), {QStringLiteral("审核单据")});
    loginState() = LoginState{};
    loginState().UserOrd = QStringLiteral("001");
    EXPECT_TRUE(checkRight(db.data(), QStringLiteral("审核单据")));
    EXPECT_TRUE(prompts.shown.isEmpty());

    db.exec(QStringLiteral("alter table 权限密码 rename to 旧权限"));
    Result<bool> held = HasRight(db.data(), QStringLiteral("001"), QStringLiteral("审核单据"));
    ASSERT_FALSE(held.ok());
    EXPECT_FALSE(checkRight(db.data(), QStringLiteral("审核单据")));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("无法读取操作员的权限")));
    EXPECT_FALSE(prompts.last().contains(QStringLiteral("对不起,你没有操作此功能的权限")));
    loginState() = LoginState{};
}

// Each kind of failed statement says what happened in its own words, the driver's reason kept as the detail; none of
// them reads as a lost connection unless the connection is gone.
TEST(ErrorKinds, FailedStatementsSayWhatHappened)
{
    TestDatabase db;
    db.exec(QStringLiteral("insert into 货位(货位名称) values('一号库')"));
    db.exec(QStringLiteral("create temp trigger refuse_unit before insert on 单位 begin select raise(abort, "
                           "'injected'); end"));
    const struct {
        const char *name;
        QString sql;
        QVariantList values;
        QString words;
    } cases[] = {
        {"a duplicate",
         QStringLiteral("insert into 货位(货位名称) values(?)"),
         {QStringLiteral("一号库")},
         QStringLiteral("数据库中已有相同的记录，操作未完成")},
        {"a missing value",
         QStringLiteral("insert into 经手人(编号,经手人) values(?,?)"),
         {QVariant(), QStringLiteral("张")},
         QStringLiteral("数据不符合数据库的约束，操作未完成")},
        {"a trigger's refusal",
         QStringLiteral("insert into 单位(编号,单位名) values(?,?)"),
         {QStringLiteral("01"), QStringLiteral("个")},
         QStringLiteral("数据库的触发器拒绝了此操作，操作未完成")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Result<QSqlQuery> failed = db.data().run(c.sql, c.values);
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().message, c.words);
        EXPECT_FALSE(failed.error().detail.isEmpty());
        EXPECT_EQ(failed.error().kind, ErrorKind::Driver);
    }
}

TEST(ErrorKinds, AFullDiskIsNamed)
{
    SQLITE_ONLY();
    TestDatabase db;
    const int pages = db.value(QStringLiteral("pragma page_count")).toInt();
    db.exec(QStringLiteral("pragma max_page_count=%1").arg(pages));
    Result<QSqlQuery> failed = db.data().run(QStringLiteral("insert into 日志(操作内容) values(?)"),
                                             {QString(QLatin1Char('x')).repeated(200000)});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, QStringLiteral("磁盘空间已满，数据不能写入，请腾出空间后再试。"));
}

// Inside an action a read whose answer is lost (on the server over each transport, however the client library words
// the loss) is said as a lost connection, and the connection counts as lost: the next action connects again and reads
// (a read between two actions connects again at once, see LostConnection).
TEST(ErrorKinds, ALostConnectionIsNamed)
{
    for (const Transport transport : usableTransports()) {
        SCOPED_TRACE(transportName(transport));
        TestDatabase db(transport);
        const quint64 connection = db.data().connectionNumber();
        {
            TransactionScope action(db.data());
            std::optional<LostAnswers> lost;
            if (testserver::enabled())
                lost.emplace(db.data());
            else
                db.data().database().close();
            Result<QSqlQuery> failed = db.data().read(QStringLiteral("select count(*) from 货位"));
            ASSERT_FALSE(failed.ok());
            EXPECT_EQ(failed.error().kind, ErrorKind::Disconnected);
            EXPECT_TRUE(failed.error().message.startsWith(QStringLiteral("与数据库的连接已断开，操作未完成")))
                << failed.error().message.toStdString();
            EXPECT_EQ(db.data().connectionLost(), testserver::enabled());
        }
        if (!testserver::enabled()) continue;
        Result<QVariant> read = db.data().scalar(QStringLiteral("select count(*) from 货位"));
        ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
        EXPECT_NE(db.data().connectionNumber(), connection);
    }
}

// SQLite gives up on WAL read locks another program holds with its "locking protocol" error (after about ten
// seconds of retries): that is another program's lock, said with the busy sentence, and the read works once free.
TEST(ErrorKinds, WalReadLocksHeldByAnotherProgramAreBusy)
{
    SQLITE_ONLY();
    TestDatabase db;
    ScriptedPrompts prompts;
    db.exec(QStringLiteral("insert into 货位(货位名称) values('一号库')"));
    const QString sql = QStringLiteral("select count(*) from 货位");
    {
        AnotherProgramHolds other(db.file(), AnotherProgramHolds::What::WalReadLocks);
        ASSERT_TRUE(other.held());
        Result<QVariant> read = db.data().scalar(sql);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().kind, ErrorKind::Busy) << read.error().message.toStdString();
        showError(read.error());
        EXPECT_EQ(prompts.last(), QStringLiteral("数据库正忙，请稍后再试!")) << prompts.last().toStdString();
    }
    Result<QVariant> read = db.data().scalar(sql);
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    EXPECT_EQ(read->toInt(), 1);
}
