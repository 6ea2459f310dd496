/*
 * Tests the pieces behind the summary reports: the functions a rendering calls (unit breakdowns,
 * unit prices, range dates, site name), the text for the chosen site, the order columns set by
 * radio buttons, and the rows and design-time columns of purchase and sales summaries. Products
 * are given as unit chains with a count of smallest units per largest unit, and the worked cases
 * follow from those counts. Row tests insert purchase headers and lines with insertRow and read
 * them back as a data set named report_q.
 */
#include "reports/logic/SummaryReport.h"
#include "reports/logic/ReportFilters.h"

#include "tests/reports/ReportsFixture.h"

using namespace reports;

namespace {

class SummaryFunctions : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // P3 runs 箱, 盒, 个 with 120 个 per 箱 and 10 per 盒. P2 is a 箱 of 24 个, and P1 has only 个.
        db.addProduct(QStringLiteral("P3"), QStringLiteral("三"), 1, QStringLiteral("1箱*12盒*10个"),
                      QStringLiteral("箱盒个"), 120);
        db.addProduct(QStringLiteral("P2"), QStringLiteral("二"), 1, QStringLiteral("1箱*24个"), QStringLiteral("箱个"),
                      24);
        db.addProduct(QStringLiteral("P1"), QStringLiteral("一"), 1, QStringLiteral("1个"), QStringLiteral("个"), 1);
        // Built per test with the January range and 一号库, which getqsrq, getzzrq and get_Node hand
        // back.
        functions = summaryReportFunctions(db.data(), QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"),
                                           QStringLiteral("一号库"));
    }
    QString call(const char *name, const QVariantList &args)
    {
        return functions.functions.value(QString::fromUtf8(name))(args).toString();
    }
    TestDatabase db;
    ReportFunctions functions;
};

} // namespace

TEST_F(SummaryFunctions, ComputeTheirTextsAndEmptyWhenTheyCannot)
{
    // For P3, 250 = 2 × 120 + 10 gives 2箱1盒 with the zero 个 left out, and 125 = 120 + 5 gives 1箱5个
    // with the zero 盒 left out. get_dw's 10 / 4 = 2.5 in 个, and a zero divisor gives empty text.
    // get_jj's 0.0125 × 120 = 1.5 元. An unknown code or a non-numeric amount gives empty text.
    const struct {
        const char *function;
        QVariantList args;
        const char *text;
    } cases[] = {
        {"get_zh", {250, "P3"}, "2箱1盒"},
        {"get_zh", {125, "P3"}, "1箱5个"},
        {"get_zh", {12.5, "P3"}, ""},                          // not whole smallest units: three units
        {"get_zh", {30.5, "P2"}, "30.5个"},                    // two units: the decimal in the smallest unit
        {"get_zh", {QStringLiteral("7"), "P1"}, "7.000000个"}, // one unit: six decimals
        {"get_zh", {250, "NONE"}, ""},
        {"get_zh", {QStringLiteral("x"), "P3"}, ""},
        {"get_dw", {10, 4, "P3"}, "2.5个"},
        {"get_dw", {10, 0, "P3"}, ""},
        {"get_dw", {10, 4, "NONE"}, ""},
        {"get_jj", {0.0125, "P3"}, "1.5元"},
        {"get_jj", {0.0125, "NONE"}, ""},
        {"getqsrq", {}, "2026-01-01"},
        {"getzzrq", {}, "2026-01-31"},
        {"get_Node", {}, "一号库"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.function << " " << c.args.value(0).toString().toStdString());
        EXPECT_EQ(call(c.function, c.args), QString::fromUtf8(c.text));
    }
}

TEST_F(SummaryFunctions, ReadAProductOncePerRendering)
{
    // This read of P3 is kept. After the row is deleted, get_dw on the same table still answers
    // from it, while a table built afterwards finds nothing.
    EXPECT_EQ(call("get_zh", {250, "P3"}), QStringLiteral("2箱1盒"));
    db.exec(QStringLiteral("delete from 商品 where 编码='P3'"));
    EXPECT_EQ(call("get_dw", {10, 4, "P3"}), QStringLiteral("2.5个")) << "the first read is kept";
    const ReportFunctions fresh = summaryReportFunctions(db.data(), {}, {}, {});
    EXPECT_EQ(fresh.functions.value(QStringLiteral("get_zh"))({250, QStringLiteral("P3")}).toString(), QString());
}

TEST(SummaryNode, NamesTheChosenWarehouseOrAllSites)
{
    // Empty text and a padded 所有站点 both become 所有销售站点. A warehouse name comes back unchanged.
    EXPECT_EQ(nodeText(QString()), QStringLiteral("所有销售站点"));
    EXPECT_EQ(nodeText(QStringLiteral(" 所有站点 ")), QStringLiteral("所有销售站点"));
    EXPECT_EQ(nodeText(QStringLiteral("一号库")), QStringLiteral("一号库"));
}

