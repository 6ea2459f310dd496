/*
 * Tests that module defaults and the company header are saved as whole units. saveModuleDefaults
 * leaves exactly three 默认资料表 rows. saveCompanyInfo replaces the 报表参数 header and writes a 重要 log
 * row. Temporary triggers that abort one insert show that a failed save leaves the earlier rows in
 * place.
 */
#include "foundation/logic/settings/ModuleDefaults.h"
#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/settings/CompanyInfo.h"
#include "foundation/windows/operators/OperatorSession.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {
// This is the operator passed as the author of every module defaults save below.
const OperatorContext kBy{QStringLiteral("001"), QStringLiteral("张经理")};
} // namespace

TEST(ModuleDefaults, SaveWritesExactlyTheThreeRows)
{
    TestDatabase db;
    db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"));
    // A stale 商场POS row and an unrelated row exist beforehand, yet the save must still leave
    // exactly three rows.
    db.exec(QStringLiteral("insert into 默认资料表(指针,\"POS仓库\") values('商场POS','旧库'),('旧行','x')"));
    const TModuleDefaults v{QStringLiteral("门店"), QStringLiteral("现金"), QStringLiteral("一号仓库"),
                            QStringLiteral("门店"), QStringLiteral("工行"), true};
    ASSERT_TRUE(saveModuleDefaults(db.data(), kBy, v).ok());
    EXPECT_EQ(db.count(QStringLiteral("默认资料表")), 3);
    const Result<TModuleDefaults> back = readModuleDefaults(db.data());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->saleAccount, QStringLiteral("现金"));
    EXPECT_EQ(back->purchaseLocation, QStringLiteral("一号仓库"));
    EXPECT_EQ(back->posLocation, QStringLiteral("门店"));
    EXPECT_EQ(back->posAccount, QStringLiteral("工行"));
    EXPECT_TRUE(back->posPrintReceipt);
}

TEST(ModuleDefaults, FailedWriteKeepsEveryRow)
{
    TestDatabase db;
    db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"));
    const TModuleDefaults before{QStringLiteral("门店"), QStringLiteral("现金"), QString(),
                                 QStringLiteral("门店"), QStringLiteral("现金"), false};
    ASSERT_TRUE(saveModuleDefaults(db.data(), kBy, before).ok());
    // the till's row is written last: failing there must not leave the table without it
    db.exec(QStringLiteral("create temp trigger fail_pos before insert on 默认资料表 when new.指针='商场POS' "
                           "begin select raise(abort,'injected'); end"));
    TModuleDefaults after = before;
    after.posLocation = QStringLiteral("二号仓库");
    EXPECT_FALSE(saveModuleDefaults(db.data(), kBy, after).ok());
    EXPECT_EQ(db.count(QStringLiteral("默认资料表")), 3);
    EXPECT_EQ(readModuleDefaults(db.data())->posLocation, QStringLiteral("门店"));
}

TEST(CompanyInfo, SavesWithALogRowAndKeepsTheOldHeaderOnFailure)
{
    TestDatabase db;
    db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"), {QStringLiteral("更改公司信息")});
    // The global login state is set for these saves and reset at the end, so later tests do not
    // inherit it.
    loginState().UserOrd = QStringLiteral("001");
    loginState().UserName = QStringLiteral("张经理");
    // A fresh database has no header: the read succeeds and holds an empty optional.
    EXPECT_FALSE(readCompanyInfo(db.data())->has_value());

    const TCompanyInfo header{QStringLiteral(" 惠邻百货 "), QStringLiteral("123"), QStringLiteral("456"),
                              QStringLiteral("幸福路")};
    ASSERT_TRUE(*saveCompanyInfo(db.data(), OperatorContext{QStringLiteral("001"), QStringLiteral("张经理")}, header));
    // The name was saved with surrounding spaces and reads back trimmed.
    EXPECT_EQ((*readCompanyInfo(db.data()))->companyName, QStringLiteral("惠邻百货"));
    EXPECT_EQ(db.count(QStringLiteral("日志"), QStringLiteral("操作内容='修改了公司的基础资料信息' and 性质='重要'")),
              1);

    // an empty phone saves nothing
    Result<bool> skipped = saveCompanyInfo(db.data(), OperatorContext{QStringLiteral("001"), QStringLiteral("张经理")},
                                           {QStringLiteral("新名"), QStringLiteral(" "), {}, {}});
    ASSERT_TRUE(skipped.ok());
    EXPECT_FALSE(*skipped);
    EXPECT_EQ((*readCompanyInfo(db.data()))->companyName, QStringLiteral("惠邻百货"));

    // a failure after the delete (here: the log row) keeps the old header
    db.exec(
        QStringLiteral("create temp trigger fail_log before insert on 日志 begin select raise(abort,'injected'); end"));
    EXPECT_FALSE(saveCompanyInfo(db.data(), OperatorContext{QStringLiteral("001"), QStringLiteral("张经理")},
                                 {QStringLiteral("新名"), QStringLiteral("999"), {}, {}})
                     .ok());
    // Exactly one header row remains, neither removed nor doubled.
    EXPECT_EQ(db.count(QStringLiteral("报表参数")), 1);
    EXPECT_EQ((*readCompanyInfo(db.data()))->companyName, QStringLiteral("惠邻百货"));
    loginState() = LoginState();
}
