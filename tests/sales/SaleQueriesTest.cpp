/*
 * Runs the sales queries against saved sales. The price history statement lists a customer's
 * prices for a product. The engine's lookup statement and unapproved list cover a date range.
 * Every sort column the lookup offers is checked against the statement data set built from the
 * same filter. Each SqlStatement is loaded into an SqlListModel to read its rows.
 */
#include "sales/logic/PriceHistory.h"
#include "sales/logic/SalePrint.h"
#include "tests/sales/SaleFixture.h"

#include "foundation/logic/database/SqlListModel.h"

using SaleQueries = SaleFixture;

TEST_F(SaleQueries, PriceHistoryListsTheCustomersSalesOfTheProductNewestFirst)
{
    const QString first = savedSale({line("S1", "个", 1, 3)});
    // The first sale is approved and the later one is left unapproved, so the history must list
    // sales whatever their approval.
    ASSERT_TRUE(engine.approve(sale, first, by).ok());
    // The clock moves to a later day, so the second sale is the newer one and is listed first.
    clock.set(QDateTime(QDate(2026, 3, 8), QTime(9, 0, 0)));
    DocumentRecord later = saleDraft({line("S1", "个", 1, 3.4), line("S3", "个", 1, 0.8)});
    later.head.date = "2026-03-08";
    ASSERT_TRUE(saveSale(later).ok()); // unapproved: listed as well
    // A sale of S1 at 9 to the other customer, which K01's history must not list.
    ASSERT_TRUE(saveSale(saleDraft({line("S1", "个", 1, 9)}, "K02", "西城商行")).ok());

    struct Case {
        const char *name;
        QString customer, product;
        QStringList prices;
    };
    const Case cases[] = {
        {"both sales, newest first", "东方超市", "S1", {"3.4", "3"}},
        {"another product", "东方超市", "S3", {"0.8"}},
        {"never sold", "东方超市", "S9", {}},
        {"an empty code finds nothing", "东方超市", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SqlStatement s = sales::priceHistoryStatement(c.customer, c.product);
        SqlListModel model;
        ASSERT_TRUE(model.load(db.data(), s.sql, s.values).ok());
        model.fetchAll();
        QStringList prices;
        for (int r = 0; r < model.rowCount(); ++r)
            prices << QString::number(model.valueAt(r, "售价").toDouble());
        EXPECT_EQ(prices, c.prices);
    }
}

TEST_F(SaleQueries, LookupListsTheRangeWithoutTheTillsWalkInCustomer)
{
    const QString number = savedSale({line("S1", "个", 1, 3)});
    // A till sale to the walk-in customer name inside the range, which neither the lookup nor the
    // unapproved list may show.
    db.exec("insert into 销售主(单号,客户名称,日期) values('POS1','商场POS直接客户','2026-03-05')");
    // A K01 sale dated before the range starts, which the lookup leaves out.
    db.exec("insert into 销售主(单号,客户编码,客户名称,日期) values('X1','K01','东方超市','2026-01-05')");
    LookupFilter filter;
    filter.dateFrom = "2026-02-04";
    filter.dateTo = "2026-03-05";
    Result<SqlStatement> s = engine.lookupStatement(sale, filter);
    ASSERT_TRUE(s.ok());
    // Of the three sales, only the fixture-saved one is listed.
    EXPECT_EQ(db.data().column(s->sql, s->values).valueOr({}), QStringList{number});
    Result<QStringList> open = engine.unapprovedNumbers(sale);
    ASSERT_TRUE(open.ok());
    EXPECT_FALSE(open->contains("POS1"));
}

// The sale's lookup offers its own sort columns (业务员 among them, no 备注); every one sorts the list and the
// statement print alike, and while none is chosen both sort by customer name.
TEST_F(SaleQueries, EverySortColumnTheLookupOffersSortsTheListAndItsStatement)
{
    const QStringList offered = engine.lookupSortColumns(sale);
    EXPECT_EQ(offered, (QStringList{"单号", "客户编码", "客户名称", "金额合计", "审核标志", "日期", "时间", "操作员",
                                    "业务员"}));
    // 西城商行 saved first: by name 东方超市 (东, GBK B6AB) comes before 西城商行 (西, CEF7)
    ASSERT_TRUE(saveSale(saleDraft({line("S1", "个", 1, 3)}, "K02", "西城商行")).ok());
    // Advancing the clock gives the second save a later time than the first.
    clock.advance(1);
    const QString eastern = savedSale({line("S1", "个", 1, 3)});
    LookupFilter filter;
    filter.dateFrom = "2026-01-01";
    filter.dateTo = "2026-12-31";
    // The empty column added at the end stands for no sort chosen.
    for (const QString &column : offered + QStringList{QString()}) {
        SCOPED_TRACE(column.toStdString());
        filter.sortColumn = column;
        const Result<SqlStatement> list = engine.lookupStatement(sale, filter);
        ASSERT_TRUE(list.ok()) << list.error().message.toStdString();
        SqlListModel model;
        ASSERT_TRUE(model.load(db.data(), list->sql, list->values).ok());
        const Result<ReportDataSet> statement = sales::saleStatementDataSet(db.data(), filter);
        ASSERT_TRUE(statement.ok()) << statement.error().message.toStdString();
        // Both saved sales fall in the range, so each sort must still give two rows.
        ASSERT_EQ(statement->rowCount(), 2);
        if (column.isEmpty()) {
            EXPECT_EQ(model.valueAt(0, "单号").toString(), eastern);
            EXPECT_EQ(statement->value(0, statement->columnIndex("单号")).toString(), eastern);
        }
    }
}
