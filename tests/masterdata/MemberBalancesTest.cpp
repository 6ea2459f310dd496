/*
 * Tests the member balance operations against a seeded test database: stored-value top-up, points
 * redemption and points adjustment, plus the points history and gift editing. Each test calls the
 * logic functions with the logged-in operator's context. It then reads balances and row counts
 * straight from the tables, so the checks do not rest on what the functions report about
 * themselves. The refusal and mid-way failure tests are table-driven. Each case starts from the
 * same fresh fixture and asserts that points, stored value, history rows and log rows are all left
 * as seeded.
 */
#include "foundation/windows/operators/OperatorSession.h"
#include "masterdata/logic/MemberTopUp.h"
#include "masterdata/logic/PointsGifts.h"
#include "masterdata/logic/PointsHistoryModel.h"
#include "masterdata/logic/PointsRedemption.h"
#include "tests/masterdata/MemberTestData.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace masterdata;

namespace {

// Two members (170 and 560 points; 50 and 100 yuan) and two gifts.
struct PointsShop {
    // The fixed clock gives every history row written during a test the same rh_date, which the
    // first test compares as text.
    FixedClock clock{QDateTime(QDate(2025, 1, 10), QTime(9, 30))};
    TestDatabase db;
    // login is declared after db because its constructor registers the operator in that database,
    // and members are initialised in declaration order.
    LoggedInOperator login{db};
    PointsShop()
    {
        addMember(db, QStringLiteral("ZXM"), QStringLiteral("周小梅"), QStringLiteral("88000001"), 170, 50);
        addMember(db, QStringLiteral("WDW"), QStringLiteral("吴大伟"), QStringLiteral("88000002"), 560, 100);
        // One gift costs 50 points and one costs 0; the 0-point gift exists only for the refusal
        // case that rejects a gift costing no points.
        db.exec(QStringLiteral("insert into 积分兑换表(spname,jf_cou) values('环保购物袋',50),('试用装',0)"));
    }
    PointsRedemptionRequest redemption(const QString &quantity, const QString &gift = QStringLiteral("环保购物袋"))
    {
        // 使用积分 as the dialog shows it for the gift as it stands
        const double shown =
            quantity.toDouble() *
            db.value(QStringLiteral("select jf_cou from 积分兑换表 where spname=?"), {gift}).toDouble();
        // Card and name are always the first member's, so every redemption in these tests spends
        // from the 170-point balance.
        return {QStringLiteral("88000001"), QStringLiteral("周小梅"), gift, quantity, shown};
    }
    // loadAll applies no date or card filter, so the model holds every history row.
    Result<void> loadHistory(PointsHistoryModel &model) { return model.loadAll(db.data()); }
};

} // namespace

// Top-up 100 on 50 gives 150 and leaves the other member at 100. Redeeming 3 bags at 50 spends 150
// of 170, leaving 20. The adjustment sets 560 to 80 outright. The history then holds exactly those
// two points rows, because the top-up adds none.
TEST(MemberBalances, TopUpAndRedemptionChangeBalancesAndHistoriesListThem)
{
    PointsShop f;
    ASSERT_TRUE(topUpStoredValue(f.db.data(), f.login.by, QStringLiteral("88000001"), QStringLiteral("100")).ok());
    EXPECT_DOUBLE_EQ(storedValueOf(f.db, QStringLiteral("88000001")), 150);
    EXPECT_DOUBLE_EQ(storedValueOf(f.db, QStringLiteral("88000002")), 100);
    EXPECT_EQ(f.db.count(QStringLiteral("日志")), 0); // a top-up writes no log row

    // affordableQuantity rounds down: 170 / 50 = 3.4 gives 3. pointsToUseText multiplies the two
    // texts: 3 × 50 gives "150".
    EXPECT_EQ(affordableQuantity(170, 50), 3);
    EXPECT_EQ(pointsToUseText(QStringLiteral("3"), QStringLiteral("50")), QStringLiteral("150"));
    Result<double> used = redeemPoints(f.db.data(), f.login.by, f.redemption(QStringLiteral("3")));
    ASSERT_TRUE(used.ok()) << used.error().message.toStdString();
    // redeemPoints returns the points it spent, which equals the 150 the request said was shown.
    EXPECT_DOUBLE_EQ(*used, 150);
    EXPECT_DOUBLE_EQ(pointsOf(f.db, QStringLiteral("88000001")), 20);
    EXPECT_DOUBLE_EQ(pointsOf(f.db, QStringLiteral("88000002")), 560);

    // The request carries card, name, the new balance as text and the balance the dialog showed
    // (560). That last value matches the stored one here; the refused case that passes 120 shows a
    // mismatch is rejected.
    ASSERT_TRUE(adjustPoints(f.db.data(), f.login.by,
                             {QStringLiteral("88000002"), QStringLiteral("吴大伟"), QStringLiteral("80"), 560})
                    .ok());
    // 80 replaces 560 as the balance rather than being subtracted from it.
    EXPECT_DOUBLE_EQ(pointsOf(f.db, QStringLiteral("88000002")), 80);

    PointsHistoryModel history;
    ASSERT_TRUE(f.loadHistory(history).ok());
    ASSERT_EQ(history.rowCount(), 2);
    // Rows are expected in the order they were written. The adjustment is recorded under the gift
    // name 积分调整, with the new balance as its points.
    const struct {
        const char *gift;
        double points;
        const char *card;
        const char *option;
    } expected[] = {{"环保购物袋", 150, "88000001", "兑换商品扣减积分"}, {"积分调整", 80, "88000002", "积分调整操作"}};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(history.valueAt(row, QStringLiteral("spname")).toString(), QString::fromUtf8(expected[row].gift));
        EXPECT_DOUBLE_EQ(history.valueAt(row, QStringLiteral("jf_cou")).toDouble(), expected[row].points);
        EXPECT_EQ(history.valueAt(row, QStringLiteral("rh_hycard")).toString(),
                  QString::fromLatin1(expected[row].card));
        EXPECT_EQ(history.valueAt(row, QStringLiteral("rh_option")).toString(),
                  QString::fromUtf8(expected[row].option));
        // The date comes from the fixture's fixed clock and sys_option from the operator that
        // LoggedInOperator logs in.
        EXPECT_EQ(history.valueAt(row, QStringLiteral("rh_date")).toString(), QStringLiteral("2025-01-10"));
        EXPECT_EQ(history.valueAt(row, QStringLiteral("sys_option")).toString(), QStringLiteral("张经理"));
    }
    EXPECT_EQ(history.headerData(1, Qt::Horizontal).toString(), QStringLiteral("使用(调整)的积分"));
}

