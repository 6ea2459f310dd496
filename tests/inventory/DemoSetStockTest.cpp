#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The demo set as the build wrote it, on a copy (the shipped file stays as built); skipped without a program folder.
class DemoSetStock : public ::testing::Test {
  protected:
    void SetUp() override
    {
        const QString shipped = QDir::currentPath() + QStringLiteral("/program/ZT001/KVLR.db");
        if (!QFile::exists(shipped)) GTEST_SKIP() << "no program folder here";
        ASSERT_TRUE(QFile::copy(shipped, copy.filePath(QStringLiteral("KVLR.db"))));
        ASSERT_TRUE(data.open(copy.filePath(QStringLiteral("KVLR.db"))).ok());
    }
    // Sums of `column`, keyed by the first column's text, over the rows of `sql`.
    QHash<QString, double> sums(const QString &sql, const QVariantList &values = {})
    {
        QHash<QString, double> out;
        Result<QSqlQuery> q = data.run(sql, values);
        EXPECT_TRUE(q.ok()) << sql.toStdString();
        if (!q) return out;
        for (QSqlQuery rows = std::move(q).value(); rows.next();)
            out[rows.value(0).toString()] += rows.value(1).toDouble();
        return out;
    }
    static void expectSame(const QHash<QString, double> &stored, const QHash<QString, double> &moved)
    {
        QStringList codes = stored.keys() + moved.keys();
        codes.removeDuplicates();
        for (const QString &code : codes)
            EXPECT_NEAR(stored.value(code), moved.value(code), 1e-6) << code.toStdString();
    }

    QTemporaryDir copy;
    Tdata data;
};

// On a fresh demo set every location's stock is the sum of its 库存3 movements, and 库存 the sum of the locations.
TEST_F(DemoSetStock, MovementsAgreeWithEveryLocationAndTheTotals)
{
    Result<QStringList> locations = data.column(QStringLiteral("select 货位名称 from 货位 order by 货位名称"));
    ASSERT_TRUE(locations.ok());
    ASSERT_FALSE(locations->isEmpty());
    QHash<QString, double> overLocations;
    for (const QString &location : *locations) {
        SCOPED_TRACE(location.toStdString());
        const QString table = quoteIdentifier(location);
        const QHash<QString, double> stored = sums(QStringLiteral("select 编码,数量 from %1").arg(table));
        const QHash<QString, double> moved =
            sums(QStringLiteral("select 编码,sum(数量) from 库存3 where 货位=? group by 编码"), {location});
        expectSame(stored, moved);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            overLocations[it.key()] += it.value();
    }
    double opening = 0;
    for (double quantity : sums(QStringLiteral("select 编码,数量 from 库存3 where 日期='2025-01-01'")))
        opening += quantity;
    EXPECT_GT(opening, 0); // the opening stock came in through movements
    expectSame(sums(QStringLiteral("select 编码,数量 from 库存")), overLocations);
}

// Every customer document line holds the amount its quantity, price and discount give, as the program stores a
// line: a gift is priced 0, so a copy or a whole return of it stores what it shows.
TEST_F(DemoSetStock, DocumentLinesHoldTheAmountsTheirPricesGive)
{
    const struct {
        const char *table, *price;
    } lines[] = {{"销售子", "件售价"}, {"销售退货子", "件售价"}, {"客户订单子", "件售价"},
                 {"进货子", "件进价"}, {"退货子", "件进价"},     {"采购订单子", "件进价"}};
    for (const auto &line : lines) {
        SCOPED_TRACE(line.table);
        Result<QVariant> wrong =
            data.scalar(QStringLiteral("select count(*) from %1 where abs(round(件数量*%2*进率,2)-金额)>0.005")
                            .arg(QString::fromUtf8(line.table), QString::fromUtf8(line.price)));
        ASSERT_TRUE(wrong.ok());
        EXPECT_EQ(wrong->toInt(), 0);
    }
    EXPECT_GT(data.scalar(QStringLiteral("select count(*) from 销售子 where 金额=0 and 件数量>0"))->toInt(), 0)
        << "the demo keeps its gifts";
    EXPECT_GT(data.scalar(QStringLiteral("select count(*) from 进货子 where 金额=0 and 件数量>0"))->toInt(), 0)
        << "the demo keeps its free goods";
}

// People and shifts are seeded once and make sense: no borrower twice, no handover to oneself.
TEST_F(DemoSetStock, BorrowersAreSeededOnceAndNoShiftIsHandedToItsOwnCashier)
{
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from (select 联系人 from 借货人表 group by 联系人 "
                                         "having count(*)>1) twice"))
                  ->toInt(),
              0);
    EXPECT_EQ(data.scalar(QStringLiteral("select count(*) from jiaoban_tab where jab_option=jeb_option"))->toInt(), 0);
    EXPECT_EQ(
        data.scalar(QStringLiteral("select jeb_option from jiaoban_tab order by jb_datetime desc limit 1"))->toString(),
        QStringLiteral("李收银"));
}

} // namespace
