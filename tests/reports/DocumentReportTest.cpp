/*
 * Tests every kind in documentReportKinds() through its detail, product and partner summaries,
 * category runs, and the sales ranking. Each test builds a fresh KindSet per kind, which seeds
 * categories, products and five documents through addReportDocument. It then runs views through
 * documentReportJob with a filter and an optional CategoryPick. Results are read as column texts,
 * deduplicated and sorted where row order is not under test. Expectations branch on the kind's
 * side, filterShowsProductPrice, productPrice and windowClass.
 */
#include "reports/logic/DocumentReportStatements.h"

#include "tests/reports/ReportFixture.h"

#include <algorithm>

using namespace reports;

namespace {

const QString kFrom = QStringLiteral("2026-03-01");
const QString kTo = QStringLiteral("2026-03-31");

// The March range with the three boxes left empty.
DocumentReportFilter everything()
{
    return {kFrom, kTo, {}, {}, {}};
}

QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// Removes duplicates before sorting, so a document with several lines counts once.
QStringList distinct(QStringList list)
{
    list.removeDuplicates();
    return sorted(list);
}

// One kind's documents: products P1 (category A) and P2 (A1, a sub-category of A); PX is missing from 商品.
// D1 (start date, 甲, 一号库: P1 at two prices), D2 (end date, 乙, 二号库: P2 and PX), D3 unapproved,
// D4 the day before the range, D5 (甲, 二号库: P1).
struct KindSet {
    // Approved in-range quantities are D1 2 + 1, D2 5 + 1 and D5 7, which total 16; D3 and D4 hold
    // 100 each, so any leak into a total shows at once.
    explicit KindSet(const DocumentReportKind &kind) : k(kind)
    {
        db.exec(QStringLiteral("insert into 类别(编码,类名,父项编码,未级标志) values('A','饮料','0','否'),"
                               "('A1','碳酸','A','是')"));
        db.exec(QStringLiteral("insert into 商品(编码,品名,类别,进价,售价) values('P1','可乐','A',5,9),"
                               "('P2','雪碧','A1',6,10)"));
        const QString one = QStringLiteral("一号库"), two = QStringLiteral("二号库");
        const QString a = QStringLiteral("甲公司"), b = QStringLiteral("乙公司");
        const QString p1 = QStringLiteral("P1"), cola = QStringLiteral("可乐");
        addReportDocument(db, k, QStringLiteral("D1"), kFrom, true, a, one,
                          {{p1, cola, 2, 4, 2, one}, {p1, cola, 1, 3, 3, one}}, QStringLiteral("K1"));
        addReportDocument(db, k, QStringLiteral("D2"), kTo, true, b, two,
                          {{QStringLiteral("P2"), QStringLiteral("雪碧"), 5, 50, 10, two},
                           {QStringLiteral("PX"), QStringLiteral("旧货"), 1, 1, 1, two}},
                          QStringLiteral("K2"));
        addReportDocument(db, k, QStringLiteral("D3"), QStringLiteral("2026-03-10"), false, a, one,
                          {{p1, cola, 100, 100, 1, one}}, QStringLiteral("K1"));
        addReportDocument(db, k, QStringLiteral("D4"), QStringLiteral("2026-02-28"), true, a, one,
                          {{p1, cola, 100, 100, 1, one}}, QStringLiteral("K1"));
        addReportDocument(db, k, QStringLiteral("D5"), QStringLiteral("2026-03-15"), true, a, two,
                          {{p1, cola, 7, 7, 1, two}}, QStringLiteral("K1"));
    }
    ReportRows run(DocumentReportView v, const DocumentReportFilter &f,
                   const std::optional<CategoryPick> &c = std::nullopt)
    {
        return runReport(db, documentReportJob(k, v, f, c));
    }
    // Kinds without a partner have no partner view, so their summary is the product view.
    DocumentReportView summary() const
    {
        return k.side == PartnerSide::None ? DocumentReportView::Product : DocumentReportView::Partner;
    }
    const DocumentReportKind &k;
    TestDatabase db;
};

} // namespace

TEST(DocumentReport, DetailTakesApprovedDocumentsOfTheRangeWithBothEnds)
{
    // D1 opens and D2 closes the range, so both bounds must be inclusive.
    for (const DocumentReportKind &k : documentReportKinds()) {
        SCOPED_TRACE(k.windowClass.toStdString());
        KindSet set(k);
        const ReportRows rows = set.run(DocumentReportView::Detail, everything());
        // The quantities of D1, D2 and D5 total 16; where the detail joins 商品, PX's 1 drops out,
        // which gives 15.
        EXPECT_EQ(distinct(columnTexts(rows, QStringLiteral("单号"))), (QStringList{"D1", "D2", "D5"}))
            << "unapproved and out-of-range documents never appear";
        // the sales detail joins 商品 for the current 售价: a product missing there drops out
        EXPECT_DOUBLE_EQ(rows.sum(rows.columnOf(QStringLiteral("数量"))), k.filterShowsProductPrice ? 15 : 16);
        // D1's lines at 2 and 3 both show 售价 9 where the current price is shown, so they merge
        // into one row.
        const qsizetype d1Rows = columnTexts(rows, QStringLiteral("单号")).count(QStringLiteral("D1"));
        EXPECT_EQ(d1Rows, k.filterShowsProductPrice ? 1 : 2) << "two line prices, two rows (one current price)";
        if (k.filterShowsProductPrice) {
            EXPECT_EQ(columnTexts(rows, k.linePrice).first(), QStringLiteral("9")) << "the product's current 售价";
        }
    }
}

