/*
 * Tests the collector import, in which count rows wait in a collector table until
 * importCollectorRows merges them into a list of DocumentLine values. Rows are added to pdj_tab
 * directly or read from a GBK-encoded file with readCollectorFile. Each call takes at most the
 * batch size of rows. Imported rows leave the table, while refused rows stay behind with a note in
 * drsm. The same `lines` list is passed to every call, so each batch adds to what earlier batches
 * produced.
 */
#include "tests/support/StockDocumentFixture.h"

#include "inventory/logic/CollectorImport.h"

#include "foundation/logic/text/GbkCodec.h"

#include <QFile>

using StocktakeCollector = StockDocumentFixture;

namespace {
const inventory::CollectorTable kTable = inventory::stocktakeCollectorTable();

// Each bar code gets its own row with the same count and an empty drsm. The tests treat a
// non-empty drsm as the mark of a refused row.
void addRows(TestDatabase &db, const QStringList &barcodes, double quantity)
{
    for (const QString &b : barcodes)
        db.exec("insert into pdj_tab(txm,pdsl,drsm) values(?,?,'')", {b, quantity});
}
} // namespace

// With 75 rows and a batch size of 30, three calls take 30, 30 and 15 rows. A fourth call then
// finds nothing.
TEST_F(StocktakeCollector, SeventyFiveCodesMergeInBatchesOfThirty)
{
    QStringList codes;
    for (int i = 0; i < 75; ++i) {
        // Gives codes P00 to P74, padded to two digits. The bar code is "69" plus the code, so P07
        // has 69P07.
        const QString code = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        addProduct(code, code, 1, "个", "个", "1个", "个", 1, "69" + code);
        codes << "69" + code;
    }
    addRows(db, codes, 2);
    QList<DocumentLine> lines;
    for (int expected : {30, 30, 15}) {
        Result<inventory::CollectorImportOutcome> done =
            inventory::importCollectorRows(db.data(), lines, ScanMode::SetQuantity, "一号库", 30, kTable);
        ASSERT_TRUE(done.ok());
        EXPECT_EQ(done->imported.size(), expected);
    }
    EXPECT_EQ(lines.size(), 75);
    // Every imported row has been removed from the table.
    EXPECT_EQ(db.count("pdj_tab"), 0);
    // An empty table makes the call fail instead of returning an empty outcome.
    EXPECT_FALSE(inventory::importCollectorRows(db.data(), lines, ScanMode::SetQuantity, "一号库", 30, kTable).ok());
}

// The 28 unknown codes plus the retired code and the shared code make exactly 30 refusals, which
// fills the first batch. The good row can only come in the second call, and that proves refused
// rows are not taken again.
TEST_F(StocktakeCollector, UnknownRetiredAndSharedCodesStayWithANoteAndNeverBlockLaterBatches)
{
    QStringList unknown;
    for (int i = 0; i < 28; ++i)
        unknown << QStringLiteral("000%1").arg(i);
    addRows(db, unknown, 1);
    db.exec("update 商品 set 淘汰否='是' where 编码='S3'");
    // TWIN is given the bar code S1 already has, so that code now matches two products.
    addProduct("TWIN", "同码", 1, "个", "个", "1个", "个", 1, "6900000000011");
    addRows(db, {"6900000000035", "6900000000011"}, 1); // retired; shared with S1
    addRows(db, {"6900000000120"}, 7);
    QList<DocumentLine> lines;
    Result<inventory::CollectorImportOutcome> first =
        inventory::importCollectorRows(db.data(), lines, ScanMode::SetQuantity, "一号库", 30, kTable);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->refused.size(), 30);
    EXPECT_TRUE(lines.isEmpty());
    Result<inventory::CollectorImportOutcome> second =
        inventory::importCollectorRows(db.data(), lines, ScanMode::SetQuantity, "一号库", 30, kTable);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->imported, QStringList{"6900000000120"});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_DOUBLE_EQ(lines.first().enteredQuantity, 7);
    // All 30 refused rows are still in the table, each with its note.
    EXPECT_EQ(db.count("pdj_tab", "drsm<>''"), 30);
    EXPECT_EQ(db.count("pdj_tab", "txm='6900000000035' and drsm='没有找到该商品条码,不能导入'"), 1);
}

TEST_F(StocktakeCollector, MergeModesReplaceKeepOrAddToTheBaseUnitLine)
{
    struct Case {
        ScanMode mode;
        double kept, added;
    };
    // kept is the expected result on the existing B12 个 line, which has 5 on the sheet and gets 4
    // from the collector. added is the expected result on the new S1 line, which gets rows of 4
    // then 5. For AddQuantity both are 5 + 4 = 9.
    for (const Case c :
         {Case{ScanMode::SetQuantity, 4, 5}, Case{ScanMode::Keep, 5, 4}, Case{ScanMode::AddQuantity, 9, 9}}) {
        SCOPED_TRACE(int(c.mode));
        // Emptying the table first makes every mode start from the same three rows.
        db.exec("delete from pdj_tab");
        addRows(db, {"6900000000120", "6900000000011"}, 4);
        addRows(db, {"6900000000011"}, 5);
        QList<DocumentLine> lines{line("B12", "个", 5, 1.5), line("B12", "箱", 1, 18)};
        ASSERT_TRUE(inventory::importCollectorRows(db.data(), lines, c.mode, "一号库", 30, kTable).ok());
        ASSERT_EQ(lines.size(), 3);
        EXPECT_DOUBLE_EQ(lines.at(0).enteredQuantity, c.kept);
        EXPECT_DOUBLE_EQ(lines.at(1).enteredQuantity, 1); // the box line is never merged into
        // a product not yet on the sheet gets its first row's quantity, then the mode applies
        EXPECT_DOUBLE_EQ(lines.at(2).enteredQuantity, c.added);
    }
}

// Runs once with kTable and once with a default-constructed CollectorTable.
TEST_F(StocktakeCollector, ACountBelowZeroInTheFileIsRefusedWithItsLine)
{
    QFile file(db.folder() + "counts.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three CRLF lines of "bar code,count". Only the first line is negative.
    file.write(gbk::encode("6900000000120,-5\r\n6900000000011,0\r\n6900000000120,4\r\n"));
    file.close();
    for (const inventory::CollectorTable &table : {kTable, inventory::CollectorTable{}}) {
        SCOPED_TRACE(table.name.toStdString());
        const Result<inventory::CollectorReadOutcome> read =
            inventory::readCollectorFile(db.data(), file.fileName(), {}, table);
        ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
        EXPECT_EQ(read->refusedLines, QStringList{"第1行: 数量[-5]不能小于0!"});
        EXPECT_EQ(read->rowsStored, 2);
        EXPECT_EQ(db.count(table.name, "pdsl<0"), 0);

        // a row left below zero in the table by an earlier program is refused too, never merged
        db.exec(QStringLiteral("insert into %1(txm,pdsl,drsm) values('6900000000011',-3,'')").arg(table.name));
        QList<DocumentLine> lines;
        const Result<inventory::CollectorImportOutcome> done =
            inventory::importCollectorRows(db.data(), lines, ScanMode::AddQuantity, "一号库", 30, table);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        EXPECT_EQ(done->refused, QStringList{"6900000000011: 数量[-3]不能小于0!"});
        ASSERT_EQ(lines.size(), 2);
        // A count of 0 is kept as a line of 0 and is not dropped.
        EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, 0);
        EXPECT_DOUBLE_EQ(lines[1].enteredQuantity, 4);
    }
}
