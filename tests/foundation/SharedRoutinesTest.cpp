/*
 * Checks the shared routines against a freshly built schema database for each test: operator
 * rights lookup, operation-log writing, document numbers and the tables and columns each document
 * kind names, product search, and combo-list filling. Tests that depend on the time install a
 * FixedClock, from which the logged date and time and the document numbers are derived.
 */
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorRights.h"
#include "foundation/logic/products/ProductSearch.h"
#include "foundation/logic/settings/ComboLists.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestDatabase.h"

#include <QHash>
#include <QSqlQuery>

#include <gtest/gtest.h>

TEST(HasRight, OnlyTheTextOneGrants)
{
    TestDatabase db;
    db.addOperator(QStringLiteral("001"), QStringLiteral("张"), {QStringLiteral("审核单据")});
    db.addOperator(QStringLiteral("002"), QStringLiteral("李"));
    // An empty value in a right's column must not count as granted.
    db.exec(QStringLiteral("update 权限密码 set 反审单据='' where 工号='002'"));
    EXPECT_TRUE(*HasRight(db.data(), QStringLiteral("001"), QStringLiteral("审核单据")));
    EXPECT_FALSE(*HasRight(db.data(), QStringLiteral("001"), QStringLiteral("反审单据")));
    EXPECT_FALSE(*HasRight(db.data(), QStringLiteral("002"), QStringLiteral("审核单据")));
    EXPECT_FALSE(*HasRight(db.data(), QStringLiteral("002"), QStringLiteral("反审单据")));
    // A number carrying a quote and an or-clause must match no operator, so the number reaches the
    // query as a value, not as SQL text.
    EXPECT_FALSE(*HasRight(db.data(), QStringLiteral("001' or '1'='1"), QStringLiteral("审核单据")));
    // The rights list holds 72 names, and each must be a column of 权限密码; the double quotes make
    // SQL take each name as an identifier.
    EXPECT_EQ(OperatorRights().size(), 72);
    for (const QString &right : OperatorRights())
        EXPECT_TRUE(db.data().read(QStringLiteral("select \"%1\" from 权限密码").arg(right)).ok())
            << right.toStdString();
}

TEST(WriteOperationLog, WritesOneRowWithDateAndTime)
{
    TestDatabase db;
    FixedClock clock(QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3)));
    // The computer name is passed with spaces around it and is stored trimmed, as the check of
    // column 2 shows.
    ASSERT_TRUE(WriteOperationLog(db.data(), QStringLiteral(" 本地计算机 "), QStringLiteral("张"),
                                  QStringLiteral("001"), QStringLiteral("审核销售订单单据,单据号为:X1"),
                                  QStringLiteral("重要"))
                    .ok());
    Result<QSqlQuery> q =
        db.data().read(QStringLiteral("select 日期,时间,操作电脑名,操作员,操作内容,性质,工号 from 日志"));
    QSqlQuery row = std::move(q).value();
    ASSERT_TRUE(row.next());
    // The date and time come from the FixedClock, zero-padded, so 9:07:03 is stored as 09:07:03.
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("2024-01-05"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("09:07:03"));
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("本地计算机"));
    EXPECT_EQ(row.value(6).toString(), QStringLiteral("001"));
}

TEST(MakeDocumentNumber, PrefixDateTimeAndNextFreeSecond)
{
    TestDatabase db;
    FixedClock clock(QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3)));
    // The number is the prefix followed by the clock as yyyyMMddHHmmss; with no rows yet it is
    // X20240105090703.
    EXPECT_EQ(MakeDocumentNumber(db.data(), QStringLiteral("X")), QStringLiteral("X20240105090703"));
    db.exec(QStringLiteral("insert into 销售主(单号) values('X20240105090703')"));
    db.exec(QStringLiteral("insert into 销售主(单号) values('X20240105090704')"));
    // With the numbers for seconds 03 and 04 already taken, the next free second, 05, is used;
    // dkSale gives the same X prefix as the literal one above.
    EXPECT_EQ(MakeDocumentNumber(db.data(), TDocumentKind::dkSale), QStringLiteral("X20240105090705"));
    // another kind's numbers do not collide with this one's
    EXPECT_EQ(MakeDocumentNumber(db.data(), QStringLiteral("POS")), QStringLiteral("POS20240105090703"));
    // The prefix's case is kept as given, and seconds are counted per prefix, so DBd also starts
    // at 03.
    EXPECT_EQ(MakeDocumentNumber(db.data(), QStringLiteral("DBd")), QStringLiteral("DBd20240105090703"));
    // every kind's number column exists
    for (const DocumentKindInfo &k : DocumentNumberPrefixes()) {
        SCOPED_TRACE(k.prefix.toString().toStdString());
        // quoteIdentifier lets the Chinese table and column names reach SQL as identifiers; run
        // fails if either one is absent.
        EXPECT_TRUE(
            db.data()
                .run(QStringLiteral("select %1 from %2")
                         .arg(quoteIdentifier(k.numberColumn.toString()), quoteIdentifier(k.numberTable.toString())))
                .ok());
    }
}