TEST(DocumentReport, BoxesNarrowByContainment)
{
    for (const DocumentReportKind &k : documentReportKinds()) {
        SCOPED_TRACE(k.windowClass.toStdString());
        KindSet set(k);
        DocumentReportFilter f = everything();
        // The spaces are trimmed and 一号 is contained in 一号库, so D5 in 二号库 is out.
        f.location = QStringLiteral(" 一号 ");
        EXPECT_EQ(distinct(columnTexts(set.run(DocumentReportView::Detail, f), QStringLiteral("单号"))),
                  QStringList{"D1"});
        f = everything();
        // Only P2 雪碧 contains 雪.
        f.product = QStringLiteral("雪");
        EXPECT_EQ(distinct(columnTexts(set.run(DocumentReportView::Detail, f), QStringLiteral("单号"))),
                  QStringList{"D2"});
        f = everything();
        f.partner = QStringLiteral("乙");
        const QStringList partnered =
            distinct(columnTexts(set.run(DocumentReportView::Detail, f), QStringLiteral("单号")));
        EXPECT_EQ(partnered, k.side == PartnerSide::None ? QStringList({"D1", "D2", "D5"}) : QStringList{"D2"})
            << "the partner box applies where the kind has one";
        f = everything();
        // A % that acted as a LIKE wildcard would match every line.
        f.product = QStringLiteral("%");
        EXPECT_EQ(set.run(DocumentReportView::Detail, f).rowCount(), 0) << "a box's text is matched literally";
    }
}

TEST(DocumentReport, CategoryRunTakesTheCategoryItselfAtTheProductsPrice)
{
    for (const DocumentReportKind &k : documentReportKinds()) {
        SCOPED_TRACE(k.windowClass.toStdString());
        KindSet set(k);
        DocumentReportFilter boxes = everything();
        boxes.product = QStringLiteral("不存在"); // the boxes do not apply to a category run
        // P1 stands alone because P2 sits in sub-category A1 and PX has no 商品 row.
        const ReportRows child = set.run(DocumentReportView::Detail, boxes, CategoryPick{false, QStringLiteral("A")});
        EXPECT_EQ(distinct(columnTexts(child, QStringLiteral("编码"))), QStringList{"P1"})
            << "sub-categories and missing products are out";
        EXPECT_EQ(columnTexts(child, QStringLiteral("单号")).count(QStringLiteral("D1")), 1)
            << "two line prices merge under the product's price";
        // The price is 进价 5 for kinds priced at cost and 售价 9 otherwise.
        EXPECT_EQ(columnTexts(child, k.linePrice).first(),
                  k.productPrice == QStringLiteral("进价") ? QStringLiteral("5") : QStringLiteral("9"));
        // The root pick takes products of every category.
        const ReportRows root = set.run(DocumentReportView::Detail, boxes, CategoryPick{true, QStringLiteral("0")});
        EXPECT_EQ(distinct(columnTexts(root, QStringLiteral("编码"))), (QStringList{"P1", "P2"}));
        const ReportRows summary = set.run(set.summary(), boxes, CategoryPick{false, QStringLiteral("A1")});
        EXPECT_EQ(distinct(columnTexts(summary, QStringLiteral("编码"))), QStringList{"P2"});
    }
}

TEST(DocumentReport, SummariesSplitByTheirHiddenLocation)
{
    for (const DocumentReportKind &k : documentReportKinds()) {
        SCOPED_TRACE(k.windowClass.toStdString());
        KindSet set(k);
        const ReportRows product = set.run(DocumentReportView::Product, everything());
        const QStringList codes = columnTexts(product, QStringLiteral("编码"));
        // P1 lies in 一号库 (D1) and 二号库 (D5); only the customer returns group without a location
        const bool byLocation = k.windowClass != QStringLiteral("Tfrm_report_khth_new");
        EXPECT_EQ(codes.count(QStringLiteral("P1")), byLocation ? 2 : 1);
        // The total of 16 includes PX, so the summaries keep products missing from 商品.
        EXPECT_DOUBLE_EQ(product.sum(product.columnOf(QStringLiteral("数量"))), 16);
        if (k.side == PartnerSide::None) continue;
        const ReportRows partner = set.run(DocumentReportView::Partner, everything());
        EXPECT_EQ(columnTexts(partner, QStringLiteral("编码")).count(QStringLiteral("P1")), byLocation ? 2 : 1);
        // The partner view leads with the partner column under the kind's title.
        EXPECT_EQ(partner.columns()[0].shownTitle(), k.partnerTitle);
    }
}

TEST(DocumentReport, RankingOrdersCustomersBySalesWithTheTotalInTheFooter)
{
    const DocumentReportKind &k = *documentReportKind(QStringLiteral("Treport_sell_new_frm"));
    KindSet set(k);
    // 乙公司 sells 50 + 1 = 51 on D2, and 甲公司 sells 4 + 3 on D1 plus 7 on D5 = 14. D3 and D4 are left
    // out, so the descending order puts 乙 first.
    const ReportRows rows = set.run(DocumentReportView::Ranking, everything());
    EXPECT_EQ(columnTexts(rows, QStringLiteral("客户名称")), (QStringList{"乙公司", "甲公司"}));
    EXPECT_EQ(columnTexts(rows, QStringLiteral("客户编码")), (QStringList{"K2", "K1"}));
    EXPECT_EQ(columnTexts(rows, QStringLiteral("销售额")), (QStringList{"51", "14"}));
    EXPECT_DOUBLE_EQ(rows.sum(rows.columnOf(QStringLiteral("销售额"))), 65) << "every approved line of the period";
}
