/*
 * Checks the order report on both sides; the bool parameter picks the purchase or the sales kind
 * through kind(). The fixture writes orders and deliveries into that kind's tables, and a delivery
 * refers to an order through its 发票号. run() builds the job from the period and the optional name
 * and counterpart boxes, keeps the rows, and returns the chosen fields joined as text, with 日期
 * after 编码 for the by-day view. Quantities come back as unit texts converted by the product's
 * packing: for P3, 120 per 箱 and 10 per 盒.
 */
#include "reports/logic/OrderReport.h"

#include "tests/reports/ReportsFixture.h"

using namespace reports;

namespace {

// Approved orders of January with a split product, a saved and a late order; deliveries made from orders (with
// a 发票号), one without, one saved, one late and one of another counterpart.
class OrderReport : public ::testing::TestWithParam<bool> {
  protected:
    const OrderReportKind &kind() const { return GetParam() ? purchaseOrderReport() : salesOrderReport(); }
    void SetUp() override
    {
        // P3 packs 1箱*12盒*10个. So 380 units are 3箱 (360) plus 20, which is 2盒, giving "3箱2盒". P1
        // has a single unit.
        db.addProduct(QStringLiteral("P3"), QStringLiteral("三层货"), 1, QStringLiteral("1箱*12盒*10个"),
                      QStringLiteral("箱盒个"), 120);
        db.addProduct(QStringLiteral("P1"), QStringLiteral("单层货"), 1, QStringLiteral("1个"), QStringLiteral("个"),
                      1);
        // O1's first two P3 lines have no completion and end up in one row: 240 + 120 = 360 units
        // (3箱), amount 150. The third line, with 完成数量 10, stays a row of its own (1箱, 50).
        order(QStringLiteral("O1"), QStringLiteral("2026-01-05"), 1, QStringLiteral("甲"),
              {{QStringLiteral("P3"), 240, 100, 0},
               {QStringLiteral("P3"), 120, 50, 0},
               {QStringLiteral("P3"), 120, 50, 10}});
        order(QStringLiteral("O2"), QStringLiteral("2026-01-31"), 1, QStringLiteral("乙"),
              {{QStringLiteral("P1"), 5, 7, 0}});
        // O3 is saved and O4 falls after the period, so neither may show.
        order(QStringLiteral("O3"), QStringLiteral("2026-01-05"), 0, QStringLiteral("甲"),
              {{QStringLiteral("P3"), 999, 9, 0}});
        order(QStringLiteral("O4"), QStringLiteral("2026-02-01"), 1, QStringLiteral("甲"),
              {{QStringLiteral("P3"), 999, 9, 0}});
        delivery(QStringLiteral("D1"), QStringLiteral("2026-01-05"), 1, QStringLiteral("O1"), QStringLiteral("甲"), 250,
                 80);
        delivery(QStringLiteral("D2"), QStringLiteral("2026-01-06"), 1, QStringLiteral("O1"), QStringLiteral("甲"), 10,
                 5);
        delivery(QStringLiteral("D3"), QStringLiteral("2026-01-05"), 1, QString(), QStringLiteral("甲"), 100, 1);
        delivery(QStringLiteral("D4"), QStringLiteral("2026-01-05"), 0, QStringLiteral("O1"), QStringLiteral("甲"), 100,
                 1);
        delivery(QStringLiteral("D5"), QStringLiteral("2026-02-01"), 1, QStringLiteral("O1"), QStringLiteral("甲"), 100,
                 1);
        // D6 comes from another order (OX) and has counterpart 乙. It still counts in the
        // unfiltered completion: 250 + 10 + 120 = 380 units and 80 + 5 + 40 = 125.
        delivery(QStringLiteral("D6"), QStringLiteral("2026-01-05"), 1, QStringLiteral("OX"), QStringLiteral("乙"), 120,
                 40);
    }
    struct Line {
        QString code;
        double quantity, amount, done;
    };
    void order(const QString &number, const QString &date, int approved, const QString &who, const QList<Line> &lines)
    {
        insertRow(db, kind().orderHeader,
                  {{QStringLiteral("单号"), number},
                   {QStringLiteral("日期"), date},
                   {QStringLiteral("审核标志"), approved},
                   {kind().orderCounterpart, who}});
        for (const Line &l : lines)
            insertRow(db, kind().orderLines,
                      {{QStringLiteral("单号"), number},
                       {QStringLiteral("编码"), l.code},
                       {QStringLiteral("品名"),
                        l.code == QStringLiteral("P3") ? QStringLiteral("三层货") : QStringLiteral("单层货")},
                       {QStringLiteral("数量"), l.quantity},
                       {QStringLiteral("金额"), l.amount},
                       {QStringLiteral("完成数量"), l.done},
                       {QStringLiteral("完成金额"), l.done}});
    }
    void delivery(const QString &number, const QString &date, int approved, const QString &fromOrder,
                  const QString &who, double quantity, double amount)
    {
        insertRow(db, kind().deliveryHeader,
                  {{QStringLiteral("单号"), number},
                   {QStringLiteral("日期"), date},
                   {QStringLiteral("审核标志"), approved},
                   {QStringLiteral("发票号"), fromOrder},
                   {kind().deliveryCounterpart, who}});
        insertRow(db, kind().deliveryLines,
                  {{QStringLiteral("单号"), number},
                   {QStringLiteral("编码"), QStringLiteral("P3")},
                   {QStringLiteral("品名"), QStringLiteral("三层货")},
                   {QStringLiteral("数量"), quantity},
                   {QStringLiteral("金额"), amount}});
    }
    // The filter fields are from, to, name pattern and counterpart.
    QStringList run(bool byDay, const QString &name = {}, const QString &who = {},
                    const QString &to = QStringLiteral("2026-01-31"))
    {
        rows = runReport(db, orderReportJob(kind(), byDay, {QStringLiteral("2026-01-01"), to, name, who}));
        QStringList fields{QStringLiteral("编码"), QStringLiteral("数量合计"), QStringLiteral("金额合计"),
                           QStringLiteral("完成数量"), QStringLiteral("完成金额")};
        if (byDay) fields.insert(1, QStringLiteral("日期"));
        return rowTexts(rows, fields);
    }
    TestDatabase db;
    ReportRows rows;
};

} // namespace

