/*
 * Tests operator login, password storage, program-specific login rules, operator administration
 * and password changes against a test database. LoginFixture adds three operators: 947 with an
 * empty password, 001 with a password and 002 with one right. It resets the global login state to
 * 947 and provides by, the acting operator's context passed to saves and deletes. Each test builds
 * its own fixture. The tables 权限密码 and 日志 are read back to confirm what a call wrote, logged or
 * left untouched.
 */
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/operators/OperatorAdmin.h"
#include "foundation/logic/operators/OperatorLogin.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/logic/operators/PasswordChange.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

struct LoginFixture {
    TestDatabase db;
    LoginFixture()
    {
        db.addOperator(QStringLiteral("947"), QStringLiteral("系统管理员"), OperatorRights());
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"), {}, QStringLiteral("secret"));
        db.addOperator(QStringLiteral("002"), QStringLiteral("李收银"), {QStringLiteral("POS前台销售")});
        // loginState() is global; resetting it first keeps earlier tests' logins from leaking in
        // before 947 is set as logged in.
        loginState() = LoginState{};
        loginState().UserOrd = QStringLiteral("947");
        loginState().UserName = QStringLiteral("系统管理员");
    }
    // Acting operator for calls that check who is making a change and that write log rows.
    OperatorContext by{QStringLiteral("947"), QStringLiteral("系统管理员")};
};

} // namespace

TEST(OperatorLogin, ChecksTheNumberAndPasswordOnScreen)
{
    LoginFixture f;
    const struct {
        const char *name;
        QString number, password, error;
    } cases[] = {
        {"right password", QStringLiteral("001"), QStringLiteral("secret"), QString()},
        {"blanks around number and password are ignored", QStringLiteral(" 001 "), QStringLiteral(" secret "),
         QString()},
        {"wrong password", QStringLiteral("001"), QStringLiteral("Secret"), wrongPasswordText()},
        {"empty password for a stored one", QStringLiteral("001"), QString(), wrongPasswordText()},
        {"unknown number", QStringLiteral("123"), QString(), unknownOperatorText()},
        {"no number", QStringLiteral("  "), QStringLiteral("secret"), noOperatorChosenText()},
        {"947 starts with an empty password", QStringLiteral("947"), QString(), QString()},
        {"947 refuses a typed password while its own is empty", QStringLiteral("947"), QStringLiteral("x"),
         wrongPasswordText()},
    };
    // The cases show that number and password are trimmed and the password compare is
    // case-sensitive. A blank number gets its own message even with a password typed. An empty
    // stored password accepts only an empty typed one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Result<OperatorIdentity> who = checkOperatorLogin(f.db.data(), c.number, c.password);
        if (c.error.isEmpty()) {
            ASSERT_TRUE(who.ok()) << who.error().message.toStdString();
            // The identity carries the trimmed number, so " 001 " comes back as 001.
            EXPECT_EQ(who->number, c.number.trimmed());
        } else {
            ASSERT_FALSE(who.ok());
            EXPECT_EQ(who.error().message, c.error);
        }
    }
    EXPECT_EQ(checkOperatorLogin(f.db.data(), QStringLiteral("001"), QStringLiteral("secret"))->name,
              QStringLiteral("张经理"));
}

TEST(OperatorLogin, PasswordsAreStoredOnlyAsHashes)
{
    LoginFixture f;
    // The 密码 column holds an Argon2 encoded hash string, recognised by its $argon2 prefix, rather
    // than the plain password.
    const QString stored = f.db.value(QStringLiteral("select 密码 from 权限密码 where 工号='001'")).toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("secret")));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2")));
}

