/*
 * Base gtest fixture for the finance tests. SetUp seeds two operators, logs in 001 through the
 * global login state, opens accounts A and B, and adds one handler row. TearDown resets that login
 * state so it does not carry into later tests. Subclasses use the shared fixed clock, the
 * ActingOperator by and the account and log helpers.
 */
#pragma once

#include "finance/logic/FinanceOperator.h"

#include "tests/support/FixedClock.h"
#include "tests/support/LostCommit.h"
#include "tests/support/TestDatabase.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/windows/operators/OperatorSession.h"

#include <gtest/gtest.h>

// Accounts A (300.00) and B (50.00), operator 001 with the approval rights, logged in.
class FinanceFixture : public ::testing::Test {
  public:
    FinanceFixture() = default;
    // The set reached over `transport` (OverEachTransport).
    explicit FinanceFixture(Transport transport) : db(transport) {}

  protected:
    void SetUp() override
    {
        // 001 gets every approval, export and management right that the finance operations check.
        db.addOperator(QStringLiteral("001"), QStringLiteral("张会计"),
                       {QStringLiteral("审核单据"), QStringLiteral("反审单据"), QStringLiteral("导出数据到excel"),
                        QStringLiteral("银行账户信息增加"), QStringLiteral("银行存取款管理"),
                        QStringLiteral("其它费用收入管理"), QStringLiteral("其它费用支出管理"),
                        QStringLiteral("销售收款管理"), QStringLiteral("采购付款管理"),
                        QStringLiteral("销售应收款管理"), QStringLiteral("采购应付款管理")});
        // 002 is created with no rights.
        db.addOperator(QStringLiteral("002"), QStringLiteral("李收银"));
        // Logic that reads the logged-in user sees 001 / 张会计, matching the ActingOperator by.
        loginState().UserOrd = QStringLiteral("001");
        loginState().UserName = QStringLiteral("张会计");
        addAccount(QStringLiteral("A"), 300);
        addAccount(QStringLiteral("B"), 50);
        db.exec(QStringLiteral("insert into 经手人(编号,经手人) values('01','王出纳')"));
    }
    // Resets the global login state after each test.
    void TearDown() override { loginState() = LoginState{}; }

    void addAccount(const QString &name, double opening)
    {
        // Account codes come from a running counter: 01 and 02 for A and B, then 03 for the next
        // account. The opening amount is written both as 期初额 and as the current 期未额.
        db.exec(QStringLiteral("insert into 银行帐户表(编号,账户名称,期初额,期未额) values(?,?,?,?)"),
                {QStringLiteral("0%1").arg(++accounts), name, opening, opening});
    }
    double balance(const QString &account)
    {
        // Reads the current 期未额, the figure that approvals move.
        return db.value(QStringLiteral("select 期未额 from 银行帐户表 where 账户名称=?"), {account}).toDouble();
    }
    int logRows() { return db.count(QStringLiteral("日志")); }

    const finance::ActingOperator by{QStringLiteral("001"), QStringLiteral("张会计")};
    FixedClock clock{QDateTime(QDate(2026, 5, 20), QTime(10, 15, 0))};
    TestDatabase db;
    // Feeds the account code counter in addAccount.
    int accounts = 0;
};
