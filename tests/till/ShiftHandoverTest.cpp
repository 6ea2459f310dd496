#include "till/logic/ShiftHandover.h"
#include "tests/till/TillSaleFixture.h"
#include "till/logic/TillPayment.h"

#include <gtest/gtest.h>

namespace {

// The newest handover at 2026-03-14 08:00:00 left a float of 200; 李收银's sales around it.
struct HandoverFixture : TillSaleFixture {
    HandoverFixture()
    {
        db.exec(QStringLiteral("insert into jiaoban_tab(jb_datetime,jab_option,jeb_option,jb_byje) "
                               "values('2026-03-13 20:00:00','王一','李收银',50)"));
        db.exec(QStringLiteral("insert into jiaoban_tab(jb_datetime,jab_option,jeb_option,jb_byje) "
                               "values('2026-03-14 08:00:00','王一','李收银',200)"));
        paidSale(QStringLiteral("POS20260313230000"), 11, QStringLiteral("2026-03-13"), QStringLiteral("23:00:00"));
        paidSale(QStringLiteral("POS20260314075959"), 12, QStringLiteral("2026-03-14"), QStringLiteral("07:59:59"));
        paidSale(QStringLiteral("POS20260314080000"), 20, QStringLiteral("2026-03-14"), QStringLiteral("08:00:00"));
        // after midnight: the time of day alone is before the start, the moment is not
        paidSale(QStringLiteral("POS20260315010000"), 30.5, QStringLiteral("2026-03-15"), QStringLiteral("01:00:00"));
        saveSale(QStringLiteral("POS20260314090000"), {{QStringLiteral("P2"), QStringLiteral("个"), 1, 1, 40}}, {},
                 QStringLiteral("李收银"), QStringLiteral("2026-03-14"), QStringLiteral("09:00:00")); // held, unpaid
        paidSale(QStringLiteral("POS20260314091000"), 50, QStringLiteral("2026-03-14"), QStringLiteral("09:10:00"),
                 QStringLiteral("王一"));
        db.exec(QStringLiteral("insert into 销售主(单号,金额合计,审核标志,日期,时间,操作员) "
                               "values('X20260314100000',60,1,'2026-03-14','10:00:00','李收银')"));
    }
    void paidSale(const QString &number, double amount, const QString &date, const QString &time,
                  const QString &cashierName = QStringLiteral("李收银"))
    {
        saveSale(number, {{QStringLiteral("P2"), QStringLiteral("个"), 1, 1, amount}}, {}, cashierName, date, time);
        db.exec(QStringLiteral("update 销售主 set 审核标志=1 where 单号=?"), {number});
    }
};

} // namespace

// A sale at the very second of the handover counts; a back-office sale of the cashier does not.
TEST(ShiftHandover, CountsFromTheHandoverSecondOnTillSalesOnly)
{
    HandoverFixture f;
    Result<till::ShiftTakings> shift = till::loadShiftTakings(f.db.data(), QStringLiteral("李收银"));
    ASSERT_TRUE(shift.ok()) << shift.error().detail.toStdString();
    EXPECT_EQ(shift->start, QStringLiteral("2026-03-14 08:00:00"));
    EXPECT_EQ(shift->startFloat.toString(), QStringLiteral("200"));
    QStringList listed;
    for (const till::ShiftSale &s : shift->sales)
        listed << s.moment + QLatin1Char(' ') + s.number;
    EXPECT_EQ(listed.join(QLatin1Char(';')).toStdString(),
              "2026-03-14 08:00:00 POS20260314080000;2026-03-15 01:00:00 POS20260315010000");
    EXPECT_EQ(shift->takings.toString(), QStringLiteral("50.5"));
}

TEST(ShiftHandover, TheFirstHandoverCountsEverySaleFromAFloatOf0)
{
    HandoverFixture f;
    f.db.exec(QStringLiteral("delete from jiaoban_tab"));
    Result<till::ShiftTakings> shift = till::loadShiftTakings(f.db.data(), QStringLiteral("李收银"));
    ASSERT_TRUE(shift.ok());
    EXPECT_EQ(shift->start, QStringLiteral("1899-01-01 00:00:00"));
    EXPECT_TRUE(shift->startFloat.isZero());
    EXPECT_EQ(shift->takings.toString(), QStringLiteral("73.5"));
}

