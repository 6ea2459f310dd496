/*
 * Tests the price check report. priceColumnOfKind maps a customer's 性质 to the 商品 column that holds
 * its price, and normalAmount rounds price × quantity in a display mask. isUnderPriced compares a
 * line's amount with that normal amount. priceCheckJob runs the whole check through a
 * ReportRunner, which fills jgshb and a PriceCheckTally. The fixture seeds one product, four
 * customers and seven sale lines, and each line lands in one outcome: listed, equal, or skipped.
 */
#include "reports/logic/PriceCheck.h"

#include "tests/reports/ReportsFixture.h"
#include "tests/support/TestServer.h"

using namespace reports;

TEST(PriceCheckRules, EachKindNamesItsPriceColumn)
{
    // 价格6, 价格8 and 价格10 read columns spelled with numerals (价格8 reads 价格八), while 价格11 and 价格20
    // keep their digits. A kind already spelled 价格六, one past 20, empty or unknown gives an empty
    // column name.
    const struct {
        const char *kind, *column;
    } cases[] = {{"售价", "售价"},
                 {"批价", "批价"},
                 {"进价", "进价"},
                 {"价格一", "价格一"},
                 {"价格五", "价格五"},
                 {"价格6", "价格六"},
                 {"价格8", "价格八"},
                 {"价格10", "价格十"},
                 {"价格11", "价格11"},
                 {"价格20", "价格20"},
                 {"", ""},
                 {"bogus", ""},
                 {"价格六", ""},
                 {"价格21", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(priceColumnOfKind(QString::fromUtf8(c.kind)), QString::fromUtf8(c.column));
    }
}

TEST(PriceCheckRules, TheNormalAmountIsComparedInTheMask)
{
    // In "0.00", 12.506 × 1 rounds to 12.51, so an amount of 12.506 is under it. In "0", 12.5
    // rounds to 13, so 12.6 is under it. A line is listed only when its amount is strictly below,
    // so 2.5 × 4 = 10 against 10 is not listed, and neither is 0 against a price of 0.
    const struct {
        double price, quantity;
        const char *mask;
        double amount;
        bool listed;
    } cases[] = {
        {12.506, 1, "0.00", 12.506, true},                             // 12.51
        {12.504, 1, "0.00", 12.502, false},                            // 12.50
        {12.5, 1, "0", 12.6, true},                                    // 13
        {12.6, 1, "0", 12.5, true},         {2.5, 2, "0.00", 0, true}, // an amount of 0
        {2.5, 4, "0.00", 10, false},                                   // equal
        {0, 4, "0.00", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " x " << c.quantity << " in " << c.mask << " vs " << c.amount);
        EXPECT_EQ(isUnderPriced(c.amount, normalAmount(c.price, c.quantity, QString::fromUtf8(c.mask))), c.listed);
    }
}

namespace {

class PriceCheck : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // P is priced at 售价 2 and 价格八 3, so 10 units have a normal amount of 20 for KS and 30 for
        // K8. KE and KB carry an empty and an unknown kind, which the check can't price.
        db.addProduct(QStringLiteral("P"), QStringLiteral("货"));
        db.exec(QStringLiteral("update 商品 set 售价=2,价格八=3 where 编码='P'"));
        const struct {
            const char *code, *kind;
        } customers[] = {{"K8", "价格8"}, {"KS", "售价"}, {"KE", ""}, {"KB", "bogus"}};
        for (const auto &c : customers)
            insertRow(db, QStringLiteral("客户"),
                      {{QStringLiteral("编码"), QString::fromUtf8(c.code)},
                       {QStringLiteral("公司名"), QString::fromUtf8(c.code)},
                       {QStringLiteral("性质"), QString::fromUtf8(c.kind)}});
        sale(QStringLiteral("X1"), 1, QStringLiteral("K8"), QStringLiteral("P"), 10, 29.99); // below 30: listed
        sale(QStringLiteral("X2"), 0, QStringLiteral("KS"), QStringLiteral("P"), 10, 0);     // saved, 0: listed
        sale(QStringLiteral("X3"), 1, QStringLiteral("KS"), QStringLiteral("P"), 10, 20);    // equal
        sale(QStringLiteral("X4"), 1, QStringLiteral("KE"), QStringLiteral("P"), 1, 0);      // empty kind
        sale(QStringLiteral("X5"), 1, QStringLiteral("KB"), QStringLiteral("P"), 1, 0);      // unknown kind
        sale(QStringLiteral("X6"), 1, QStringLiteral("NONE"), QStringLiteral("P"), 1, 0);    // no customer
        sale(QStringLiteral("X7"), 1, QStringLiteral("K8"), QStringLiteral("GONE"), 1, 0);   // no product
        // A row from an earlier run: a successful check replaces the table's rows, and a failed
        // one must leave this row in place.
        db.exec(QStringLiteral("insert into jgshb(单号) values('OLD')"));
    }
    // Writes one sale as a 销售主 header dated inside the checked month plus one 销售子 line in unit 个.
    // The approved value goes to 审核标志, so 0 leaves the document saved but unapproved.
    void sale(const QString &number, int approved, const QString &customer, const QString &code, double quantity,
              double amount)
    {
        insertRow(db, QStringLiteral("销售主"),
                  {{QStringLiteral("单号"), number},
                   {QStringLiteral("日期"), QStringLiteral("2026-04-02")},
                   {QStringLiteral("审核标志"), approved},
                   {QStringLiteral("客户编码"), customer}});
        insertRow(db, QStringLiteral("销售子"),
                  {{QStringLiteral("单号"), number},
                   {QStringLiteral("编码"), code},
                   {QStringLiteral("品名"), code},
                   {QStringLiteral("大单位"), QStringLiteral("个")},
                   {QStringLiteral("数量"), quantity},
                   {QStringLiteral("金额"), amount}});
    }
    TestDatabase db;
};

} // namespace

