#include "till/logic/ShiftHandover.h"
#include "tests/till/TillSaleFixture.h"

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