TEST(SummaryOrder, RadioButtonsSetTheTwoOrderColumns)
{
    // Radio 3 sets both columns to 品名 and 4 sets both to 编码. Radio 5 moves only the detail to 日期,
    // and 6 moves the detail to the kind's document number. Choosing 3 after 6 puts both back on
    // 品名.
    const struct {
        QList<int> radios;
        const char *detail, *summary;
    } cases[] = {
        {{}, "日期", "品名"}, // a new window: 品名 shows as chosen, the detail runs by 日期
        {{3}, "品名", "品名"},    {{4}, "编码", "编码"}, {{4, 5}, "日期", "编码"}, {{4, 6}, "销售主.单号", "编码"},
        {{6, 3}, "品名", "品名"},
    };
    for (const auto &c : cases) {
        // A fresh state starts with detail 日期 and summary 品名.
        SummaryOrderState state;
        for (int r : c.radios)
            state.choose(r, salesSummaryReport());
        EXPECT_EQ(state.detail, QString::fromUtf8(c.detail));
        EXPECT_EQ(state.summary, QString::fromUtf8(c.summary));
    }
    SummaryOrderState purchase;
    // The purchase kind gives 进货主.单号, so the table name comes from the kind.
    purchase.choose(6, purchaseSummaryReport());
    EXPECT_EQ(purchase.detail, QStringLiteral("进货主.单号"));
}

TEST(SummaryRows, ApprovedLinesOfThePeriodInTheChosenOrder)
{
    TestDatabase db;
    const struct {
        const char *number, *date;
        int approved;
        const char *name, *store;
    } lines[] = {{"J1", "2026-01-02", 1, "喆货", "一号库"},
                 {"J2", "2026-01-01", 1, "阿货", "一号库二区"},
                 {"J3", "2026-01-03", 0, "saved", "一号库"},
                 {"J4", "2026-02-01", 1, "late", "一号库"},
                 {"J5", "2026-01-04", 1, "noplace", ""}};
    // Every header is filed in 一号库, so lines are kept by their own 入库仓库. J2's 一号库二区 still matches
    // and J5's empty store does not. J3 is unapproved and J4 falls in February, which leaves J1
    // and J2.
    for (const auto &l : lines) {
        insertRow(db, QStringLiteral("进货主"),
                  {{QStringLiteral("单号"), l.number},
                   {QStringLiteral("日期"), l.date},
                   {QStringLiteral("审核标志"), l.approved},
                   {QStringLiteral("公司名"), QStringLiteral("甲")},
                   {QStringLiteral("货位"), QStringLiteral("一号库")}});
        insertRow(db, QStringLiteral("进货子"),
                  {{QStringLiteral("单号"), l.number},
                   {QStringLiteral("编码"), QStringLiteral("C")},
                   {QStringLiteral("品名"), QString::fromUtf8(l.name)},
                   {QStringLiteral("入库仓库"), QString::fromUtf8(l.store)},
                   {QStringLiteral("数量"), 2},
                   {QStringLiteral("金额"), 3},
                   {QStringLiteral("进价"), 1.5}});
    }
    // From, to, two empty fields, and store 一号库.
    const SummaryReportFilter f{
        QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), {}, {}, QStringLiteral("一号库")};
    const ReportDataSet byDate =
        dataSetOfRows(QStringLiteral("report_q"),
                      runReport(db, summaryReportJob(purchaseSummaryReport(), true, QStringLiteral("日期"), f)));
    ASSERT_EQ(byDate.rowCount(), 2);
    EXPECT_EQ(byDate.columns().first(), QStringLiteral("单号"));
    // J2, dated 01-01, comes first, and the detail starts with 单号.
    EXPECT_EQ(byDate.value(0, byDate.columnIndex(QStringLiteral("单号"))).toString(), QStringLiteral("J2"));
    const ReportDataSet byName =
        dataSetOfRows(QStringLiteral("report_q"),
                      runReport(db, summaryReportJob(purchaseSummaryReport(), false, QStringLiteral("品名"), f)));
    ASSERT_EQ(byName.rowCount(), 2);
    EXPECT_EQ(byName.value(0, byName.columnIndex(QStringLiteral("品名"))).toString(), QStringLiteral("喆货"))
        << "GBK order puts 喆 before 阿";
    // The summary has no 单号 or 日期 column. Its seven columns start with 进价.
    EXPECT_EQ(byName.columns(), (QStringList{QStringLiteral("进价"), QStringLiteral("公司名"), QStringLiteral("编码"),
                                             QStringLiteral("品名"), QStringLiteral("数量"), QStringLiteral("金额"),
                                             QStringLiteral("货位")}));
}

TEST(SummaryRows, TheDesignerBeforeAnyRunGetsTheColumnsOfTheChosenReport)
{
    TestDatabase db;
    // Only the dates are set. The columns come from the chosen report, so an empty database is
    // enough.
    const SummaryReportFilter boxes{QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), {}, {}, {}};
    for (const SummaryReportKind *kind : {&purchaseSummaryReport(), &salesSummaryReport()})
        for (const bool detail : {true, false}) {
            SCOPED_TRACE(
                (kind->header + (detail ? QStringLiteral(" detail") : QStringLiteral(" summary"))).toStdString());
            // a new window: the detail ordered by 日期, the summary by 品名 (a summary has no 日期 to order by)
            Result<ReportDataSet> rows = summaryDesignRows(db.data(), *kind, detail, SummaryOrderState{}, boxes);
            ASSERT_TRUE(rows.ok()) << rows.error().detail.toStdString();
            EXPECT_EQ(rows->name(), QStringLiteral("report_q"));
            EXPECT_EQ(rows->rowCount(), 0);
            // Each kind's detail design has 10 columns and its summary design 7.
            EXPECT_EQ(rows->columns().size(), detail ? 10 : 7);
        }
}
