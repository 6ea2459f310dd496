/*
 * Tests locking and unlocking the system and two main-session helpers against a test database.
 * After a lock, five unlock attempts run in order. Each must add exactly one 日志 row whose text
 * says success or failure, and the error text must differ between normal and administrator mode.
 * The own password succeeds even with spaces around it, and the built-in operator's password
 * succeeds only in administrator mode. The other tests check the exact exit log row and which
 * tables CountTableRows accepts.
 */
#include "foundation/logic/operators/SystemLock.h"
#include "foundation/logic/operators/MainSession.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

TEST(SystemLock, UnlocksWithOwnOrBuiltInPasswordAndLogsEveryAttempt)
{
    TestDatabase db;
    // Operator 947 is the one the cases call built-in. Its password "admin" works only when the
    // administrator flag is set.
    db.addOperator(QStringLiteral("947"), QStringLiteral("系统管理员"), {}, QStringLiteral("admin"));
    db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"), {}, QStringLiteral("mine"));
    const OperatorContext by{QStringLiteral("001"), QStringLiteral("张经理")};

    // The lock state itself is the main window's (see the lock screen's window test).
    ASSERT_TRUE(lockSystem(db.data(), by).ok());
    const QString number = QStringLiteral("001"), name = QStringLiteral("张经理");
    // An empty error means the attempt must succeed. logged is the text of the one log row the
    // attempt must add.
    const struct {
        const char *name;
        QString password;
        bool administrator;
        QString error, logged;
    } cases[] = {
        {"wrong password", QStringLiteral("x"), false, QStringLiteral("对不起,密码错误,不能解锁!"),
         QStringLiteral("对进销存软件系统的解锁操作失败")},
        {"the administrator's password without administrator mode", QStringLiteral("admin"), false,
         QStringLiteral("对不起,密码错误,不能解锁!"), QStringLiteral("对进销存软件系统的解锁操作失败")},
        {"own password in administrator mode", QStringLiteral("mine"), true,
         QStringLiteral("对不起,系统管理员密码错误!不能解锁!"),
         QStringLiteral("使用系统管理员账户对进销存软件系统的解锁操作失败")},
        {"own password", QStringLiteral(" mine "), false, QString(),
         QStringLiteral("成功解锁了进销存软件系统的锁定操作")},
        {"built-in operator's password", QStringLiteral("admin"), true, QString(),
         QStringLiteral("成功解锁了进销存软件系统的锁定操作")},
    };
    // Counted after lockSystem, so any row the lock wrote is excluded and each attempt must add
    // exactly one more.
    int rows = db.count(QStringLiteral("日志"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Result<void> done = unlockSystem(db.data(), by, number, name, c.password, c.administrator);
        EXPECT_EQ(done.ok(), c.error.isEmpty());
        if (!done) {
            EXPECT_EQ(done.error().message, c.error);
        }
        EXPECT_EQ(db.count(QStringLiteral("日志")), ++rows);
        // Picks the newest row by the dialect's insertion-order column, because 日志 rows have no
        // other order to rely on.
        EXPECT_EQ(db.value(QStringLiteral("select 操作内容 from 日志 order by %1 desc limit 1")
                               .arg(db.data().dialect().insertionOrder()))
                      .toString(),
                  c.logged);
    }
}

TEST(MainSession, ExitRowNamesSiteOperatorAndNumber)
{
    TestDatabase db;
    ASSERT_TRUE(writeExitLog(db.data(), OperatorContext{QStringLiteral("947"), QStringLiteral("系统管理员")}).ok());
    // The row must carry the empty site, the name and the number in its text, plus 性质 '重要', the
    // local computer name and the operator number.
    EXPECT_EQ(
        db.count(QStringLiteral("日志"),
                 QStringLiteral("操作内容='销售站点为： 姓名为：系统管理员 工号为：947 成功退出进销存管理软件' and "
                                "性质='重要' and 操作电脑名='本地计算机' and 工号='947'")),
        1);
}

TEST(MainSession, CountsOnlyTheMasterDataTables)
{
    TestDatabase db;
    db.addLocation(QStringLiteral("一号仓库"));
    EXPECT_EQ(*CountTableRows(db.data(), QStringLiteral("货位")), 1);
    EXPECT_EQ(*CountTableRows(db.data(), QStringLiteral("客户")), 0);
    // 权限密码 is refused rather than counted, while an empty 客户 still gives 0.
    EXPECT_FALSE(CountTableRows(db.data(), QStringLiteral("权限密码")).ok());
}