TEST(OperatorLogin, AProgramsRuleRunsAfterThePasswordAndNamesItsRefusal)
{
    LoginFixture f;
    // A LoginRule wraps a check over the data and the matched identity; its error message reaches
    // the caller unchanged.
    const LoginRule onlyLi{[](const Tdata &, const OperatorIdentity &who) -> Result<void> {
        if (who.name == QStringLiteral("李收银")) return {};
        return makeError(QStringLiteral("只有") + QStringLiteral("李收银") + QStringLiteral("可以登入"));
    }};
    // 002 was added without a password, so an empty one passes and the rule accepts 李收银.
    EXPECT_TRUE(checkOperatorLogin(f.db.data(), QStringLiteral("002"), QString(), onlyLi).ok());
    Result<OperatorIdentity> refused =
        checkOperatorLogin(f.db.data(), QStringLiteral("001"), QStringLiteral("secret"), onlyLi);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, QStringLiteral("只有李收银可以登入"));
    // the password is checked before the rule: a wrong one says so
    EXPECT_EQ(checkOperatorLogin(f.db.data(), QStringLiteral("001"), QStringLiteral("no"), onlyLi).error().message,
              wrongPasswordText());
    // The back-office rule accepts 001 with its right password.
    EXPECT_TRUE(
        checkOperatorLogin(f.db.data(), QStringLiteral("001"), QStringLiteral("secret"), backOfficeLoginRule()).ok());
}

TEST(OperatorLogin, ListsNumbersSortedAndTheFirstLocation)
{
    LoginFixture f;
    EXPECT_EQ(*operatorNumbers(f.db.data()), (QStringList{"001", "002", "947"}));
    // With no rows in 货位 the result is an empty string, not an error.
    EXPECT_EQ(*firstLocationName(f.db.data()), QString());
    f.db.exec(QStringLiteral("insert into 货位(货位名称) values('门店'),('一号仓库')"));
    EXPECT_EQ(*firstLocationName(f.db.data()), QStringLiteral("门店"));
}

TEST(OperatorAdmin, NewOperatorWithRightsCanLogInAndChangeItsPassword)
{
    LoginFixture f;
    TOperator op = newOperatorDraft();
    op.number = QStringLiteral("005");
    op.name = QStringLiteral("王会计");
    op.level = QStringLiteral("财务专员");
    op.rights = {QStringLiteral("银行现金流查询"), QStringLiteral("采购付款管理")};
    // An empty old number makes this a new operator.
    Result<void> saved = saveOperator(f.db.data(), op, QString(), f.by);
    ASSERT_TRUE(saved.ok()) << saved.error().detail.toStdString();

    EXPECT_EQ(f.db.count(QStringLiteral("权限密码"), QStringLiteral("工号='0000'")), 0);
    // Each right is a column holding '1' or '0'. Concatenating four gives 1100: the two granted
    // rights on and the two others off.
    EXPECT_EQ(f.db.value(QStringLiteral("select 银行现金流查询 || 采购付款管理 || 审核单据 || 连锁站点增设 from "
                                        "权限密码 where 工号='005'"))
                  .toString(),
              QStringLiteral("1100"));
    // Saving writes one log row marked 重要 that mentions the new number.
    EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("操作内容 like '%005%' and 性质='重要'")), 1);
    // A new operator starts with an empty password.
    ASSERT_TRUE(checkOperatorLogin(f.db.data(), QStringLiteral("005"), QString()).ok());

    // Fields are number, old, new and confirm password, and a flag; the old one is empty because
    // the stored one is.
    PasswordChangeRequest change{QStringLiteral("005"), QString(), QStringLiteral("abc"), QStringLiteral("abc"), false};
    ASSERT_TRUE(changeOwnPassword(f.db.data(), OperatorContext{QStringLiteral("005"), op.name}, change).ok());
    EXPECT_FALSE(checkOperatorLogin(f.db.data(), QStringLiteral("005"), QString()).ok());
    EXPECT_TRUE(checkOperatorLogin(f.db.data(), QStringLiteral("005"), QStringLiteral("abc")).ok());
    // The new password is not written into the log.
    EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("操作内容 like '%abc%'")), 0);
}