TEST(DocumentKinds, LineTablesAndLocationColumnsExist)
{
    TestDatabase db;
    for (const DocumentKindInfo &k : DocumentNumberPrefixes()) {
        SCOPED_TRACE(k.prefix.toString().toStdString());
        // Kinds without a line table are skipped; a kind with no location column is checked for a
        // 编码 column instead.
        if (k.lineTable.isEmpty()) continue;
        const QString column =
            k.lineLocationColumn.isEmpty() ? QStringLiteral("编码") : k.lineLocationColumn.toString();
        EXPECT_TRUE(db.data()
                        .run(QStringLiteral("select %1 from %2")
                                 .arg(quoteIdentifier(column), quoteIdentifier(k.lineTable.toString())))
                        .ok());
    }
    EXPECT_EQ(unitFreezingLineTables(),
              (QStringList{QStringLiteral("销售子"), QStringLiteral("销售退货子"), QStringLiteral("采购订单子"),
                           QStringLiteral("进货子"), QStringLiteral("退货子"), QStringLiteral("其它出库子"),
                           QStringLiteral("其它入库子"), QStringLiteral("盘点子"), QStringLiteral("库存调拨子")}));
}

TEST(DocumentKinds, EveryNamedColumnIsInItsTable)
{
    TestDatabase db;
    QHash<QString, QStringList> tables;
    for (const DocumentKindInfo &k : DocumentNumberPrefixes()) {
        SCOPED_TRACE(k.prefix.toString().toStdString());
        const QList<NamedColumn> named = namedColumnsOf(k);
        EXPECT_FALSE(named.isEmpty());
        for (const NamedColumn &n : named) {
            // Each table's column list is read once through the dialect's table-columns query and
            // kept in the hash for later kinds.
            if (!tables.contains(n.table))
                tables.insert(n.table, db.data().column(db.data().dialect().tableColumns(), {n.table}).valueOr({}));
            EXPECT_TRUE(tables.value(n.table).contains(n.column))
                << (n.table + QLatin1Char('.') + n.column).toStdString();
        }
    }
}

TEST(SearchProducts, FindsActiveProductsByAnyKeyLiterally)
{
    TestDatabase db;
    // Two colas share the text 可乐, but only B1S1 is active; B1S3's name holds a literal percent
    // sign.
    db.exec(QStringLiteral("insert into 商品(编码,条码,品名,备注,淘汰否) values"
                           "('B1S1','KKL','可口可乐','6901',  '否'),"
                           "('B1S2','BSKL','百事可乐','6902', '是'),"
                           "('B1S3','TJ','100%纯果汁','6903','否')"));
    auto codes = [&](const QString &text) {
        Result<ReadRows> q = SearchProducts(db.data(), text);
        EXPECT_TRUE(q.ok());
        QStringList out;
        ReadRows query = std::move(q).value();
        while (query.next())
            out << query.value(0).toString();
        return out;
    };
    EXPECT_EQ(codes(QStringLiteral("可乐")), QStringList{QStringLiteral("B1S1")}); // the retired one is not found
    EXPECT_EQ(codes(QStringLiteral("6901")), QStringList{QStringLiteral("B1S1")});
    // Lower-case kk matching KKL shows the search ignores case.
    EXPECT_EQ(codes(QStringLiteral("kk")), QStringList{QStringLiteral("B1S1")});
    // % is searched as a plain character, so only the juice matches, not every row.
    EXPECT_EQ(codes(QStringLiteral("%")), QStringList{QStringLiteral("B1S3")});
    EXPECT_EQ(codes(QStringLiteral("'")), QStringList{});
    // Empty text lists every active product, here B1S1 and B1S3.
    EXPECT_EQ(codes(QString()).size(), 2);
}

TEST(ComboLists, FillFromTheSmallLists)
{
    TestDatabase db;
    // With no sites, the list holds only the all-sites entry, which comes after the sorted site
    // names.
    EXPECT_EQ(*siteComboItems(db.data()), QStringList{QStringLiteral("所有站点")});
    db.exec(QStringLiteral("insert into 站点(站点名称) values('总店'),('分店')"));
    EXPECT_EQ(*siteComboItems(db.data()),
              (QStringList{QStringLiteral("分店"), QStringLiteral("总店"), QStringLiteral("所有站点")}));
    db.exec(QStringLiteral("insert into 经手人(编号,经手人) values('01','王'),('02','安')"));
    EXPECT_EQ(*fillComboItems(db.data(), MoneyList::Handlers),
              (QStringList{QStringLiteral("安"), QStringLiteral("王")})); // GBK order: an before wang
    db.exec(QStringLiteral("insert into 货位(货位名称) values('一号仓库'),('门店仓库')"));
    // The same ordering puts 门店仓库 (men) before 一号仓库 (yi), the reverse of the insertion order.
    EXPECT_EQ(*addComboItems(db.data(), AddedList::Locations),
              (QStringList{QStringLiteral("门店仓库"), QStringLiteral("一号仓库")}));
    // Casting 5 to MoneyList must give a failed result, not items.
    EXPECT_FALSE(fillComboItems(db.data(), MoneyList(5)).ok());
}

TEST(ComboLists, BlankRowIsSkippedAndTheRestListed)
{
    TestDatabase db;
    // Both the empty name and the one-space name must be left out of the list.
    db.exec(QStringLiteral("insert into 经手人(编号,经手人) values('01','王'),('02',''),('03',' '),('04','安')"));
    EXPECT_EQ(*fillComboItems(db.data(), MoneyList::Handlers),
              (QStringList{QStringLiteral("安"), QStringLiteral("王")}));
}
