/*
 * Tests the shared add, change and delete calls for every base list, each against a fresh
 * TestDatabase with the actor's operator context. The tests cover codes, input checks, and how
 * bank accounts keep their balances and carry or drop the journal rows and records that name them.
 * baseList(kind) supplies each list's table and column names, so one test body serves all kinds.
 */
#include "foundation/logic/settings/BaseLists.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Looks up a row's name through the list's table, name column and code column, quoted as
// identifiers, with the code bound as a parameter.
QString nameOf(TestDatabase &db, BaseListKind kind, const QString &code)
{
    const BaseListInfo &l = baseList(kind);
    return db
        .value(QStringLiteral("select \"%1\" from \"%2\" where \"%3\"=?").arg(l.nameColumn, l.table, l.codeColumn),
               {code})
        .toString();
}

} // namespace

TEST(BaseLists, EveryPageAddsChangesAndDeletesItsRows)
{
    // Steps through the kinds by number, so BaseListKind values must run from 0 to kBaseListCount
    // - 1.
    for (int k = 0; k < kBaseListCount; ++k) {
        const BaseListKind kind = BaseListKind(k);
        const BaseListInfo &l = baseList(kind);
        SCOPED_TRACE(l.table.toStdString());
        TestDatabase db;
        const OperatorContext by = db.actor();
        Result<QString> first = nextBaseCode(db.data(), kind);
        ASSERT_TRUE(first.ok());
        EXPECT_EQ(*first, QStringLiteral("01"));
        // The name is trimmed before it is stored, so " 箱 " is saved as 箱.
        ASSERT_TRUE(addBaseRow(db.data(), by, kind, {*first, QStringLiteral(" 箱 "), QStringLiteral("120.5")}).ok());
        EXPECT_EQ(nameOf(db, kind, QStringLiteral("01")), QStringLiteral("箱"));
        EXPECT_EQ(*nextBaseCode(db.data(), kind), QStringLiteral("02"));

        ASSERT_TRUE(
            changeBaseRow(db.data(), by, kind, {QStringLiteral("01"), QStringLiteral("瓶"), QStringLiteral("7")}).ok());
        EXPECT_EQ(nameOf(db, kind, QStringLiteral("01")), QStringLiteral("瓶"));
        // Changing code 99, which no row has, fails.
        EXPECT_FALSE(changeBaseRow(db.data(), by, kind, {QStringLiteral("99"), QStringLiteral("盒"), {}}).ok())
            << "no such row";

        // Delete takes both code and name, and refuses when the name does not match the stored
        // one.
        EXPECT_FALSE(deleteBaseRow(db.data(), by, kind, QStringLiteral("01"), QStringLiteral("箱")).ok())
            << "name must match";
        ASSERT_TRUE(deleteBaseRow(db.data(), by, kind, QStringLiteral("01"), QStringLiteral("瓶")).ok());
        EXPECT_EQ(db.count(l.table), 0);
    }
}

TEST(BaseLists, NextCodeCountsCodesAsNumbersPastNine)
{
    TestDatabase db;
    const OperatorContext by = db.actor();
    // Codes 01 to 09 are inserted directly, each with its own number as the handler name.
    for (int i = 1; i <= 9; ++i)
        db.exec(QStringLiteral("insert into 经手人(编号,经手人) values(?,?)"), {QStringLiteral("0%1").arg(i), i});
    // The next code is 0 followed by one more than the highest numeric code: the highest code here
    // is 9, so the next is 010.
    EXPECT_EQ(*nextBaseCode(db.data(), BaseListKind::Handlers), QStringLiteral("010"));
    ASSERT_TRUE(
        addBaseRow(db.data(), by, BaseListKind::Handlers, {QStringLiteral("010"), QStringLiteral("十号"), {}}).ok());
    // as text "09" sorts after "010"; as numbers the next is 11, so "010" is never made twice
    EXPECT_EQ(*nextBaseCode(db.data(), BaseListKind::Handlers), QStringLiteral("011"));
    // a hand-made code that is no number takes no part
    db.exec(QStringLiteral("insert into 经手人(编号,经手人) values('A7','外来')"));
    // A7 is not a number, so the highest stays 10 and the next code is still 011.
    EXPECT_EQ(*nextBaseCode(db.data(), BaseListKind::Handlers), QStringLiteral("011"));
    EXPECT_FALSE(
        addBaseRow(db.data(), by, BaseListKind::Handlers, {QStringLiteral("010"), QStringLiteral("重复"), {}}).ok())
        << "a code in use is refused";
}

