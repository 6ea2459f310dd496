/*
 * Checks that the acting operator is handed to each action as an OperatorContext value instead of
 * being read from a global login. Two operators with different rights act through one TestDatabase
 * connection. The cashier's product delete is refused, the manager's delete removes one product,
 * and the cashier's customer insert succeeds. Each action that runs writes its log row under the
 * number and name of the context it was given.
 */
#include "masterdata/logic/PartyRecords.h"
#include "masterdata/logic/PartyTables.h"
#include "masterdata/logic/ProductRemoval.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"

#include "foundation/logic/operators/OperatorContext.h"

#include <gtest/gtest.h>

// The operator is a value handed to each action: two operators work on one connection, each with his own
// rights and his own name in the log, and no process-wide login is read.
TEST(OperatorContext, OneConnectionTwoOperators)
{
    FixedClock clock{QDateTime(QDate(2026, 3, 15), QTime(9, 30))};
    TestDatabase db;
    db.addOperator(QStringLiteral("001"), QStringLiteral("张经理"), {QStringLiteral("增加管理商品")});
    db.addOperator(QStringLiteral("002"), QStringLiteral("李收银"), {QStringLiteral("客户资料查询")});
    db.addLocation(QStringLiteral("一号仓库"));
    db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"));
    db.addProduct(QStringLiteral("P2"), QStringLiteral("雪碧"));
    const OperatorContext manager{QStringLiteral("001"), QStringLiteral("张经理")};
    const OperatorContext cashier{QStringLiteral("002"), QStringLiteral("李收银")};

    // Operator 002 holds a different right from 001. The count still being 2 afterwards shows that
    // nothing was deleted before the refusal.
    EXPECT_FALSE(deleteProducts(db.data(), cashier, {QStringLiteral("P1")}).ok());
    EXPECT_EQ(db.count(QStringLiteral("商品")), 2);
    ASSERT_TRUE(deleteProducts(db.data(), manager, {QStringLiteral("P1")}).ok());
    EXPECT_EQ(db.count(QStringLiteral("商品")), 1);
    const masterdata::PartyTable &customers = masterdata::customerTable();
    // There is one box per field of the customer table, and unset boxes stay empty.
    // checkedPartyValues validates them the way a save dialog would, and only its checked values
    // reach the insert.
    QStringList boxes(customers.fields.size());
    boxes[0] = QStringLiteral("C1");
    boxes[customers.nameField] = QStringLiteral("丙");
    boxes[2] = QStringLiteral("杭州");
    boxes[3] = QStringLiteral("售价");
    Result<QStringList> values = masterdata::checkedPartyValues(customers, boxes);
    ASSERT_TRUE(values.ok()) << values.error().message.toStdString();
    ASSERT_TRUE(masterdata::insertPartyRecord(db.data(), cashier, customers, *values).ok());

    EXPECT_EQ(db.count(QStringLiteral("日志"),
                       QStringLiteral("工号='001' and 操作员='张经理' and 操作内容 like '删除商品%'")),
              1);
    EXPECT_EQ(db.count(QStringLiteral("日志"),
                       QStringLiteral("工号='002' and 操作员='李收银' and 操作内容 like '新增加客户信息资料%'")),
              1);
    // The refused delete wrote no log row, so the two successful actions account for every row in
    // the log.
    EXPECT_EQ(db.count(QStringLiteral("日志")), 2);
}
