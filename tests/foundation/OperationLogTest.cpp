/*
 * Writes one log row under a fixed clock and reads it back. It checks the stored date and time
 * text, the trimmed computer name and the operator number.
 */
#include "foundation/logic/operators/OperationLog.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

TEST(WriteOperationLog, WritesOneRowWithDateAndTime)
{
    TestDatabase db;
    // The clock is fixed so the date and time can be compared as text.
    FixedClock clock(QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3)));
    ASSERT_TRUE(WriteOperationLog(db.data(), QStringLiteral(" 本地计算机 "), QStringLiteral("张"),
                                  QStringLiteral("001"), QStringLiteral("审核销售订单单据,单据号为:X1"),
                                  QStringLiteral("重要"))
                    .ok());
    Result<QSqlQuery> q =
        db.data().read(QStringLiteral("select 日期,时间,操作电脑名,操作员,操作内容,性质,工号 from 日志"));
    QSqlQuery row = std::move(q).value();
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("2024-01-05"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("09:07:03"));
    // The computer name was passed with spaces around it and is stored without them.
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("本地计算机"));
    EXPECT_EQ(row.value(6).toString(), QStringLiteral("001"));
}
