/*
 * Checks, against a fresh test database, that the document-kind list from DocumentNumberPrefixes
 * names real schema objects. Each kind's line table must have its location column, or the default
 * column when none is given. The unit-freezing line tables must be exactly nine, in this order.
 * Every column that namedColumnsOf reports for a kind must exist in its table. SCOPED_TRACE tags
 * each failure with the kind's prefix.
 */
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "tests/support/TestDatabase.h"

#include <QHash>

#include <gtest/gtest.h>

TEST(DocumentKinds, LineTablesAndLocationColumnsExist)
{
    TestDatabase db;
    for (const DocumentKindInfo &k : DocumentNumberPrefixes()) {
        SCOPED_TRACE(k.prefix.toString().toStdString());
        // Kinds without a line table are skipped, and an empty location column means the default
        // column is probed instead.
        if (k.lineTable.isEmpty()) continue;
        const QString column =
            k.lineLocationColumn.isEmpty() ? QStringLiteral("编码") : k.lineLocationColumn.toString();
        // The select fails only when the table or the column is missing, so ok() is the whole
        // existence check.
        EXPECT_TRUE(db.data()
                        .run(QStringLiteral("select %1 from %2")
                                 .arg(quoteIdentifier(column), quoteIdentifier(k.lineTable.toString())))
                        .ok());
    }
    // The whole QStringList is compared, so order and count matter as well as membership.
    EXPECT_EQ(unitFreezingLineTables(),
              (QStringList{QStringLiteral("销售子"), QStringLiteral("销售退货子"), QStringLiteral("采购订单子"),
                           QStringLiteral("进货子"), QStringLiteral("退货子"), QStringLiteral("其它出库子"),
                           QStringLiteral("其它入库子"), QStringLiteral("盘点子"), QStringLiteral("库存调拨子")}));
}

TEST(DocumentKinds, EveryNamedColumnIsInItsTable)
{
    TestDatabase db;
    // Caches each table's column list so it is read once, however many kinds name that table.
    QHash<QString, QStringList> tables;
    for (const DocumentKindInfo &k : DocumentNumberPrefixes()) {
        SCOPED_TRACE(k.prefix.toString().toStdString());
        const QList<NamedColumn> named = namedColumnsOf(k);
        // Every kind must name at least one column, or its check below would pass vacuously.
        EXPECT_FALSE(named.isEmpty());
        for (const NamedColumn &n : named) {
            if (!tables.contains(n.table))
                tables.insert(n.table, db.data().column(db.data().dialect().tableColumns(), {n.table}).valueOr({}));
            EXPECT_TRUE(tables.value(n.table).contains(n.column))
                << (n.table + QLatin1Char('.') + n.column).toStdString();
        }
    }
}
