// The foundation's writing actions called straight through the logic, as another program or a forged window
// could: each checks its right and its operator itself, and none leaves anything behind when it fails.
#include "tests/support/WritingActions.h"
#include "foundation/logic/accountsets/SystemInitialisation.h"
#include "foundation/logic/operators/OperationLogQuery.h"
#include "foundation/logic/operators/OperatorAdmin.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/logic/operators/PasswordChange.h"
#include "foundation/logic/operators/SalesSites.h"
#include "foundation/logic/settings/BaseLists.h"
#include "foundation/logic/settings/CompanyInfo.h"
#include "foundation/logic/settings/ModuleDefaults.h"

#include <gtest/gtest.h>

namespace {

// Setup for actions that need no rows beforehand.
void nothing(TestDatabase &) {}

// Seeds what the delete actions and system initialisation work on: operator 005, product S1 with 5
// in stock, a location, the site 总店 and unit 01, the same keys those actions name.
void anOperatorAndAProduct(TestDatabase &db)
{
    db.addOperator(QStringLiteral("005"), QStringLiteral("赵收银"));
    db.addProduct(QStringLiteral("S1"), QStringLiteral("毛巾"));
    db.addLocation(QStringLiteral("一号库"));
    db.exec(QStringLiteral("update 库存 set 数量=5 where 编码='S1'"));
    db.exec(QStringLiteral("insert into 站点(站点名称) values('总店')"));
    db.exec(QStringLiteral("insert into 单位(编号,单位名,进制) values('01','个',1)"));
}

// One log row dated inside the range that the log-deletion action below covers, so that action has
// a row to delete.
void aLogRow(TestDatabase &db)
{
    db.exec(QStringLiteral("insert into 日志(日期,时间,操作员,操作内容,性质,工号) "
                           "values('2026-03-20','08:00:00','张经理','删除商品','重要','001')"));
}

// Each entry gives a name shown on failure, the right handed to the shared helpers, a setup run on
// the database first, and the write itself, made as the given operator. The static list is built
// once and shared by both tests below.
const std::vector<WritingAction> &foundationActions()
{
    static const std::vector<WritingAction> actions = {
        {"new operator with every right", QStringLiteral("增加操作员"), nothing,
         [](TestDatabase &db, const OperatorContext &by) {
             TOperator op = newOperatorDraft();
             op.number = QStringLiteral("006");
             op.level = QStringLiteral("经理");
             // Grants the new operator every right in the OperatorRights list.
             op.rights = QSet<QString>(OperatorRights().cbegin(), OperatorRights().cend());
             return saveOperator(db.data(), op, QString(), by);
         }},
        {"delete an operator", QStringLiteral("增加操作员"), anOperatorAndAProduct,
         [](TestDatabase &db, const OperatorContext &by) {
             // The number and name match the operator seeded by anOperatorAndAProduct.
             return deleteOperator(db.data(), QStringLiteral("005"), QStringLiteral("赵收银"), by);
         }},
        {"log a dropped operator edit", QStringLiteral("增加操作员"), nothing,
         [](TestDatabase &db, const OperatorContext &by) { return logOperatorEditDropped(db.data(), by); }},
        {"change the own password", QString(), nothing,
         [](TestDatabase &db, const OperatorContext &by) {
             // The number passed is the actor's own; the last test shows that a different number
             // is refused.
             return changeOwnPassword(
                 db.data(), by, {by.number, QString(), QStringLiteral("新密码"), QStringLiteral("新密码"), false});
         }},
        {"system initialisation", QStringLiteral("系统初始化"), anOperatorAndAProduct,
         [](TestDatabase &db, const OperatorContext &by) {
             SystemInitOptions options;
             // Runs with keepProducts turned off over the operator, product, stock, site and unit
             // that anOperatorAndAProduct seeded.
             options.keepProducts = false;
             return runSystemInitialisation(db.data(), by, options);
         }},
        {"company information", QStringLiteral("更改公司信息"), nothing,
         [](TestDatabase &db, const OperatorContext &by) {
             // outcome turns the save's result into the kind the action list returns, as for the
             // log deletion below.
             return outcome(saveCompanyInfo(db.data(), by,
                                            {QStringLiteral("假公司"), QStringLiteral("110"), QString(), QString()}));
         }},
        {"module defaults", QString(), nothing,
         [](TestDatabase &db, const OperatorContext &by) {
             return saveModuleDefaults(db.data(), by,
                                       {QStringLiteral("一号库"), QStringLiteral("现金"), QString(),
                                        QStringLiteral("一号库"), QStringLiteral("现金"), true});
         }},
        {"add a sales site", QStringLiteral("连锁站点增设"), nothing,
         [](TestDatabase &db, const OperatorContext &by) {
             return addSalesSite(db.data(), by, {QStringLiteral("分店"), QString(), QString(), QString()});
         }},
        {"delete a sales site", QStringLiteral("连锁站点增设"), anOperatorAndAProduct,
         [](TestDatabase &db, const OperatorContext &by) {
             // Deletes the site that anOperatorAndAProduct inserted.
             return deleteSalesSite(db.data(), by, QStringLiteral("总店"));
         }},
        {"add a unit", QString(), nothing,
         [](TestDatabase &db, const OperatorContext &by) {
             // Adds unit 01 with no setup, while the delete case below seeds a unit 01 of its own
             // first.
             return addBaseRow(db.data(), by, BaseListKind::Units, {QStringLiteral("01"), QStringLiteral("箱"), {}});
         }},
        {"delete a unit", QString(), anOperatorAndAProduct,
         [](TestDatabase &db, const OperatorContext &by) {
             // Code and name match the unit seeded by anOperatorAndAProduct.
             return deleteBaseRow(db.data(), by, BaseListKind::Units, QStringLiteral("01"), QStringLiteral("个"));
         }},
        {"delete operation log rows", QStringLiteral("查看系统日志"), aLogRow,
         [](TestDatabase &db, const OperatorContext &by) {
             // The range spans the whole month of the seeded log row, so that row falls inside it.
             return outcome(deleteOperationLog(db.data(), by, {QDate(2026, 3, 1), QDate(2026, 3, 31), {}, {}}));
         }},
        {"add a bank account", QString(), nothing,
         [](TestDatabase &db, const OperatorContext &by) {
             // Bank accounts go through the same base-list calls as units, with the third value
             // filled in.
             return addBaseRow(db.data(), by, BaseListKind::BankAccounts,
                               {QStringLiteral("01"), QStringLiteral("现金"), QStringLiteral("100")});
         }},
    };
    return actions;
}

} // namespace