TEST_P(OrderReport, ByProductCompletesEveryRowWithApprovedDeliveriesMadeFromOrders)
{
    const QStringList got = run(false);
    // P3 split by its lines' 完成数量: both rows share the completion 250+10+120 (D3 without order, D4 saved and
    // D5 late do not count); P1 has none
    EXPECT_EQ(got, (QStringList{QStringLiteral("P1|5.000000个|7|0|0"), QStringLiteral("P3|3箱|150|3箱2盒|125"),
                                QStringLiteral("P3|1箱|50|3箱2盒|125")}));
    // 数量合计1 holds the plain number behind the text: 360 / 120 = 3.
    EXPECT_DOUBLE_EQ(rows.number(1, rows.columnOf(QStringLiteral("数量合计1"))), 3.0) << "a real quotient";
    EXPECT_EQ(db.value(QStringLiteral("select 数量合计 from %1 where 编码='P1'").arg(kind().byProductTable)).toString(),
              QStringLiteral("5.000000个"))
        << "the table holds the converted texts that print and export walk";
}

TEST_P(OrderReport, ByDayCompletesOnTheRowsDate)
{
    // By day, only deliveries dated on the row's date 2026-01-05 count. D1 and D6 give 250 + 120 =
    // 370, which is 3箱1盒, and 80 + 40 = 120. D2, dated 01-06, does not count.
    EXPECT_EQ(run(true), (QStringList{QStringLiteral("P3|2026-01-05|3箱|150|3箱1盒|120"),
                                      QStringLiteral("P3|2026-01-05|1箱|50|3箱1盒|120"),
                                      QStringLiteral("P1|2026-01-31|5.000000个|7|0|0")}));
}

TEST_P(OrderReport, FiltersApplyToOrdersAndCompletion)
{
    // With counterpart 甲 only D1 and D2 count: 260 units is 2箱 (240) plus 2盒, and the amount is 80
    // + 5 = 85.
    EXPECT_EQ(run(false, {}, QStringLiteral("甲")),
              (QStringList{QStringLiteral("P3|3箱|150|2箱2盒|85"), QStringLiteral("P3|1箱|50|2箱2盒|85")}))
        << "counterpart";
    EXPECT_EQ(run(false, QStringLiteral("单层")), QStringList{QStringLiteral("P1|5.000000个|7|0|0")}) << "pattern";
    // O2, dated 01-31, drops out, so P1 disappears. P3's completion is unchanged because every
    // counting delivery is dated on or before 01-06.
    EXPECT_EQ(run(false, {}, {}, QStringLiteral("2026-01-30")),
              (QStringList{QStringLiteral("P3|3箱|150|3箱2盒|125"), QStringLiteral("P3|1箱|50|3箱2盒|125")}))
        << "the period's end is included, later orders are not";
}

TEST_P(OrderReport, ARefreshReplacesOnlyItsViewsTable)
{
    run(false);
    run(false);
    // After two runs the table still holds three rows, so each refresh replaces the rows instead
    // of adding to them.
    EXPECT_EQ(db.count(kind().byProductTable), 3);
    EXPECT_EQ(db.count(kind().byDayTable), 0);
}

// Names the two instances Purchase and Sales after the parameter.
INSTANTIATE_TEST_SUITE_P(BothSides, OrderReport, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Purchase" : "Sales"; });
