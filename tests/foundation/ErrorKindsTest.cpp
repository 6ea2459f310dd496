#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/windows/OperatorSession.h"
#include "foundation/windows/Prompts.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

// A failed statement says what failed in words with the driver's reason; its SQL text is kept for developers
// and never reaches the user.
TEST(ErrorKinds, FailedStatementShowsTheReasonNotTheSql)
{
    TestDatabase db;
    ScriptedPrompts prompts;
    Result<QSqlQuery> failed = db.data().run(QStringLiteral("insert into 没有这张表(编码) values(?)"), {1});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, ErrorKind::Driver);
    EXPECT_TRUE(failed.error().statement.contains(QStringLiteral("insert into 没有这张表")));
    EXPECT_FALSE(failed.error().detail.contains(QStringLiteral("insert into")));
    EXPECT_TRUE(failed.error().detail.contains(QStringLiteral("没有这张表")));
    showError(failed.error());
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("数据库操作失败")));
    EXPECT_FALSE(prompts.last().contains(QStringLiteral("insert into")));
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