TEST(BaseLists, RefusesBadInputAndWritesNothing)
{
    TestDatabase db;
    const OperatorContext by = db.actor();
    struct Case {
        const char *name;
        BaseListKind kind;
        BaseListRow row;
    } cases[] = {
        {"empty name", BaseListKind::Handlers, {QStringLiteral("01"), QStringLiteral("  "), {}}},
        {"unit name over two bytes", BaseListKind::Units, {QStringLiteral("01"), QStringLiteral("箱子"), {}}},
        {"unit name with a digit", BaseListKind::Units, {QStringLiteral("01"), QStringLiteral("5L"), {}}},
        {"unit name with a star", BaseListKind::Units, {QStringLiteral("01"), QStringLiteral("*"), {}}},
        {"unit name with a point", BaseListKind::Units, {QStringLiteral("01"), QStringLiteral("L."), {}}},
        {"opening balance not a number",
         BaseListKind::BankAccounts,
         {QStringLiteral("01"), QStringLiteral("现金"), QStringLiteral("12a")}},
    };
    // The cases share one database; each refused add must leave the list's table empty.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(addBaseRow(db.data(), by, c.kind, c.row).ok());
        EXPECT_EQ(db.count(baseList(c.kind).table), 0);
    }
    // kg is accepted as a unit name, whereas the two characters of 箱子 are over the limit.
    ASSERT_TRUE(addBaseRow(db.data(), by, BaseListKind::Units, {QStringLiteral("01"), QStringLiteral("kg"), {}}).ok());
}

TEST(BaseLists, BankAccountKeepsBalancesOnRenameAndTakesItsJournalAlong)
{
    TestDatabase db;
    const OperatorContext by = db.actor();
    ASSERT_TRUE(addBaseRow(db.data(), by, BaseListKind::BankAccounts,
                           {QStringLiteral("01"), QStringLiteral("现金"), QStringLiteral("500")})
                    .ok());
    // A new bank account's 期未额 starts at its opening amount.
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 期未额 from 银行帐户表")).toDouble(), 500.0);
    ASSERT_TRUE(
        addBaseRow(db.data(), by, BaseListKind::BankAccounts, {QStringLiteral("02"), QStringLiteral("工行"), QString()})
            .ok());
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 期初额 from 银行帐户表 where 编号='02'")).toDouble(), 0.0)
        << "empty is 0";

    // The balance is moved to 620 directly, so the change below can be seen to leave both amounts
    // alone even when it is given an opening of 1.
    db.exec(QStringLiteral("update 银行帐户表 set 期未额=620 where 编号='01'"));
    ASSERT_TRUE(changeBaseRow(db.data(), by, BaseListKind::BankAccounts,
                              {QStringLiteral("01"), QStringLiteral("现金"), QStringLiteral("1")})
                    .ok());
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 期未额 from 银行帐户表 where 编号='01'")).toDouble(), 620.0);
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 期初额 from 银行帐户表 where 编号='01'")).toDouble(), 500.0);

    // Of the three journal rows, two name 现金 in 备注 and one names 工行; deleting 现金 removes only its
    // two.
    db.exec(QStringLiteral("insert into 现金明细表(备注,借方发生) values('现金',10),('现金',20),('工行',5)"));
    ASSERT_TRUE(
        deleteBaseRow(db.data(), by, BaseListKind::BankAccounts, QStringLiteral("01"), QStringLiteral("现金")).ok());
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 1);

    // a failing account delete keeps the journal rows too
    db.exec(QStringLiteral(
        "create temp trigger no_delete before delete on 银行帐户表 begin select raise(abort,'injected'); end"));
    // The temp trigger aborts any delete on 银行帐户表, so the failed delete of 工行 must also keep its
    // one journal row.
    EXPECT_FALSE(
        deleteBaseRow(db.data(), by, BaseListKind::BankAccounts, QStringLiteral("02"), QStringLiteral("工行")).ok());
    EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 1);
}

