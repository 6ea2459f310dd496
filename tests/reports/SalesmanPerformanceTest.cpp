/*
 * Checks the statements built by performanceStatement and performanceCategoryStatement by running
 * them on a fixture of six sales. Three sales are counted, and the other three are left out for
 * being unapproved, dated before March, or sold to a customer with no 客户 row. Results are reduced
 * to "customer/product/unit: quantity amount" lines, so one list comparison checks grouping,
 * totals and which documents were dropped. Filter fields are set in the order salesman, district,
 * street, customer, from, to, and march() supplies the date pair. A last test reads the choice
 * lists for the filter boxes.
 */
#include "reports/logic/SalesmanPerformance.h"

#include "tests/support/TestDatabase.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// P1 is sold in 瓶 under B3 and P2 in 袋 under B4, both leaf categories of B1. Customers C1 and C2
// carry the district and street values the filters match.
struct Sales {
    TestDatabase db;
    Sales()
    {
        db.addProduct(QStringLiteral("P1"), QStringLiteral("可乐"));
        db.addProduct(QStringLiteral("P2"), QStringLiteral("薯片"));
        db.exec(QStringLiteral("update 商品 set 单位='瓶', 类别='B3' where 编码='P1'"));
        db.exec(QStringLiteral("update 商品 set 单位='袋', 类别='B4' where 编码='P2'"));
        db.exec(QStringLiteral("insert into 类别(编码,类名,未级标志,父项编码) values('B1','食品','否','0'),"
                               "('B3','饮料','是','B1'),('B4','零食','是','B1'),('B2','日用','否','0')"));
        db.exec(QStringLiteral("insert into 客户(编码,公司名,所处片区,所处街区) values('C1','城东店','城东','幸福街'),"
                               "('C2','城西店','城西','和平街')"));
        // 城东店's March totals: P1 24 + 12 = 36 for 72 + 36 = 108, and P2 5 for 30. X3's 100 P1 are
        // left out because it is unapproved.
        sale("X1", "C1", "城东店", "王晓明", "2025-03-01", 1, {{"P1", 24, 72}, {"P2", 5, 30}});
        sale("X2", "C1", "城东店", "王晓明", "2025-03-05", 1, {{"P1", 12, 36}});
        sale("X3", "C1", "城东店", "王晓明", "2025-03-06", 0, {{"P1", 100, 300}}); // not approved
        sale("X4", "C2", "城西店", "赵丽", "2025-03-02", 1, {{"P1", 6, 18}});
        sale("X5", "C2", "城西店", "赵丽", "2025-02-01", 1, {{"P2", 9, 54}});    // before the range
        // X6 is approved and in range, yet never appears, because C9 has no 客户 row.
        sale("X6", "C9", "无档案客户", "赵丽", "2025-03-03", 1, {{"P2", 1, 6}}); // customer not on file
    }
    struct Line {
        const char *code;
        double quantity, amount;
    };
    void sale(const char *number, const char *code, const char *name, const char *salesman, const char *date,
              int approved, std::initializer_list<Line> lines)
    {
        db.exec(QStringLiteral("insert into 销售主(单号,客户编码,客户名称,业务员,日期,审核标志) values(?,?,?,?,?,?)"),
                {QString::fromUtf8(number), QString::fromUtf8(code), QString::fromUtf8(name),
                 QString::fromUtf8(salesman), QString::fromUtf8(date), approved});
        // 品名 is copied from 商品 by code, so each line carries its product's name.
        for (const Line &l : lines)
            db.exec(QStringLiteral("insert into 销售子(单号,编码,品名,数量,金额) "
                                   "values(?,?,(select 品名 from 商品 where 编码=?),?,?)"),
                    {QString::fromUtf8(number), QString::fromUtf8(l.code), QString::fromUtf8(l.code), l.quantity,
                     l.amount});
    }
    // "customer/product: quantity amount" per result row.
    QStringList rows(const SqlStatement &s)
    {
        // A failed run fails the test here, and the loop below then yields no lines.
        Result<QSqlQuery> q = db.data().run(s.sql, s.values);
        EXPECT_TRUE(q.ok());
        QStringList out;
        while (q && q.value().next())
            out << QStringLiteral("%1/%2/%3: %4 %5")
                       .arg(q.value().value(QStringLiteral("客户名称")).toString(),
                            q.value().value(QStringLiteral("品名")).toString(),
                            q.value().value(QStringLiteral("小单位")).toString())
                       .arg(q.value().value(QStringLiteral("销售数量[最小单位统计]")).toDouble())
                       .arg(q.value().value(QStringLiteral("销售金额")).toDouble());
        return out;
    }
};

