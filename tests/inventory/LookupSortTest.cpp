/*
 * Checks that each stock lookup accepts every sort column the engine offers, plus the empty
 * default. It also checks that 数量合计 sorts by numeric value. The fixture inserts two transfer
 * heads, has the engine build the lookup SQL, and runs that SQL on the same database.
 */
#include "tests/support/TestDatabase.h"

#include "inventory/logic/documents/DocumentEngine.h"

#include <gtest/gtest.h>

namespace {

// Two transfers: DBd1 of 10 pieces, DBd2 of 9.
class LookupSort : public ::testing::Test {
  protected:
    void SetUp() override
    {
        db.exec("insert into 库存调拨主(单号,日期,数量合计) values('DBd1','2026-05-19',10),('DBd2','2026-05-20',9)");
    }
    Result<QStringList> numbers(TDocumentKind kind, const QString &sortColumn)
    {
        LookupFilter f;
        // The May range covers both inserted dates.
        f.dateFrom = QStringLiteral("2026-05-01");
        f.dateTo = QStringLiteral("2026-05-31");
        f.sortColumn = sortColumn;
        Result<SqlStatement> statement = engine.lookupStatement(documentKind(kind), f);
        // A refused statement passes its error on, so the test can print the column and the
        // message.
        if (!statement) return statement.error();
        return db.data().column(statement->sql, statement->values);
    }

    TestDatabase db;
    inventory::DocumentEngine engine{db.data()};
};

} // namespace

// Every column a stock lookup offers, and its default, sorts on the engine; quantities sort by value.
TEST_F(LookupSort, EveryOfferedColumnSortsAndQuantitiesSortByValue)
{
    for (TDocumentKind kind : {TDocumentKind::dkOtherOut, TDocumentKind::dkOtherIn, TDocumentKind::dkTransfer}) {
        SCOPED_TRACE(documentKind(kind).numberTable.toString().toStdString());
        // The empty string stands for the lookup's default order.
        for (const QString &column : QStringList{QString()} + engine.lookupSortColumns(documentKind(kind))) {
            const Result<QStringList> listed = numbers(kind, column);
            EXPECT_TRUE(listed.ok()) << column.toStdString() << ": "
                                     << (listed ? "" : listed.error().message.toStdString());
        }
    }
    // By value, 9 sorts before 10, so DBd2 leads. A text sort would put "10" first and give DBd1,
    // DBd2.
    EXPECT_EQ(numbers(TDocumentKind::dkTransfer, QStringLiteral("数量合计")).valueOr({}),
              (QStringList{"DBd2", "DBd1"}));
}