TEST(CallingTheLogicDirectly, EveryFoundationWriteRefusesAnOperatorWithoutTheRightOrUnknown)
{
    // Hands the whole list to the shared helper, which runs each entry against the
    // right-and-operator check.
    expectEveryActionChecksItsRight(foundationActions());
}

TEST(InjectedFailure, EveryFoundationWriteLeavesEveryTableAsItWas)
{
    // Each entry is run with a failure injected at each table it writes, and every table must
    // match its state before the call.
    expectEveryActionAtomicAtEveryWrittenTable(foundationActions());
}

// The password window changes only the password of the operator signed in: a number typed or passed in for
// someone else is refused and his password stays.
TEST(CallingTheLogicDirectly, AnotherOperatorsPasswordIsNeverSet)
{
    TestDatabase db;
    // by is the test's acting operator; 947 is added separately as the target whose password must
    // not change.
    const OperatorContext by = db.actor();
    db.addOperator(QStringLiteral("947"), QStringLiteral("系统管理员"), {}, QStringLiteral("admin"));
    // Read before the call, so the later check shows the stored password is untouched.
    const QVariant before = db.value(QStringLiteral("select 密码 from 权限密码 where 工号='947'"));
    const Result<void> changed = changeOwnPassword(
        db.data(), by, {QStringLiteral("947"), QString(), QStringLiteral("x"), QStringLiteral("x"), false});
    ASSERT_FALSE(changed.ok());
    EXPECT_EQ(changed.error().kind, ErrorKind::Refused);
    EXPECT_EQ(db.value(QStringLiteral("select 密码 from 权限密码 where 工号='947'")), before);
    // A refused change writes no log row either.
    EXPECT_EQ(db.count(QStringLiteral("日志")), 0);
}
