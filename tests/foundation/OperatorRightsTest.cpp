/*
 * Checks that HasRight grants a right only where the operator was given it, and that every name
 * OperatorRights lists can be read as a column of 权限密码.
 */
#include "foundation/logic/operators/OperatorRights.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

TEST(HasRight, OnlyTheTextOneGrants)
{
    TestDatabase db;
    db.addOperator(QStringLiteral("001"), QStringLiteral("张"), {QStringLiteral("审核单据")});
    db.addOperator(QStringLiteral("002"), QStringLiteral("李"));
    // An empty value in a right's column grants nothing either, as the check on 002's 反审单据
    // expects.
    db.exec(QStringLiteral("update 权限密码 set 反审单据='' where 工号='002'"));
    EXPECT_TRUE(*HasRight(db.data(), QStringLiteral("001"), QStringLiteral("审核单据")));
    EXPECT_FALSE(*HasRight(db.data(), QStringLiteral("001"), QStringLiteral("反审单据")));
    EXPECT_FALSE(*HasRight(db.data(), QStringLiteral("002"), QStringLiteral("审核单据")));
    EXPECT_FALSE(*HasRight(db.data(), QStringLiteral("002"), QStringLiteral("反审单据")));
    // A quote in the operator code does not widen the lookup: no operator has that code, so
    // nothing is granted.
    EXPECT_FALSE(*HasRight(db.data(), QStringLiteral("001' or '1'='1"), QStringLiteral("审核单据")));
    EXPECT_EQ(OperatorRights().size(), 72);
    // Each right is read as a quoted column; a failed read names the right.
    for (const QString &right : OperatorRights())
        EXPECT_TRUE(db.data().read(QStringLiteral("select \"%1\" from 权限密码").arg(right)).ok())
            << right.toStdString();
}