TEST(OperatorAdmin, NewOperatorStartsWithTheDefaultRightsOnScreen)
{
    const TOperator draft = newOperatorDraft();
    EXPECT_EQ(draft.level, placeholderLevel());
    // The draft holds 66 rights on by default, and these four are among those left off.
    EXPECT_EQ(draft.rights.size(), 66);
    for (const char *off : {"POS前台销售", "可查看商品进价", "连锁站点增设", "允许跨站点登陆"})
        EXPECT_FALSE(draft.rights.contains(QString::fromUtf8(off))) << off;
}

TEST(OperatorAdmin, SaveRefusesBadInputAndLeavesNothing)
{
    LoginFixture f;
    // Each case changes one field of this valid operator, so the message named comes from the one
    // check that refuses it.
    TOperator good{QStringLiteral("003"), QStringLiteral("赵"), QStringLiteral("经理"), QString(), {}};
    const struct {
        const char *name;
        TOperator op;
        QString oldNumber, error;
    } cases[] = {
        {"placeholder level",
         {good.number, good.name, placeholderLevel(), {}, {}},
         {},
         QStringLiteral("请先修改级别后再保存!")},
        {"used number",
         {QStringLiteral("001"), good.name, good.level, {}, {}},
         {},
         QStringLiteral("已经有相同的工号了，请你输入其它的工号!")},
        {"built-in number",
         {QStringLiteral("947"), good.name, good.level, {}, {}},
         {},
         QStringLiteral("已经有相同的工号了，请你输入其它的工号!")},
        {"empty name", {good.number, QStringLiteral(" "), good.level, {}, {}}, {}, QStringLiteral("请选择一个用户！")},
        {"number not digits",
         {QStringLiteral("a1"), good.name, good.level, {}, {}},
         {},
         QStringLiteral("请输入工号(只能是数字)!")},
        {"editing the logged-in operator",
         {QStringLiteral("947"), good.name, good.level, {}, {}},
         QStringLiteral("947"),
         QStringLiteral("不能修改系统管理员或当前登入的操作员!")},
    };
    // A used number, including the built-in 947, gets the same message; editing with old number
    // 947, the logged-in operator, is refused too.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Result<void> saved = saveOperator(f.db.data(), c.op, c.oldNumber, f.by);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().message, c.error);
    }
    // Only the fixture's three operators remain, and no refused save wrote a log row.
    EXPECT_EQ(f.db.count(QStringLiteral("权限密码")), 3);
    EXPECT_EQ(f.db.count(QStringLiteral("日志")), 0);
}

TEST(OperatorAdmin, FailedLogRowUndoesTheNewOperator)
{
    LoginFixture f;
    // The trigger aborts every insert into 日志, so the save fails at its log row.
    f.db.exec(
        QStringLiteral("create temp trigger fail_log before insert on 日志 begin select raise(abort,'injected'); end"));
    TOperator op{QStringLiteral("006"), QStringLiteral("钱"), QStringLiteral("经理"), QString(), {}};
    EXPECT_FALSE(saveOperator(f.db.data(), op, QString(), f.by).ok());
    // The operator row is absent too, so the operator and its log row land together or not at all.
    EXPECT_EQ(f.db.count(QStringLiteral("权限密码"), QStringLiteral("工号='006'")), 0);
}