PerformanceFilter march()
{
    // Empty texts leave the four text filters unset. The range is 2025-03-01 to 2025-03-31.
    return {{}, {}, {}, {}, QDate(2025, 3, 1), QDate(2025, 3, 31)};
}

} // namespace

TEST(SalesmanPerformance, TotalsApprovedSalesInTheDateRange)
{
    Sales s;
    EXPECT_EQ(s.rows(performanceStatement(march())),
              (QStringList{QStringLiteral("城东店/可乐/瓶: 36 108"), QStringLiteral("城东店/薯片/袋: 5 30"),
                           QStringLiteral("城西店/可乐/瓶: 6 18")}));

    PerformanceFilter f = march();
    f.from = QDate(2025, 3, 2);
    // X1 on 03-01 drops out, while X4 on 03-02 and X2 on 03-05 stay, so both bounds are inclusive.
    f.to = QDate(2025, 3, 5); // both ends included
    EXPECT_EQ(s.rows(performanceStatement(f)),
              (QStringList{QStringLiteral("城东店/可乐/瓶: 12 36"), QStringLiteral("城西店/可乐/瓶: 6 18")}));
}

TEST(SalesmanPerformance, FiltersMatchPartsOfTheirTexts)
{
    Sales s;
    const struct {
        const char *name;
        PerformanceFilter filter;
        QStringList rows;
    } cases[] = {
        {"salesman", {QStringLiteral("丽"), {}, {}, {}, {}, {}}, {QStringLiteral("城西店/可乐/瓶: 6 18")}},
        {"district",
         {{}, QStringLiteral("东"), {}, {}, {}, {}},
         {QStringLiteral("城东店/可乐/瓶: 36 108"), QStringLiteral("城东店/薯片/袋: 5 30")}},
        {"street", {{}, {}, QStringLiteral("和平"), {}, {}, {}}, {QStringLiteral("城西店/可乐/瓶: 6 18")}},
        {"customer", {{}, {}, {}, QStringLiteral("西"), {}, {}}, {QStringLiteral("城西店/可乐/瓶: 6 18")}},
        {"percent is literal", {QStringLiteral("%"), {}, {}, {}, {}, {}}, {}},
    };
    // 丽 keeps only X4, because X6 has no customer on file. A lone % matches nothing, so it is not
    // treated as a wildcard.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PerformanceFilter f = c.filter;
        // Each case gets March as its range, since the cases leave both dates empty.
        f.from = march().from;
        f.to = march().to;
        EXPECT_EQ(s.rows(performanceStatement(f)), c.rows);
    }
}

TEST(SalesmanPerformance, CategoryClickIgnoresDistrictAndCoversOneCategory)
{
    Sales s;
    PerformanceFilter f = march();
    f.district = QStringLiteral("城西");
    // The 城西 district is ignored: B4 still returns X1's 薯片 line from 城东店.
    EXPECT_EQ(s.rows(performanceCategoryStatement(f, QStringLiteral("B4"))),
              QStringList{QStringLiteral("城东店/薯片/袋: 5 30")});
    // B1 only parents B3 and B4 and holds no product itself, so it returns nothing.
    EXPECT_EQ(s.rows(performanceCategoryStatement(f, QStringLiteral("B1"))),
              QStringList{}); // subcategories not included
    // With no category there is no category limit: all three March rows come back, again
    // regardless of district.
    EXPECT_EQ(s.rows(performanceCategoryStatement(f, std::nullopt)).size(), 3);
}

TEST(SalesmanPerformance, FilterChoices)
{
    Sales s;
    // The fixture leaves 业务员 empty, so two salesmen are added for the salesman list.
    s.db.exec(QStringLiteral("insert into 业务员(客服代号,业务员姓名) values('ZL','赵丽'),('WXM','王晓明')"));
    EXPECT_EQ(performanceSalesmen(s.db.data())->size(), 2);
    // Districts are the two distinct 客户 values, in this order.
    EXPECT_EQ(*performanceDistricts(s.db.data()), (QStringList{QStringLiteral("城东"), QStringLiteral("城西")}));
    EXPECT_EQ(performanceStreets(s.db.data())->size(), 2);
}
