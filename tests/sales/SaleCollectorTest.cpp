/*
 * Tests importing a sales collector file in two steps. readCollectorFile stores each code,quantity
 * row of a GBK text file in sell_pdj_tab, and importCollectorRows turns the stored rows into
 * document lines under a ScanMode. A row whose quantity is not a number above zero stays in
 * sell_pdj_tab with a note in drsm, while imported rows leave the table. Each test writes sell.txt
 * and reads it before importing.
 */
#include "inventory/logic/CollectorImport.h"
#include "tests/sales/SaleFixture.h"

#include "foundation/logic/text/GbkCodec.h"

#include <QFile>

using SaleCollector = SaleFixture;
using namespace inventory;

namespace {
// Opening write-only empties any earlier sell.txt, and the path is returned so the call can feed
// readCollectorFile directly.
QString writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(gbk::encode(text));
    return path;
}
} // namespace

TEST_F(SaleCollector, QuantitiesThatAreNotNumbersAboveZeroStayWithANote)
{
    // 12 and 3 pass, while 十二, 0 and -4 are not numbers above zero, so all five rows are stored
    // and three of them carry a note.
    const QString file = writeFile(db.folder() + "sell.txt", "6900000000011,12\r\n"
                                                             "6900000000035,十二\r\n"
                                                             "6900000000035,0\r\n"
                                                             "6900000000035,-4\r\n"
                                                             "6900000000035,3\r\n");
    Result<CollectorReadOutcome> read = readCollectorFile(db.data(), file, {}, saleCollectorTable());
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    EXPECT_EQ(read->rowsStored, 5);
    EXPECT_EQ(db.count("sell_pdj_tab", "drsm<>''"), 3);
    EXPECT_EQ(db.count("input_pdj_tab"), 0);

    QList<DocumentLine> lines;
    Result<CollectorImportOutcome> done =
        importCollectorRows(db.data(), lines, ScanMode::AddOne, "一号库", 100, saleCollectorTable());
    ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
    EXPECT_EQ(done->imported.size(), 2);
    EXPECT_TRUE(done->refused.isEmpty()); // refused when the file was read, passed over here
    ASSERT_EQ(lines.size(), 2);
    EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, 12);
    EXPECT_DOUBLE_EQ(lines[1].enteredQuantity, 3);
    // The five stored rows less the two imported ones leave the three noted rows.
    EXPECT_EQ(db.count("sell_pdj_tab"), 3);
    EXPECT_EQ(db.count("sell_pdj_tab", "drsm='数量[-4]不是大于0的数字'"), 1);
}

TEST_F(SaleCollector, MergeModesChangeTheLineOfTheProduct)
{
    struct Case {
        const char *name;
        ScanMode mode;
        double quantity; // of the S1 line after 5 then 2 were collected
    };
    // Rows 5 then 2 for S1: AddOne takes 5 and adds one for the second row, giving 6; SetQuantity
    // keeps the last row's 2; Keep keeps 5; AddQuantity sums to 7.
    const Case cases[] = {
        {"0 adds one per row", ScanMode::AddOne, 6},
        {"1 sets the row's quantity", ScanMode::SetQuantity, 2},
        {"2 keeps the line", ScanMode::Keep, 5},
        {"3 adds the row's quantity", ScanMode::AddQuantity, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeFile(db.folder() + "sell.txt", "6900000000011,5\r\n6900000000011,2\r\n");
        ASSERT_TRUE(readCollectorFile(db.data(), file, {}, saleCollectorTable()).ok());
        QList<DocumentLine> lines;
        ASSERT_TRUE(importCollectorRows(db.data(), lines, c.mode, "一号库", 100, saleCollectorTable()).ok());
        ASSERT_EQ(lines.size(), 1);
        EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, c.quantity);
        // Both rows are consumed, so the staging table is empty before the next case rewrites the
        // file.
        EXPECT_EQ(db.count("sell_pdj_tab"), 0);
    }
}
