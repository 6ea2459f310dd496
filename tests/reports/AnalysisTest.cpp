/*
 * Tests the analysis reports (margin by customer and by product, sales and purchase promotions,
 * customer and supplier summaries) against fixed customers, products and purchase receipts set up
 * in the fixture. Each test adds its own sales and returns through the helpers, runs a report on
 * the calling thread with run(), and finds rows by their text keys with rowOf() and cell(). The
 * summary tests also check the tables the jobs write, and that a cancelled or failing ReportRunner
 * leaves those tables as they were. The last test compares every analysis job with the plain
 * subquery form of its statement through rowTexts().
 */
#include "reports/logic/AnalysisKinds.h"

#include "tests/reports/ReportFixture.h"
#include "tests/support/TestServer.h"

#include <QSemaphore>

#include <algorithm>

using namespace reports;

namespace {

// The March range every request() filters on; J1 of 2025-12-01 lies before it, while J2 and the
// default sale date lie inside it.
const QString kFrom = QStringLiteral("2026-03-01");
const QString kTo = QStringLiteral("2026-03-31");

// Customers K1 甲 and K2 乙 (and a sale to K9, who is not in 客户); products A, B, C (only free receipts), D (never
// received), all of category X; approved receipts A 10@2.00 + 20@2.60 and an unapproved 100@10; B Σ100/Σ3.
class Analysis : public ::testing::Test {
  protected:
    // The receipts give the weighted prices the margin test expects. A is (20 + 52) / (10 + 20) =
    // 2.4 over approved J1 and J2, with J3's 1000 ignored. B is (30 + 70) / (1 + 2) = 100/3. C has
    // only amount-0 lines. J1 counts toward these averages although it is dated before kFrom,
    // while the purchase promotion run lists only lines inside the range.
    void SetUp() override
    {
        db.exec(QStringLiteral("insert into 客户(编码,公司名,所处片区,所处街区) values('K1','甲','东区','0'),"
                               "('K2','乙','西区','0')"));
        db.exec(QStringLiteral("insert into 商品(编码,品名,单位,进价,类别) values('A','可乐','个',3,'X'),"
                               "('B','雪碧','个',7,'X'),('C','赠品','个',4,'X'),('D','新品','个',5,'X')"));
        receipt(QStringLiteral("J1"), QStringLiteral("2025-12-01"), true, QStringLiteral("红星"),
                {{QStringLiteral("A"), QStringLiteral("可乐"), 10, 20, 2, {}},
                 {QStringLiteral("B"), QStringLiteral("雪碧"), 1, 30, 30, {}},
                 {QStringLiteral("C"), QStringLiteral("赠品"), 6, 0, 0, {}}});
        receipt(QStringLiteral("J2"), QStringLiteral("2026-03-05"), true, QStringLiteral("红星"),
                {{QStringLiteral("A"), QStringLiteral("可乐"), 20, 52, 2.6, {}},
                 {QStringLiteral("B"), QStringLiteral("雪碧"), 2, 70, 35, {}},
                 {QStringLiteral("C"), QStringLiteral("赠品"), 2, 0, 0, {}}});
        receipt(QStringLiteral("J3"), QStringLiteral("2026-03-06"), false, QStringLiteral("红星"),
                {{QStringLiteral("A"), QStringLiteral("可乐"), 100, 1000, 10, {}}});
    }
    void receipt(const QString &number, const QString &date, bool approved, const QString &supplier,
                 const QList<ReportLine> &lines)
    {
        // Inserts through the document kind of the purchase receipt report, so the rows land in
        // that kind's tables; every receipt is stored at 一号库.
        addReportDocument(db, *documentReportKind(QStringLiteral("Tcgjh_report_frm")), number, date, approved, supplier,
                          QStringLiteral("一号库"), lines);
    }
    // Each tuple is (code, name, quantity, amount, cost price); 业务员 is always '王' and the date
    // defaults to 2026-03-10, inside the range.
    void sale(const QString &number, const QString &customerCode, const QString &customer,
              const QList<std::tuple<QString, QString, double, double, double>> &lines, bool approved = true,
              const QString &date = QStringLiteral("2026-03-10"))
    {
        db.exec(
            QStringLiteral("insert into 销售主(单号,日期,审核标志,客户编码,客户名称,业务员) values(?,?,?,?,?,'王')"),
            {number, date, approved ? 1 : 0, customerCode, customer});
        // 序号 restarts at 1 for each document and is stored as text.
        int n = 0;
        for (const auto &[code, name, quantity, amount, cost] : lines)
            db.exec(QStringLiteral("insert into 销售子(序号,单号,编码,品名,数量,金额,成本价) values(?,?,?,?,?,?,?)"),
                    {QString::number(++n), number, code, name, quantity, amount, cost});
    }
    void customerReturn(const QString &number, const QString &customerCode, const QString &customer,
                        const QString &code, double quantity, double amount, bool approved = true)
    {
        // A return is always dated 2026-03-12 inside the range and carries a single line with 序号
        // '1' and 品名 'x', whatever the product.
        db.exec(
            QStringLiteral("insert into 销售退货主(单号,日期,审核标志,客户编码,客户名称) values(?,'2026-03-12',?,?,?)"),
            {number, approved ? 1 : 0, customerCode, customer});
        db.exec(QStringLiteral("insert into 销售退货子(序号,单号,编码,品名,数量,金额) values('1',?,?,'x',?,?)"),
                {number, code, quantity, amount});
    }
    AnalysisRequest request(CostMethod cost = CostMethod::WeightedAverage) const
    {
        // The filter takes kFrom and kTo and leaves its other four fields empty, so no box narrows
        // the run.
        AnalysisRequest r;
        r.filter = {kFrom, kTo, {}, {}, {}, {}};
        r.cost = cost;
        return r;
    }
    // Runs the job synchronously through runReport, without a ReportRunner or checkpoints.
    ReportRows run(AnalysisKind kind, const AnalysisRequest &r) { return runReport(db, analysisJob(kind, r)); }
    // The row whose text columns read `keys` (in column order of their fields).
    qint64 rowOf(const ReportRows &rows, const QStringList &fields, const QStringList &keys)
    {
        // Linear scan where the first match wins and -1 means no row carries the keys; fields and
        // keys must be the same length.
        for (qint64 r = 0; r < rows.rowCount(); ++r) {
            bool match = true;
            for (int i = 0; i < fields.size(); ++i)
                match = match && rows.value(r, rows.columnOf(fields[i])).toString() == keys[i];
            if (match) return r;
        }
        return -1;
    }
    QVariant cell(const ReportRows &rows, qint64 row, const QString &field)
    {
        // A missing row yields the valid string "no row" rather than an invalid QVariant, so an
        // isValid() check on it fails instead of passing by accident.
        return row < 0 ? QVariant(QStringLiteral("no row")) : rows.value(row, rows.columnOf(field));
    }
    TestDatabase db;
};

// Renders rows as sorted text so two runs compare regardless of row order and number storage:
// numeric columns print with six decimals, so 3 and 3.0 both become 3.000000, and an invalid cell
// prints as ∅, distinct from an empty string.
QStringList rowTexts(const ReportRows &rows)
{
    QStringList out;
    for (qint64 r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columns().size(); ++c) {
            const QVariant v = rows.value(r, c);
            cells << (!v.isValid()                                           ? QStringLiteral("∅")
                      : rows.columns()[c].kind == ReportColumn::Kind::Number ? QString::number(v.toDouble(), 'f', 6)
                                                                             : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    // Sorting drops row order, which the two statement forms need not share.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST_F(Analysis, GrossMarginCostsAtTheWeightedAverageOrTheLastPrice)
{
    // X1 covers four cost cases: A received at two prices, B at a repeating average, C received
    // only free, and D never received.
    sale(QStringLiteral("X1"), QStringLiteral("K1"), QStringLiteral("甲"),
         {{QStringLiteral("A"), QStringLiteral("可乐"), 5, 20, 3},
          {QStringLiteral("B"), QStringLiteral("雪碧"), 3, 120, 7},
          {QStringLiteral("C"), QStringLiteral("赠品"), 2, 10, 4},
          {QStringLiteral("D"), QStringLiteral("新品"), 1, 6, 5}});
    // X2 sells A again at cost price 2.5, so 甲 gets a second A row told apart by 行成本价.
    sale(QStringLiteral("X2"), QStringLiteral("K1"), QStringLiteral("甲"),
         {{QStringLiteral("A"), QStringLiteral("可乐"), 1, 5, 2.5}});
    // K9 has no 客户 row, so X3 drops out.
    sale(QStringLiteral("X3"), QStringLiteral("K9"), QStringLiteral("无名"),
         {{QStringLiteral("A"), QStringLiteral("可乐"), 9, 9, 3}});
    // A zero-amount sale, used below for the empty 毛利率.
    sale(QStringLiteral("X4"), QStringLiteral("K2"), QStringLiteral("乙"),
         {{QStringLiteral("D"), QStringLiteral("新品"), 2, 0, 5}});
    // Unapproved, so it stays out of the report.
    sale(QStringLiteral("X5"), QStringLiteral("K2"), QStringLiteral("乙"),
         {{QStringLiteral("A"), QStringLiteral("可乐"), 50, 50, 3}}, false);
    // This return must not reduce X1's quantity of A.
    customerReturn(QStringLiteral("T1"), QStringLiteral("K1"), QStringLiteral("甲"), QStringLiteral("A"), 4, 16);

    const QStringList key{QStringLiteral("客户名称"), QStringLiteral("编码"), QStringLiteral("行成本价")};
    const ReportRows rows = run(AnalysisKind::CustomerMargin, request());
    EXPECT_EQ(rows.rowCount(), 6) << "two recorded cost prices give two rows; the unknown customer and the "
                                     "unapproved sale are out";
    const qint64 a = rowOf(rows, key, {QStringLiteral("甲"), QStringLiteral("A"), QStringLiteral("3")});
    // For row 甲 A@3: 加权价 is 2.4, 成本价 is 5 × 2.4 = 12, 毛利 is 20 − 12 = 8, and 毛利率 is 8 / 20 × 100 =
    // 40.
    EXPECT_NEAR(cell(rows, a, QStringLiteral("加权价")).toDouble(), 2.4, 1e-9) << "the unapproved receipt is out";
    EXPECT_NEAR(cell(rows, a, QStringLiteral("成本价")).toDouble(), 12, 1e-9);
    EXPECT_NEAR(cell(rows, a, QStringLiteral("毛利")).toDouble(), 8, 1e-9);
    EXPECT_NEAR(cell(rows, a, QStringLiteral("毛利率")).toDouble(), 40, 1e-9);
    EXPECT_DOUBLE_EQ(cell(rows, a, QStringLiteral("数量")).toDouble(), 5) << "returns are not subtracted";
    EXPECT_NE(rowOf(rows, key, {QStringLiteral("甲"), QStringLiteral("A"), QStringLiteral("2.5")}), -1);
    const qint64 b = rowOf(rows, key, {QStringLiteral("甲"), QStringLiteral("B"), QStringLiteral("7")});
    EXPECT_NEAR(cell(rows, b, QStringLiteral("加权价")).toDouble(), 100.0 / 3, 1e-9) << "real arithmetic";
    // 毛利 is 120 − 3 × 100/3 = 20.
    EXPECT_NEAR(cell(rows, b, QStringLiteral("毛利")).toDouble(), 20, 1e-9);
    const qint64 c = rowOf(rows, key, {QStringLiteral("甲"), QStringLiteral("C"), QStringLiteral("4")});
    EXPECT_DOUBLE_EQ(cell(rows, c, QStringLiteral("加权价")).toDouble(), 4) << "free-only receipts cost at 进价";
    const qint64 d = rowOf(rows, key, {QStringLiteral("甲"), QStringLiteral("D"), QStringLiteral("5")});
    EXPECT_DOUBLE_EQ(cell(rows, d, QStringLiteral("加权价")).toDouble(), 5) << "never received: 进价";
    // 乙's D costs 2 × 进价 5 = 10 against an amount of 0, so 毛利 is −10 and 毛利率 would divide by zero.
    const qint64 gift = rowOf(rows, key, {QStringLiteral("乙"), QStringLiteral("D"), QStringLiteral("5")});
    EXPECT_FALSE(cell(rows, gift, QStringLiteral("毛利率")).isValid()) << "a zero amount leaves 毛利率 empty";
    EXPECT_NEAR(cell(rows, gift, QStringLiteral("毛利")).toDouble(), -10, 1e-9);

    const ReportRows last = run(AnalysisKind::CustomerMargin, request(CostMethod::LastPrice));
    const qint64 la = rowOf(last, key, {QStringLiteral("甲"), QStringLiteral("A"), QStringLiteral("3")});
    // With LastPrice the price comes from 商品.进价, which is 3 for A, instead of from the receipts.
    EXPECT_DOUBLE_EQ(cell(last, la, QStringLiteral("加权价")).toDouble(), 3) << "采用最后一次进价: 商品.进价";

    const ReportRows products = run(AnalysisKind::ProductMargin, request());
    EXPECT_EQ(products.columnOf(QStringLiteral("客户名称")), -1);
    // Without the customer column, X1's and X4's D lines fold into one row.
    EXPECT_EQ(products.rowCount(), 5) << "A twice (two cost prices), B, C, D";
}

TEST_F(Analysis, PromotionsListFreeLinesAtTheAverageByName)
{
    // Of these five lines only an amount of exactly 0 counts as free, and B appears under a second
    // name that no receipt carries.
    sale(QStringLiteral("X1"), QStringLiteral("K1"), QStringLiteral("甲"),
         {{QStringLiteral("A"), QStringLiteral("可乐"), 2, 0, 3},
          {QStringLiteral("A"), QStringLiteral("可乐"), 1, 0.01, 3},
          {QStringLiteral("B"), QStringLiteral("雪碧"), 1, -5, 7},
          {QStringLiteral("B"), QStringLiteral("雪碧(大)"), 4, 0, 7},
          {QStringLiteral("C"), QStringLiteral("赠品"), 3, 0, 4}});
    const ReportRows rows = run(AnalysisKind::SalesPromotion, request());
    EXPECT_EQ(rows.rowCount(), 3) << "金额 0 only: 0.01 and −5 are out";
    const QStringList key{QStringLiteral("编码"), QStringLiteral("品名")};
    const qint64 a = rowOf(rows, key, {QStringLiteral("A"), QStringLiteral("可乐")});
    EXPECT_DOUBLE_EQ(cell(rows, a, QStringLiteral("数量")).toDouble(), 2);
    // Cost is quantity × the weighted price found by 品名: 2 × 2.4 = 4.8.
    EXPECT_NEAR(cell(rows, a, QStringLiteral("成本价")).toDouble(), 4.8, 1e-9);
    const qint64 renamed = rowOf(rows, key, {QStringLiteral("B"), QStringLiteral("雪碧(大)")});
    EXPECT_FALSE(cell(rows, renamed, QStringLiteral("成本价")).isValid()) << "a name never received has no cost";
    const qint64 c = rowOf(rows, key, {QStringLiteral("C"), QStringLiteral("赠品")});
    // 赠品's receipts all have amount 0, so its average here is 0, while the margin report falls
    // back to 进价 4 for the same product.
    EXPECT_DOUBLE_EQ(cell(rows, c, QStringLiteral("成本价")).toDouble(), 0) << "bought only free: cost 0";

    // J4 adds a second free receipt inside the range, from another supplier.
    receipt(QStringLiteral("J4"), QStringLiteral("2026-03-20"), true, QStringLiteral("蓝天"),
            {{QStringLiteral("C"), QStringLiteral("赠品"), 5, 0, 0, {}}});
    AnalysisRequest r = request();
    const ReportRows free = run(AnalysisKind::PurchasePromotion, r);
    // These are J2's free C line and J4; J1's free line lies before kFrom.
    EXPECT_EQ(columnTexts(free, QStringLiteral("日期")), (QStringList{"2026-03-05", "2026-03-20"}));
    // "蓝" narrows the supplier list to 蓝天 and drops 红星.
    r.filter.party = QStringLiteral("蓝");
    EXPECT_EQ(columnTexts(run(AnalysisKind::PurchasePromotion, r), QStringLiteral("公司名")), QStringList{"蓝天"})
        << "the supplier box applies in the filter run";
}

TEST_F(Analysis, CustomerSummaryMatchesReturnsByNameAndCountsEveryGift)
{
    // 甲 buys A and gets C free; 乙 gets C at amount −1 and buys B.
    sale(QStringLiteral("X1"), QStringLiteral("K1"), QStringLiteral("甲"),
         {{QStringLiteral("A"), QStringLiteral("可乐"), 5, 20, 3},
          {QStringLiteral("C"), QStringLiteral("赠品"), 2, 0, 4}});
    sale(QStringLiteral("X2"), QStringLiteral("K2"), QStringLiteral("乙"),
         {{QStringLiteral("C"), QStringLiteral("赠品"), 3, -1, 4},
          {QStringLiteral("B"), QStringLiteral("雪碧"), 1, 35, 7}});
    // T1 carries a customer code that no sale uses, together with 甲's name.
    customerReturn(QStringLiteral("T1"), QStringLiteral("OTHER"), QStringLiteral("甲"), QStringLiteral("A"), 1, 4);
    // 乙 returns D, which 乙 never bought.
    customerReturn(QStringLiteral("T2"), QStringLiteral("K2"), QStringLiteral("乙"), QStringLiteral("D"), 1, 5);
    // Unapproved, so its 9 units must not reach 甲's row.
    customerReturn(QStringLiteral("T3"), QStringLiteral("K1"), QStringLiteral("甲"), QStringLiteral("A"), 9, 9, false);

    const ReportRows rows = run(AnalysisKind::CustomerSummary, request());
    // The rows are 甲 可乐, 甲 赠品, 乙 赠品 and 乙 雪碧; T2's D adds none.
    EXPECT_EQ(rows.rowCount(), 4) << "a product only returned has no row";
    const QStringList key{QStringLiteral("客户名称"), QStringLiteral("品名")};
    const qint64 a = rowOf(rows, key, {QStringLiteral("甲"), QStringLiteral("可乐")});
    EXPECT_DOUBLE_EQ(cell(rows, a, QStringLiteral("退货数量")).toDouble(), 1) << "matched by name, not by code";
    EXPECT_DOUBLE_EQ(cell(rows, a, QStringLiteral("退货金额")).toDouble(), 4);
    const qint64 b = rowOf(rows, key, {QStringLiteral("乙"), QStringLiteral("雪碧")});
    EXPECT_FALSE(cell(rows, b, QStringLiteral("退货数量")).isValid()) << "no return: empty, not 0";
    const qint64 c = rowOf(rows, key, {QStringLiteral("甲"), QStringLiteral("赠品")});
    // 赠送数量 sums C lines at amount ≤ 0 over both customers: 2 from X1 plus 3 from X2's −1 line
    // gives 5 on 甲's row.
    EXPECT_DOUBLE_EQ(cell(rows, c, QStringLiteral("赠送数量")).toDouble(), 5) << "gifts of all customers at ≤ 0";
    // The job also writes its rows into 客户销售汇总表.
    EXPECT_EQ(db.count(QStringLiteral("客户销售汇总表")), 4);

    // A second run must give the same rows and must not add to the table.
    const ReportRows again = run(AnalysisKind::CustomerSummary, request());
    EXPECT_EQ(rowTexts(again), rowTexts(rows));
    EXPECT_EQ(db.count(QStringLiteral("客户销售汇总表")), 4) << "a rerun replaces the rows";
}

TEST_F(Analysis, SupplierSummaryKeepsItsTableWhenARunFailsOrIsCancelled)
{
    // A supplier return of 3 A for 7.8 from 红星, inside the range.
    db.exec(QStringLiteral("insert into 退货主(单号,日期,审核标志,公司名) values('CH1','2026-03-07',1,'红星')"));
    db.exec(QStringLiteral("insert into 退货子(序号,单号,编码,品名,数量,金额) values('1','CH1','A','可乐',3,7.8)"));
    const ReportRows rows = run(AnalysisKind::SupplierSummary, request());
    const QStringList key{QStringLiteral("供商名称"), QStringLiteral("品名")};
    const qint64 a = rowOf(rows, key, {QStringLiteral("红星"), QStringLiteral("可乐")});
    EXPECT_DOUBLE_EQ(cell(rows, a, QStringLiteral("退货数量")).toDouble(), 3);
    // Only J2's 2 free C lie in the range; J1's 6 do not count.
    EXPECT_DOUBLE_EQ(
        cell(rows, rowOf(rows, key, {QStringLiteral("红星"), QStringLiteral("赠品")}), QStringLiteral("赠送数量"))
            .toDouble(),
        2);
    const int kept = db.count(QStringLiteral("采购进货汇总表"));
    // These 3 rows are the baseline that the cancelled and failing runs below must leave in place.
    ASSERT_EQ(kept, 3);

    // The runner works in the background on the same database; its checkpoint blocks on the
    // semaphore, so cancel() is issued while the job is held.
    ReportRunner cancelled(db.data());
    QSemaphore go;
    cancelled.setCheckpoint([&] { go.acquire(); });
    ASSERT_TRUE(cancelled.start(analysisJob(AnalysisKind::SupplierSummary, request(CostMethod::WeightedAverage))));
    cancelled.cancel();
    // Releasing only after cancel() keeps the job from finishing before the cancel request reaches
    // it.
    go.release();
    cancelled.waitForFinished();
    EXPECT_EQ(cancelled.takeOutcome().status, ReportOutcome::Status::Cancelled);
    // The cancelled run leaves the table with the rows of the earlier run.
    EXPECT_EQ(db.count(QStringLiteral("采购进货汇总表")), kept);

    // The trigger aborts every insert into the summary table, so the job fails once it starts
    // writing.
    db.exec(testserver::enabled() ? QStringLiteral("create temp trigger boom before insert on 采购进货汇总表 "
                                                   "begin select raise(abort,'injected'); end")
                                  : QStringLiteral("create trigger boom before insert on 采购进货汇总表 "
                                                   "begin select raise(abort,'injected'); end"));
    ReportRunner failing(db.data());
    ASSERT_TRUE(failing.start(analysisJob(AnalysisKind::SupplierSummary, request())));
    failing.waitForFinished();
    EXPECT_EQ(failing.takeOutcome().status, ReportOutcome::Status::Failed);
    EXPECT_EQ(db.count(QStringLiteral("采购进货汇总表")), kept) << "the delete is undone with the failed insert";
}

TEST_F(Analysis, EveryReshapedStatementGivesTheRowsOfItsSubqueryForm)
{
    // The data touches every kind: paid, free and zero-amount sales, a customer return and a
    // supplier return.
    sale(QStringLiteral("X1"), QStringLiteral("K1"), QStringLiteral("甲"),
         {{QStringLiteral("A"), QStringLiteral("可乐"), 5, 20, 3},
          {QStringLiteral("C"), QStringLiteral("赠品"), 2, 0, 4},
          {QStringLiteral("D"), QStringLiteral("新品"), 1, 0, 5}});
    sale(QStringLiteral("X2"), QStringLiteral("K2"), QStringLiteral("乙"),
         {{QStringLiteral("A"), QStringLiteral("可乐"), 1, 0, 2.5},
          {QStringLiteral("B"), QStringLiteral("雪碧"), 1, 35, 7}});
    customerReturn(QStringLiteral("T1"), QStringLiteral("K1"), QStringLiteral("甲"), QStringLiteral("A"), 1, 4);
    db.exec(QStringLiteral("insert into 退货主(单号,日期,审核标志,公司名) values('CH1','2026-03-07',1,'红星')"));
    db.exec(QStringLiteral("insert into 退货子(序号,单号,编码,品名,数量,金额) values('1','CH1','A','可乐',3,7.8)"));
    // Each kind runs with both cost methods and three category settings: none, then CategoryPick
    // with true, then with false, both on category X.
    for (const AnalysisKindInfo &k : analysisKinds())
        for (CostMethod cost : {CostMethod::WeightedAverage, CostMethod::LastPrice})
            for (int run = 0; run < 3; ++run) {
                SCOPED_TRACE(k.windowClass.toStdString() + " run " + std::to_string(run));
                AnalysisRequest r = request(cost);
                if (run > 0) r.category = CategoryPick{run == 1, QStringLiteral("X")};
                // The reference job runs the subquery form of the statement with the same columns.
                ReportJob literal;
                literal.columns = analysisColumns(k.kind);
                literal.select = analysisSubquerySelect(k.kind, r);
                const QStringList expected = rowTexts(runReport(db, literal));
                // A nonempty result keeps the comparison from passing on two empty reports.
                EXPECT_FALSE(expected.isEmpty());
                EXPECT_EQ(rowTexts(runReport(db, analysisJob(k.kind, r))), expected);
            }
}