// A sale started before midnight and paid after it carries the date and time of its payment: a handover counts
// it when its shift started at or before that moment, and no later shift counts it again.
TEST(ShiftHandover, ASalePaidAfterMidnightCountsInTheShiftsStartedUpToItsPaymentOnly)
{
    TillSaleFixture f;
    const QString number = QStringLiteral("POS20261215235928");
    f.clock.set(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 28)));
    f.saveSale(number, {{QStringLiteral("P2"), QStringLiteral("个"), 1, 1, 8}}, {}, f.cashier.name,
               QStringLiteral("2026-12-15"), QStringLiteral("23:59:28")); // as the screen saves it when it starts
    f.clock.set(QDateTime(QDate(2026, 12, 16), QTime(0, 0, 10)));
    Result<till::TillPaid> paid =
        till::PayTillSale(f.db.data(), f.cashier, {number, QStringLiteral("现金"), QStringLiteral("10"), false, {}});
    ASSERT_TRUE(paid.ok()) << paid.error().message.toStdString();
    EXPECT_EQ(f.text(QStringLiteral("select 日期||' '||时间 from 销售主 where 单号=?"), {number}),
              QStringLiteral("2026-12-16 00:00:10"));

    const struct {
        const char *start;
        bool counted;
    } shifts[] = {
        {"2026-12-15 23:59:50", true},  // handed over while the sale was on the screen
        {"2026-12-16 00:00:10", true},  // at the second of the payment
        {"2026-12-16 00:00:11", false}, // the next shift
        {"2026-12-16 23:59:30", false}, // the shift of the next evening
    };
    for (const auto &s : shifts) {
        SCOPED_TRACE(s.start);
        f.db.exec(QStringLiteral("delete from jiaoban_tab"));
        f.db.exec(QStringLiteral("insert into jiaoban_tab(jb_datetime,jab_option,jeb_option,jb_byje) "
                                 "values(?,'王一','李收银',0)"),
                  {QString::fromUtf8(s.start)});
        Result<till::ShiftTakings> shift = till::loadShiftTakings(f.db.data(), f.cashier.name);
        ASSERT_TRUE(shift.ok());
        EXPECT_EQ(shift->sales.size(), s.counted ? 1 : 0);
        EXPECT_EQ(shift->takings.toString(), s.counted ? QStringLiteral("8") : QStringLiteral("0"));
    }
}

// 交班金额 and 接班备用金 keep to the bounds of the top-up and the till's payment: nothing below 0 and nothing
// beyond 100000000 is stored; the refusal names the box.
TEST(ShiftHandover, RefusesAHandedOrLeftAmountBelowZeroOrBeyondTheBound)
{
    HandoverFixture f;
    Result<till::ShiftTakings> shift = till::loadShiftTakings(f.db.data(), f.cashier.name);
    ASSERT_TRUE(shift.ok());
    const struct {
        const char *handed, *left, *refusal; // no refusal: stored
    } cases[] = {
        {"-5", "0", "交班金额不能小于0!"},
        {"0", "-5", "接班备用金不能小于0!"},
        {"99999999999", "0", "交班金额超出允许的范围(绝对值不能超过100000000)!"},
        {"0", "99999999999", "接班备用金超出允许的范围(绝对值不能超过100000000)!"},
        {"100000000", "100000000", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.handed) + " / " + c.left);
        const int before = f.db.count(QStringLiteral("jiaoban_tab"));
        Result<void> saved =
            till::saveHandover(f.db.data(), f.cashier,
                               {QStringLiteral("2026-03-14 18:00:00"), f.cashier.name, QStringLiteral("赵接班"),
                                QString::fromUtf8(c.handed), QString::fromUtf8(c.left), QString()},
                               *shift);
        const bool stored = *c.refusal == 0;
        ASSERT_EQ(saved.ok(), stored);
        if (!stored) {
            EXPECT_EQ(saved.error().message, QString::fromUtf8(c.refusal));
        }
        EXPECT_EQ(f.db.count(QStringLiteral("jiaoban_tab")), before + (stored ? 1 : 0));
    }
}