// Every record names an account by its name: a second account of a name in use is refused, added or renamed.
TEST(BaseLists, ABankAccountNameIsUsedOnce)
{
    TestDatabase db;
    const OperatorContext by = db.actor();
    ASSERT_TRUE(
        addBaseRow(db.data(), by, BaseListKind::BankAccounts, {QStringLiteral("01"), QStringLiteral("A"), {}}).ok());
    ASSERT_TRUE(
        addBaseRow(db.data(), by, BaseListKind::BankAccounts, {QStringLiteral("02"), QStringLiteral("B"), {}}).ok());
    const Result<void> added =
        addBaseRow(db.data(), by, BaseListKind::BankAccounts, {QStringLiteral("03"), QStringLiteral(" A "), {}});
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error().message, QStringLiteral("账户名称[A]已经存在，请换一个名称!"));
    // Renaming B to A is refused the same way, and B and the row count stay as they were.
    const Result<void> renamed =
        changeBaseRow(db.data(), by, BaseListKind::BankAccounts, {QStringLiteral("02"), QStringLiteral("A"), {}});
    ASSERT_FALSE(renamed.ok());
    EXPECT_EQ(renamed.error().message, QStringLiteral("账户名称[A]已经存在，请换一个名称!"));
    EXPECT_EQ(nameOf(db, BaseListKind::BankAccounts, QStringLiteral("02")), QStringLiteral("B"));
    EXPECT_EQ(db.count(QStringLiteral("银行帐户表")), 2);
    // keeping its own name is no clash; another list may repeat a name
    EXPECT_TRUE(
        changeBaseRow(db.data(), by, BaseListKind::BankAccounts, {QStringLiteral("01"), QStringLiteral("A"), {}}).ok());
    EXPECT_TRUE(
        addBaseRow(db.data(), by, BaseListKind::Handlers, {QStringLiteral("01"), QStringLiteral("A"), {}}).ok());
}