TEST_F(PriceCheck, ListsUnderPricedLinesAndCountsTheOnesItCannotCheck)
{
    auto tally = std::make_shared<PriceCheckTally>();
    const ReportRows rows = runReport(
        db, priceCheckJob(QStringLiteral("2026-04-01"), QStringLiteral("2026-04-30"), QStringLiteral("0.00"), tally));
    EXPECT_EQ(rowTexts(rows, {QStringLiteral("单号"), QStringLiteral("正常销售价格"), QStringLiteral("出货价格"),
                              QStringLiteral("出货单位"), QStringLiteral("出货数量")}),
              (QStringList{QStringLiteral("X1|30|29.99|个|10"), QStringLiteral("X2|20|0|个|10")}))
        << "价格8 reads 价格八; saved lines are checked; the old rows are gone";
    // Seven lines are read. X1 and X2 are listed and X3 is equal. X4 to X7 are skipped for an
    // empty kind, an unknown kind, a missing customer or a missing product. skippedLinesMessage
    // speaks only when something was skipped.
    EXPECT_EQ(tally->lines, 7);
    EXPECT_EQ(tally->listed, 2);
    EXPECT_EQ(tally->skipped, 4);
    EXPECT_FALSE(skippedLinesMessage(*tally).isEmpty());
    EXPECT_TRUE(skippedLinesMessage(PriceCheckTally()).isEmpty());
}

TEST_F(PriceCheck, AFailedCheckKeepsTheOldRows)
{
    // the run has a connection of its own: on SQLite the trigger must live in the file
    db.exec(QStringLiteral("create %1trigger boom before insert on jgshb begin select raise(abort,'injected'); end")
                .arg(testserver::enabled() ? QStringLiteral("temp ") : QString()));
    // The trigger aborts every insert into jgshb, so the run fails and its transaction leaves the
    // single OLD row in place.
    reports::ReportRunner runner(db.data());
    ASSERT_TRUE(runner.start(priceCheckJob(QStringLiteral("2026-04-01"), QStringLiteral("2026-04-30"),
                                           QStringLiteral("0.00"), std::make_shared<PriceCheckTally>())));
    runner.waitForFinished();
    EXPECT_EQ(runner.takeOutcome().status, ReportOutcome::Status::Failed);
    EXPECT_EQ(db.count(QStringLiteral("jgshb")), 1);
}
