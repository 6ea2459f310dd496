// One matching rule for the filter boxes of every report window: the box's text is found where it stands, its
// "%" and "_" meaning themselves.
#include "reports/logic/AnalysisKinds.h"
#include "reports/logic/DocumentReportKinds.h"
#include "reports/logic/DocumentReportStatements.h"
#include "reports/logic/MovementSummary.h"
#include "reports/logic/OrderReport.h"
#include "reports/logic/SummaryReport.h"

#include "tests/reports/ReportsFixture.h"

using namespace reports;

// Runs one box text through five report jobs. Each must return only the product whose 品名 equals
// that text.
TEST(ReportFilters, EveryReportMatchesABoxTextAsItStands)
{
    TestDatabase db;
    // Customer K01 is the one that every sale header below refers to.
    db.exec(QStringLiteral("insert into 客户(编码,公司名,性质) values('K01','东方超市','售价')"));
    const struct {
        const char *code, *name;
    } products[] = {{"P1", "门_货"}, {"P2", "门A货"}, {"P3", "门%货"}};
    for (const auto &p : products) {
        const QString code = QString::fromUtf8(p.code), name = QString::fromUtf8(p.name);
        db.addProduct(code, name);
        // Each product gets an approved sale and an approved customer order inside the January
        // period, so every report has all three products to choose from.
        insertRow(db, QStringLiteral("销售主"),
                  {{QStringLiteral("单号"), QStringLiteral("X") + code},
                   {QStringLiteral("日期"), QStringLiteral("2026-01-10")},
                   {QStringLiteral("审核标志"), 1},
                   {QStringLiteral("客户编码"), QStringLiteral("K01")},
                   {QStringLiteral("客户名称"), QStringLiteral("东方超市")},
                   {QStringLiteral("货位"), QStringLiteral("门店")}});
        insertRow(db, QStringLiteral("销售子"),
                  {{QStringLiteral("单号"), QStringLiteral("X") + code},
                   {QStringLiteral("编码"), code},
                   {QStringLiteral("品名"), name},
                   {QStringLiteral("出货仓库"), QStringLiteral("门店")},
                   {QStringLiteral("数量"), 2},
                   {QStringLiteral("金额"), 6}});
        insertRow(db, QStringLiteral("客户订单主"),
                  {{QStringLiteral("单号"), QStringLiteral("O") + code},
                   {QStringLiteral("日期"), QStringLiteral("2026-01-10")},
                   {QStringLiteral("审核标志"), 1},
                   {QStringLiteral("客户名称"), QStringLiteral("东方超市")}});
        insertRow(db, QStringLiteral("客户订单子"),
                  {{QStringLiteral("单号"), QStringLiteral("O") + code},
                   {QStringLiteral("编码"), code},
                   {QStringLiteral("品名"), name},
                   {QStringLiteral("数量"), 2},
                   {QStringLiteral("金额"), 6}});
    }
    const QString from = QStringLiteral("2026-01-01"), to = QStringLiteral("2026-01-31");
    const DocumentReportKind *sales = documentReportKind(QStringLiteral("Treport_sell_new_frm"));
    ASSERT_NE(sales, nullptr);
    // The box text takes a different position in each report's filter initializer, so each job
    // places it where that report reads its product text.
    for (const char *box : {"门_货", "门%货"}) {
        const QString text = QString::fromUtf8(box);
        AnalysisRequest margin;
        margin.filter = {from, to, text, {}, {}, {}};
        const struct {
            const char *window;
            ReportJob job;
        } runs[] = {
            {"商品销售报表",
             summaryReportJob(salesSummaryReport(), true, QStringLiteral("日期"), {from, to, text, {}, {}})},
            {"销售订单报表", orderReportJob(salesOrderReport(), false, {from, to, text, {}})},
            {"任意时间进销存汇总", movementJob({from, to, {}, text})},
            {"销售单据报表", documentReportJob(*sales, DocumentReportView::Detail, {from, to, {}, text, {}})},
            {"商品毛利分析", analysisJob(AnalysisKind::ProductMargin, margin)},
        };
        for (const auto &run : runs) {
            SCOPED_TRACE(std::string(run.window) + " " + box);
            // Only 品名 is compared, and exactly one row holding the box text itself must come back.
            EXPECT_EQ(rowTexts(runReport(db, run.job), {QStringLiteral("品名")}), QStringList{text});
        }
    }
}