// Each case runs on its own fresh PointsShop and must fail with its exact message. Member 88000001
// must keep 170 points and 50 stored value, and neither the history table nor the log may gain a
// row.
TEST(MemberBalances, RefusedChangesWriteNothing)
{
    struct Case {
        const char *name;
        std::function<Result<void>(PointsShop &)> action;
        QString message;
    };
    // Turns redeemPoints into a Result<void> action so redemptions share the case type with
    // top-ups. quantity and gift are captured by value because the returned lambda outlives this
    // call.
    const auto redeem = [](const QString &quantity, const QString &gift = QStringLiteral("环保购物袋")) {
        return [=](PointsShop &f) -> Result<void> {
            Result<double> r = redeemPoints(f.db.data(), f.login.by, f.redemption(quantity, gift));
            if (!r) return r.error();
            return {};
        };
    };
    const auto topUp = [](const QString &card, const QString &amount) {
        return [=](PointsShop &f) { return topUpStoredValue(f.db.data(), f.login.by, card, amount); };
    };
    const QString badAmount = QStringLiteral("充值金额必须是大于0的数字,最多两位小数!");
    // Quantity 4 needs 4 × 50 = 200 points against 170. A quantity must be a whole number above 0,
    // and a top-up amount a plain number above 0 with at most two decimals.
    const Case cases[] = {
        {"redeeming more items than the points pay for", redeem(QStringLiteral("4")), notEnoughPointsMessage()},
        {"a quantity of 0", redeem(QStringLiteral("0")), QStringLiteral("请输入正确的兑现数量!")},
        {"a part of an item", redeem(QStringLiteral("1.5")), QStringLiteral("请输入正确的兑现数量!")},
        {"a quantity that is no number", redeem(QStringLiteral("x")), QStringLiteral("请输入正确的兑现数量!")},
        {"a gift that costs no points", redeem(QStringLiteral("1"), QStringLiteral("试用装")),
         QStringLiteral("此兑现商品的消耗积分为0,不能兑换!")},
        {"a gift that is gone", redeem(QStringLiteral("1"), QStringLiteral("雨伞")), QStringLiteral("没有此兑现商品!")},
        {"a gift whose points changed after they were shown",
         [](PointsShop &f) -> Result<void> {
             // The request is built while the bag still costs 50, so it carries 3 × 50 = 150.
             // After the price drops to 40 the redemption would cost 3 × 40 = 120, and the
             // mismatch is refused instead of spending the new amount.
             const PointsRedemptionRequest shown = f.redemption(QStringLiteral("3")); // 150
             f.db.exec(QStringLiteral("update 积分兑换表 set jf_cou=40 where spname='环保购物袋'"));
             Result<double> r = redeemPoints(f.db.data(), f.login.by, shown);
             if (!r) return r.error();
             return {};
         },
         QStringLiteral("兑换商品的消耗积分已经变动,请重新选择兑换商品!")},
        {"a top-up of 0", topUp(QStringLiteral("88000001"), QStringLiteral("0")), badAmount},
        {"a negative top-up", topUp(QStringLiteral("88000001"), QStringLiteral("-5")), badAmount},
        {"a top-up in exponent form", topUp(QStringLiteral("88000001"), QStringLiteral("1e3")), badAmount},
        {"a top-up with three decimals", topUp(QStringLiteral("88000001"), QStringLiteral("12.345")), badAmount},
        {"a top-up of an unknown card", topUp(QStringLiteral("99999999"), QStringLiteral("10")),
         QStringLiteral("没有找到此会员!")},
        {"an adjustment to a negative balance",
         [](PointsShop &f) {
             // The empty {} is the member name. 170 matches the stored balance, so only the
             // negative value can cause the refusal.
             return adjustPoints(f.db.data(), f.login.by, {QStringLiteral("88000001"), {}, QStringLiteral("-5"), 170});
         },
         QStringLiteral("调整积分必须是不小于0的数字,最多两位小数!")},
        {"an adjustment of a balance that moved since the dialog showed it",
         [](PointsShop &f) {
             // The stored balance is 170 but the request says 120 was shown, so the adjustment is
             // refused even though 80 is a valid value.
             return adjustPoints(f.db.data(), f.login.by, {QStringLiteral("88000001"), {}, QStringLiteral("80"), 120});
         },
         QStringLiteral("会员积分已经变动,请重新打开积分调整!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PointsShop f;
        const Result<void> done = c.action(f);
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, c.message);
        EXPECT_DOUBLE_EQ(pointsOf(f.db, QStringLiteral("88000001")), 170);
        EXPECT_DOUBLE_EQ(storedValueOf(f.db, QStringLiteral("88000001")), 50);
        EXPECT_EQ(f.db.count(QStringLiteral("积分兑换明细")), 0);
        EXPECT_EQ(f.db.count(QStringLiteral("日志")), 0);
    }
}

// Both operations write a history row, and a trigger makes that insert fail. The test still
// expects the member's balance, the history and the log to be exactly as seeded, so a balance
// change must not survive a failed history insert.
TEST(MemberBalances, FailureMidwayLeavesBalancesAndHistories)
{
    struct Case {
        const char *name;
        const char *failingTable;
        std::function<bool(PointsShop &)> action;
    };
    const Case cases[] = {
        {"redemption whose history row fails", "积分兑换明细",
         [](PointsShop &f) { return redeemPoints(f.db.data(), f.login.by, f.redemption(QStringLiteral("2"))).ok(); }},
        {"adjustment whose history row fails", "积分兑换明细",
         [](PointsShop &f) {
             return adjustPoints(f.db.data(), f.login.by, {QStringLiteral("88000001"), {}, QStringLiteral("80"), 170})
                 .ok();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PointsShop f;
        // The trigger is temporary, so it exists only on this fixture's connection. The table name
        // is placed in double quotes as an identifier.
        f.db.exec(QStringLiteral(
                      "create temp trigger injected before insert on \"%1\" begin select raise(abort,'injected'); end")
                      .arg(QString::fromUtf8(c.failingTable)));
        EXPECT_FALSE(c.action(f));
        EXPECT_DOUBLE_EQ(pointsOf(f.db, QStringLiteral("88000001")), 170);
        EXPECT_DOUBLE_EQ(storedValueOf(f.db, QStringLiteral("88000001")), 50);
        EXPECT_EQ(f.db.count(QStringLiteral("积分兑换明细")), 0);
        EXPECT_EQ(f.db.count(QStringLiteral("日志")), 0);
    }
}

// Four history rows, one dated before every case's upper bound and one before the tighter lower
// bound. Searches take a date range and a filter that matches card numbers or parts of member
// names.
TEST(PointsHistorySearch, DateRangeHoldsForCardMatchesAndTextIsLiteral)
{
    TestDatabase db;
    db.exec(QStringLiteral("insert into 积分兑换明细(spname,jf_cou,rh_date,rh_hyname,rh_hycard) values "
                           "('a',1,'2024-12-01','周小梅','88000001'),('b',2,'2025-01-05','周小梅','88000001'),"
                           "('c',3,'2025-01-06','吴大伟','88000002'),('d',4,'2025-01-07','百分%先生','88000003')"));
    // The card filter still honours the date range, so row a, though its card matches, drops out
    // when from is the later start. An empty filter keeps every row in range. A name part with the
    // wider range finds a and b. "%" finds only d, whose name contains a %, so the filter text is
    // matched literally and not as a wildcard.
    const struct {
        const char *filter;
        QDate from;
        QStringList gifts;
    } cases[] = {
        {"88000001", QDate(2025, 1, 1), {QStringLiteral("b")}},
        {"", QDate(2025, 1, 1), {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {"周小", QDate(2024, 1, 1), {QStringLiteral("a"), QStringLiteral("b")}},
        {"%", QDate(2024, 1, 1), {QStringLiteral("d")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        PointsHistoryModel model;
        // The upper bound is the same for every case; only from and the filter vary.
        ASSERT_TRUE(model.search(db.data(), c.from, QDate(2025, 1, 31), QString::fromUtf8(c.filter)).ok());
        QStringList gifts;
        for (int r = 0; r < model.rowCount(); ++r)
            gifts << model.valueAt(r, QStringLiteral("spname")).toString();
        EXPECT_EQ(gifts, c.gifts);
    }
}

// Two gifts are added first. Each refused edit must then leave exactly those two rows, with the
// umbrella still at 300 points.
TEST(PointsGiftEditing, NamesStayUniqueAndPointsMustBeNumbers)
{
    TestDatabase db;
    const OperatorContext by = db.actor();
    ASSERT_TRUE(addPointsGift(db.data(), by, {QStringLiteral("环保购物袋"), QStringLiteral("50"), {}}).ok());
    ASSERT_TRUE(
        addPointsGift(db.data(), by, {QStringLiteral("雨伞"), QStringLiteral("300"), QStringLiteral("限一把")}).ok());
    // autoid is read back to identify the umbrella row for changePointsGift and deletePointsGift.
    const qint64 umbrella = db.value(QStringLiteral("select autoid from 积分兑换表 where spname='雨伞'")).toLongLong();
    const struct {
        const char *name;
        std::function<Result<void>()> action;
        QString message;
    } refused[] = {
        {"a second gift of the same name",
         [&] {
             // The name is trimmed before the duplicate check, so the padded name collides with
             // the existing bag.
             return addPointsGift(db.data(), by, {QStringLiteral(" 环保购物袋 "), QStringLiteral("10"), {}});
         },
         duplicateGiftMessage()},
        {"renaming to another gift's name",
         [&] {
             // A rename into another gift's name counts as a duplicate, even though it changes an
             // existing row.
             return changePointsGift(db.data(), by, umbrella, {QStringLiteral("环保购物袋"), QStringLiteral("10"), {}});
         },
         duplicateGiftMessage()},
        {"no name",
         [&] {
             return addPointsGift(db.data(), by, {QStringLiteral(" "), QStringLiteral("10"), {}});
         },
         QStringLiteral("请输入兑现商品!")},
        {"no points",
         [&] {
             // Here the points field is empty rather than 0, which gets its own message.
             return addPointsGift(db.data(), by, {QStringLiteral("杯子"), {}, {}});
         },
         QStringLiteral("请输入消耗积分!")},
        {"points that are no number",
         [&] {
             return addPointsGift(db.data(), by, {QStringLiteral("杯子"), QStringLiteral("1..2"), {}});
         },
         QStringLiteral("消耗积分必须是大于0的数字!")},
        {"points of 0",
         [&] {
             return addPointsGift(db.data(), by, {QStringLiteral("杯子"), QStringLiteral("0"), {}});
         },
         QStringLiteral("消耗积分必须是大于0的数字!")},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        const Result<void> done = c.action();
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, c.message);
        EXPECT_EQ(db.count(QStringLiteral("积分兑换表")), 2);
        EXPECT_EQ(db.count(QStringLiteral("积分兑换表"), QStringLiteral("spname='雨伞' and jf_cou=300")), 1);
    }
    // A change that keeps the gift's own name is not treated as a duplicate of itself.
    ASSERT_TRUE(changePointsGift(db.data(), by, umbrella, {QStringLiteral("雨伞"), QStringLiteral("250"), {}}).ok());
    EXPECT_EQ(db.count(QStringLiteral("积分兑换表"), QStringLiteral("spname='雨伞' and jf_cou=250")), 1);

    // another user deleted the gift meanwhile: the change and the delete change no row and say so
    db.exec(QStringLiteral("delete from 积分兑换表 where autoid=?"), {umbrella});
    // Both calls run while the initializer list is built, before the loop checks either result.
    for (const Result<void> &done :
         {changePointsGift(db.data(), by, umbrella, {QStringLiteral("雨伞"), QStringLiteral("200"), {}}),
          deletePointsGift(db.data(), by, umbrella)}) {
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, QStringLiteral("没有此兑现商品!"));
    }
    // Only the bag remains after the umbrella's external delete.
    EXPECT_EQ(db.count(QStringLiteral("积分兑换表")), 1);
}
