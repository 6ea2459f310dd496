#pragma once

#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <gtest/gtest.h>

// A fresh database with a logged-in operator holding the product right, categories B1 (with B3 below it),
// the unit list and the locations it is given.
class MasterdataFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"),
                       {QStringLiteral("增加管理商品"), QStringLiteral("可查看商品进价"),
                        QStringLiteral("打印商品资料"), QStringLiteral("导出数据到excel")});
        db.addOperator(QStringLiteral("002"), QStringLiteral("李收银"));
        loginAs(QStringLiteral("001"));
        db.exec(QStringLiteral(
            "insert into 类别(autoid,编码,类名,未级标志,父项编码,层次码) values(1,'B1','食品','否','0','0'),"
            "(3,'B3','饮料','是','B1','1')"));
        for (const char *unit : {"件", "袋", "包", "台", "箱", "瓶"})
            db.exec(QStringLiteral("insert into 单位(单位名) values(?)"), {QString::fromUtf8(unit)});
    }
    void TearDown() override { loginState() = LoginState{}; }

    void loginAs(const QString &number)
    {
        loginState().UserOrd = number;
        loginState().UserName = number == QStringLiteral("001") ? QStringLiteral("张经理") : QStringLiteral("李收银");
        by = OperatorContext{number, loginState().UserName};
    }
    int logRows() { return db.count(QStringLiteral("日志")); }
    // Grants operator 001 the rights the customer and supplier windows check (the salesmen's need none).
    void grantPartyRights()
    {
        db.exec(QStringLiteral("update 权限密码 set 客户资料查询='1',供应商信息管理='1' where 工号='001'"));
    }

    OperatorContext by; // the operator the logic is called as (loginAs sets both)
    FixedClock clock{QDateTime(QDate(2026, 3, 15), QTime(9, 30, 0))};
    TestDatabase db;
};