// A renamed account takes its journal rows and the records naming it along, in the same transaction: a new
// account of the old name starts with none of them, and deleting it leaves the renamed account's history.
TEST(BaseLists, RenamedBankAccountCarriesItsJournalAndRecords)
{
    TestDatabase db;
    const OperatorContext by = db.actor();
    ASSERT_TRUE(addBaseRow(db.data(), by, BaseListKind::BankAccounts,
                           {QStringLiteral("01"), QStringLiteral("现金"), QStringLiteral("500")})
                    .ok());
    db.exec(QStringLiteral("insert into 现金明细表(备注,借方发生) values('现金',10),('现金',20),('现金二',5)"));
    db.exec(QStringLiteral(
        "insert into 存取款表(单据,转出帐户,转入帐户) values('BK1','现金','工行'),('BK2','工行','现金')"));
    db.exec(QStringLiteral("insert into 其它费用收入表(编码,收款去向) values('IN1','现金')"));
    db.exec(QStringLiteral("insert into 其它费用支出表(编码,付款来源) values('OU1','现金')"));
    db.exec(QStringLiteral("insert into 销售收款表(收款单编码,收款去向) values('SK1','现金')"));
    db.exec(QStringLiteral("insert into 采购付款表(付款单编码,付款来源) values('FK1','现金')"));
    const QString named = QStringLiteral(
        "(select count(*) from 现金明细表 where 备注=?)+(select count(*) from 存取款表 where 转出帐户=?)+"
        "(select count(*) from 存取款表 where 转入帐户=?)+(select count(*) from 其它费用收入表 where 收款去向=?)+"
        "(select count(*) from 其它费用支出表 where 付款来源=?)+(select count(*) from 销售收款表 where 收款去向=?)+"
        "(select count(*) from 采购付款表 where 付款来源=?)");
    // All seven placeholders take the same name. 现金 starts with 2 journal rows plus one row in
    // each of the six record columns, 8 in all.
    const auto recordsOf = [&](const QString &name) {
        return db.value(QStringLiteral("select ") + named, QVariantList(7, name)).toInt();
    };
    EXPECT_EQ(recordsOf(QStringLiteral("现金")), 8);

    // a failing rename changes no record
    db.exec(QStringLiteral(
        "create temp trigger no_carry before update on 采购付款表 begin select raise(abort,'injected'); end"));
    // The trigger aborts the update of the last table, so the rename fails after the earlier
    // tables could have changed; the counts show that none did.
    EXPECT_FALSE(
        changeBaseRow(db.data(), by, BaseListKind::BankAccounts, {QStringLiteral("01"), QStringLiteral("库存现金"), {}})
            .ok());
    // The trigger is dropped so that the same rename can then succeed.
    db.exec(QStringLiteral("drop trigger no_carry"));
    EXPECT_EQ(nameOf(db, BaseListKind::BankAccounts, QStringLiteral("01")), QStringLiteral("现金"));
    EXPECT_EQ(recordsOf(QStringLiteral("现金")), 8);

    ASSERT_TRUE(
        changeBaseRow(db.data(), by, BaseListKind::BankAccounts, {QStringLiteral("01"), QStringLiteral("库存现金"), {}})
            .ok());
    EXPECT_EQ(recordsOf(QStringLiteral("现金")), 0);
    EXPECT_EQ(recordsOf(QStringLiteral("库存现金")), 8);
    // Only exact matches move: the row whose 备注 is 现金二 is left as it was.
    EXPECT_EQ(db.count(QStringLiteral("现金明细表"), QStringLiteral("备注='现金二'")), 1);

    // A new account that reuses the old name starts with no records, so deleting it leaves the
    // renamed account's two journal rows.
    ASSERT_TRUE(
        addBaseRow(db.data(), by, BaseListKind::BankAccounts, {QStringLiteral("02"), QStringLiteral("现金"), {}}).ok());
    ASSERT_TRUE(
        deleteBaseRow(db.data(), by, BaseListKind::BankAccounts, QStringLiteral("02"), QStringLiteral("现金")).ok());
    EXPECT_EQ(db.count(QStringLiteral("现金明细表"), QStringLiteral("备注='库存现金'")), 2);
}

TEST(BaseLists, AccountSubjectStartsAtZeroAndChangeSetsTheAmount)
{
    TestDatabase db;
    const OperatorContext by = db.actor();
    // An account subject ignores the amount given on add and starts at 0 in 银行账户.
    ASSERT_TRUE(addBaseRow(db.data(), by, BaseListKind::AccountSubjects,
                           {QStringLiteral("01"), QStringLiteral("微信"), QStringLiteral("80")})
                    .ok());
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 期初额 from 银行账户")).toDouble(), 0.0);
    // On change the third field sets 期初额: a lone dot reads as 0, and text that is not a number is
    // refused.
    ASSERT_TRUE(changeBaseRow(db.data(), by, BaseListKind::AccountSubjects,
                              {QStringLiteral("01"), QStringLiteral("微信支付"), QStringLiteral(".")})
                    .ok());
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 期初额 from 银行账户")).toDouble(), 0.0) << "a lone dot is 0";
    ASSERT_TRUE(changeBaseRow(db.data(), by, BaseListKind::AccountSubjects,
                              {QStringLiteral("01"), QStringLiteral("微信支付"), QStringLiteral("35")})
                    .ok());
    EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select 期初额 from 银行账户")).toDouble(), 35.0);
    EXPECT_FALSE(changeBaseRow(db.data(), by, BaseListKind::AccountSubjects,
                               {QStringLiteral("01"), QStringLiteral("微信支付"), QStringLiteral("x")})
                     .ok());
}