TEST(OperatorAdmin, ChangesRenamesAndDeletesButNeverTheBuiltInOrSelf)
{
    LoginFixture f;
    TOperator op{QStringLiteral("012"),
                 QStringLiteral("张经理"),
                 QStringLiteral("经理"),
                 QStringLiteral("未设站点"),
                 {QStringLiteral("审核单据")}};
    // Old number 001 makes this an edit that renumbers 001 to 012 and replaces its rights.
    ASSERT_TRUE(saveOperator(f.db.data(), op, QStringLiteral("001"), f.by).ok());
    EXPECT_EQ(f.db.count(QStringLiteral("权限密码"), QStringLiteral("工号='012' and 审核单据='1' and 反审单据='0'")),
              1);
    // The password stays with the renumbered operator.
    EXPECT_TRUE(checkOperatorLogin(f.db.data(), QStringLiteral("012"), QStringLiteral("secret")).ok());

    // Listed for logged-in 002: 947 and 002 are left out, and 001 no longer exists, leaving only
    // 012.
    const QList<TOperator> listed = *listOperators(f.db.data(), QStringLiteral("002"));
    ASSERT_EQ(listed.size(), 1); // neither 947 nor the logged-in 002
    EXPECT_EQ(listed[0].number, QStringLiteral("012"));
    EXPECT_TRUE(listed[0].rights.contains(QStringLiteral("审核单据")));

    // The built-in operator and the caller's own number cannot be deleted, and a name that does
    // not match the number is refused.
    EXPECT_FALSE(deleteOperator(f.db.data(), QStringLiteral("947"), QStringLiteral("系统管理员"),
                                OperatorContext{QStringLiteral("002")})
                     .ok());
    EXPECT_FALSE(deleteOperator(f.db.data(), QStringLiteral("002"), QStringLiteral("李收银"),
                                OperatorContext{QStringLiteral("002")})
                     .ok());
    EXPECT_FALSE(deleteOperator(f.db.data(), QStringLiteral("012"), QStringLiteral("别人"), f.by).ok());
    ASSERT_TRUE(deleteOperator(f.db.data(), QStringLiteral("012"), QStringLiteral("张经理"), f.by).ok());
    // 947 and 002 remain.
    EXPECT_EQ(f.db.count(QStringLiteral("权限密码")), 2);
    EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("操作内容='成功删除操作员工号,删除的工号为:012'")), 1);
}

TEST(PasswordChange, ChecksOldAndNewPasswords)
{
    LoginFixture f;
    const struct {
        const char *name;
        PasswordChangeRequest request;
        QString error;
    } cases[] = {
        {"wrong old password",
         {QStringLiteral("001"), QStringLiteral("nope"), QStringLiteral("n"), QStringLiteral("n"), false},
         wrongOldPasswordText()},
        {"new and confirm differ",
         {QStringLiteral("001"), QStringLiteral("secret"), QStringLiteral("a"), QStringLiteral("b"), false},
         badNewPasswordText()},
        {"empty new password",
         {QStringLiteral("001"), QStringLiteral("secret"), QString(), QString(), false},
         badNewPasswordText()},
        {"the old password is checked first",
         {QStringLiteral("001"), QStringLiteral("nope"), QStringLiteral("a"), QStringLiteral("b"), false},
         wrongOldPasswordText()},
        {"also before an empty new one",
         {QStringLiteral("001"), QStringLiteral("nope"), QString(), QString(), false},
         wrongOldPasswordText()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case order shows the old password is checked before the new and confirm values.
        Result<void> done = changeOwnPassword(f.db.data(), OperatorContext{QStringLiteral("001")}, c.request);
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, c.error);
        // A refused change leaves the stored password as it was.
        EXPECT_TRUE(checkOperatorLogin(f.db.data(), QStringLiteral("001"), QStringLiteral("secret")).ok());
    }
    // an empty stored password needs no old password; the empty-password path writes no log row
    ASSERT_TRUE(
        changeOwnPassword(f.db.data(), f.by,
                          {QStringLiteral("947"), QString(), QStringLiteral("root"), QStringLiteral("root"), false})
            .ok());
    EXPECT_EQ(f.db.count(QStringLiteral("日志"), QStringLiteral("操作内容='工号为：947 成功修改密码!'")), 1);
    // With the flag true, an empty new password is accepted and clears the stored one, so 947 logs
    // in with an empty password again.
    ASSERT_TRUE(changeOwnPassword(f.db.data(), f.by,
                                  {QStringLiteral("947"), QStringLiteral("root"), QString(), QString(), true})
                    .ok());
    EXPECT_TRUE(checkOperatorLogin(f.db.data(), QStringLiteral("947"), QString()).ok());
    EXPECT_EQ(f.db.count(QStringLiteral("日志")), 1);
}
