// Rows written many to a statement: every row lands once, in its columns, whatever the count against the
// statement's size; a failing row leaves the caller's transaction to undo the rest.
#include "foundation/logic/database/InsertRows.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

const QStringList kColumns{QStringLiteral("编码"),         QStringLiteral("名称"),        QStringLiteral("单位"),
                           QStringLiteral("当前库存"),     QStringLiteral("库存上限"),    QStringLiteral("库存下限"),
                           QStringLiteral("超过库存上限"), QStringLiteral("低于库存下限")};

// Appends row i's eight values in kColumns order. The code is i padded to six digits, so row 150
// is P000150, the row the trigger in the next test refuses.
void alertRow(qsizetype i, QVariantList &v)
{
    v << QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')) << QStringLiteral("商品%1").arg(i)
      << QStringLiteral("瓶") << QString::number(i) << QStringLiteral("5件") << QStringLiteral("1件")
      << QStringLiteral("0瓶") << QStringLiteral("%1瓶").arg(i % 7);
}

} // namespace

TEST(InsertRows, EveryRowLandsOnceInItsColumnsAcrossStatementSizes)
{
    // 8 columns: 100 rows to a statement
    for (const qsizetype count : {0, 1, 99, 100, 101, 250}) {
        SCOPED_TRACE(count);
        // Each count gets a fresh database and transaction, so counts cannot add up across
        // iterations.
        TestDatabase db;
        TransactionScope tx(db.data());
        ASSERT_TRUE(insertRows(db.data(), QStringLiteral("库存报警表"), kColumns, count, alertRow).ok());
        ASSERT_TRUE(tx.commit().ok());
        ASSERT_EQ(db.count(QStringLiteral("库存报警表")), count);
        // Checks the first, middle and last rows; with count 0 these would be 0, 0 and -1, hence
        // the break.
        for (const qsizetype i : {qsizetype(0), count / 2, count - 1}) {
            if (count == 0) break;
            QVariantList expected;
            alertRow(i, expected);
            // Column 0 is the lookup key, so only the other seven are compared.
            for (qsizetype c = 1; c < kColumns.size(); ++c)
                EXPECT_EQ(db.value(QStringLiteral("select %1 from 库存报警表 where 编码=?").arg(kColumns.at(c)),
                                   {expected.at(0)})
                              .toString(),
                          expected.at(c).toString())
                    << kColumns.at(c).toStdString() << " of row " << i;
        }
    }
}

TEST(InsertRows, AFailingStatementLeavesNothingOnceTheTransactionIsUndone)
{
    TestDatabase db;
    // Row 150 falls in the second 100-row statement, so the first hundred rows are already written
    // when the insert fails.
    db.exec(QStringLiteral("create temp trigger 拒绝 before insert on 库存报警表 when new.编码='P000150' begin "
                           "select raise(abort,'injected'); end"));
    {
        TransactionScope tx(db.data());
        const Result<void> added = insertRows(db.data(), QStringLiteral("库存报警表"), kColumns, 250, alertRow);
        ASSERT_FALSE(added.ok());
        EXPECT_FALSE(added.error().message.isEmpty());
    }
    EXPECT_EQ(db.count(QStringLiteral("库存报警表")), 0);
}
