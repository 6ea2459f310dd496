/*
 * Checks both steps of a data-collector import. readCollectorFile parses a GBK text file into a
 * work table (input_pdj_tab by default) and names each line it refuses. importCollectorRows then
 * takes stored rows in batches, merges them into document lines per scan mode, and leaves rows it
 * cannot match in the table with a note. A read must run before an import, because the import only
 * sees what a read stored. The tests cover the default comma layout, other separators and columns,
 * files that cannot be opened, the batch limit, rollback when rows cannot be removed, and refused
 * rows taken by a later batch.
 */
#include "inventory/logic/CollectorImport.h"

#include "foundation/logic/text/GbkCodec.h"

#include "tests/support/DocumentFixture.h"

#include <QFile>

using CollectorImport = DocumentFixture;
using namespace inventory;

namespace {
// The text is encoded as GBK so that the reader's decoding is exercised. The results of open and
// write are not checked here, so a file that could not be written only shows up as a failed read
// later.
QString writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(gbk::encode(text));
    return path;
}
} // namespace

TEST_F(CollectorImport, GoodLinesBecomeReceiptLinesAndRefusedRowsStayNamed)
{
    // S9's bar code is in the product table, yet import still refuses its row with the same
    // not-found note as a bar code no product has, as the row report below expects.
    addProduct("S9", "旧货", 1, "个", "个", "1个", "个", 1, "6900000000099", "是");
    // Five of these lines are stored: the three good ones, the unknown code and S9's code, since
    // reading does not look products up. The quantities 十二 and -4 are refused at read time and
    // reported as the sixth and seventh file lines. The empty bar code and the blank line
    // disappear without any report.
    const QString file = writeFile(db.folder() + "pdj.txt", "6900000000011,12\r\n"   // good
                                                            "6900000000035,3\r\n"    // good
                                                            "6900000000011,2\r\n"    // good again: adds
                                                            "1234567890123,5\r\n"    // unknown
                                                            "6900000000099,1\r\n"    // retired
                                                            "6900000000035,十二\r\n" // malformed quantity
                                                            "6900000000035,-4\r\n"   // below 0: refused
                                                            ",7\r\n"                 // no bar code: skipped
                                                            "\r\n");
    Result<CollectorReadOutcome> read = readCollectorFile(db.data(), file, {});
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    EXPECT_EQ(read->rowsStored, 5);
    ASSERT_EQ(read->refusedLines.size(), 2);
    EXPECT_TRUE(read->refusedLines[0].startsWith("第6行"));
    EXPECT_EQ(read->refusedLines[1], "第7行: 数量[-4]不能小于0!");

    QList<DocumentLine> lines;
    // AddQuantity merges rows of one product. The two rows for ...011 give one S1 line of 12 + 2 =
    // 14, and ...035 gives S3 with 3, so three imported rows make two lines.
    Result<CollectorImportOutcome> done = importCollectorRows(db.data(), lines, ScanMode::AddQuantity, "一号库");
    ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
    EXPECT_EQ(done->imported.size(), 3);
    EXPECT_EQ(done->refused.size(), 2);
    // every row tried is reported in file order
    EXPECT_EQ(done->rowReport, QStringList({"6900000000011 导入成功!", "6900000000035 导入成功!",
                                            "6900000000011 导入成功!", "1234567890123: 没有找到该商品条码,不能导入",
                                            "6900000000099: 没有找到该商品条码,不能导入"}));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].productCode, "S1");
    EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, 14);
    EXPECT_EQ(lines[1].productCode, "S3");
    EXPECT_DOUBLE_EQ(lines[1].enteredQuantity, 3);
    // Imported rows leave the work table; only the two refused rows stay, each carrying the
    // not-found note.
    EXPECT_EQ(db.count("input_pdj_tab"), 2);
    EXPECT_EQ(db.count("input_pdj_tab", "drsm='没有找到该商品条码,不能导入'"), 2);

    // Saving a draft built from the imported lines shows they are complete enough for the engine;
    // receipt and by come from DocumentFixture.
    Result<QString> number = engine.save(
        receipt,
        [&] {
            DocumentRecord r = draft(lines);
            return r;
        }(),
        SaveMode::New, by);
    EXPECT_TRUE(number.ok());
}

TEST_F(CollectorImport, LayoutAndFileChecks)
{
    // A layout is {separator, bar code column, quantity column}. Putting both columns on 2 is
    // refused with a message, and column 0 is refused too, so columns count from 1.
    EXPECT_EQ(checkCollectorLayout({",", 2, 2}).error().message, "条码和数量不能在同一列!");
    EXPECT_FALSE(checkCollectorLayout({",", 0, 6}).ok());

    const QString tabs = writeFile(db.folder() + "tab.txt", "x\t5\t6900000000011\n");
    // With tabs and columns 3 and 2, "x\t5\t6900000000011" takes the bar code from the third field
    // and the quantity 5 from the second.
    Result<CollectorReadOutcome> read = readCollectorFile(db.data(), tabs, {"\t", 3, 2});
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(db.value("select txm from input_pdj_tab").toString(), "6900000000011");
    EXPECT_DOUBLE_EQ(db.value("select pdsl from input_pdj_tab").toDouble(), 5);

    // a line never holds a line break: nothing is read with that separator
    Result<CollectorReadOutcome> crlf = readCollectorFile(db.data(), tabs, {"\r\n", 1, 2});
    ASSERT_TRUE(crlf.ok());
    EXPECT_EQ(crlf->rowsStored, 0);

    // a refused file says why in words: no file chosen, no such file, a folder
    const struct {
        QString path;
        QString reason;
    } refusedFiles[] = {{"", "没有选择文件"},
                        {db.folder() + "none.txt", "文件[" + db.folder() + "none.txt]不存在"},
                        {db.folder(), "不能读取"}};
    // Each case fails with the same message; only the detail tells the three reasons apart.
    for (const auto &c : refusedFiles) {
        SCOPED_TRACE(c.path.toStdString());
        Result<CollectorReadOutcome> refused = readCollectorFile(db.data(), c.path, {});
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().message, "打开文件出错!请检查文件格式");
        EXPECT_TRUE(refused.error().detail.contains(c.reason)) << refused.error().detail.toStdString();
    }

    QList<DocumentLine> lines;
    // No row is left in the work table after the reads above, so the import reports having no data
    // instead of succeeding with nothing.
    Result<CollectorImportOutcome> empty = importCollectorRows(db.data(), lines, ScanMode::SetQuantity, "一号库");
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().message, "没有可用的数据导入");
}

// 101 rows of one bar code at quantity 1: the default batch takes 100 of them, giving one line of
// 100, and one row stays behind in the work table.
TEST_F(CollectorImport, ImportsAtMostOneBatchInAutoidOrder)
{
    QString text;
    for (int i = 0; i < 101; ++i)
        text += QStringLiteral("6900000000011,1\n");
    const QString file = writeFile(db.folder() + "many.txt", text);
    ASSERT_TRUE(readCollectorFile(db.data(), file, {}).ok());
    QList<DocumentLine> lines;
    ASSERT_TRUE(importCollectorRows(db.data(), lines, ScanMode::AddQuantity, "一号库").ok());
    EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, 100);
    EXPECT_EQ(db.count("input_pdj_tab"), 1);
}

TEST_F(CollectorImport, FailedImportLeavesLinesAndWorkTableAsTheyWere)
{
    const QString file = writeFile(db.folder() + "one.txt", "6900000000011,3\n");
    ASSERT_TRUE(readCollectorFile(db.data(), file, {}).ok());
    // The trigger aborts any delete from the work table, so the import fails partway. Both the
    // caller's list and the stored row must come out unchanged.
    db.exec("create temp trigger fail_delete before delete on input_pdj_tab begin select raise(abort,'injected'); end");
    QList<DocumentLine> lines;
    EXPECT_FALSE(importCollectorRows(db.data(), lines, ScanMode::AddQuantity, "一号库").ok());
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(db.count("input_pdj_tab"), 1);
}

// Runs for the default work table and for the sale table. 100 unknown codes (1234567890000 to
// 1234567890099, the counter padded to three digits) come ahead of one good row. With a batch of
// 100, the first call refuses exactly those, and the second still reaches the good row while the
// refused rows stay in the table.
TEST_F(CollectorImport, RowsBehindAHundredRefusedRowsAreStillImported)
{
    for (const CollectorTable &table : {CollectorTable{}, saleCollectorTable()}) {
        SCOPED_TRACE(table.name.toStdString());
        QString text;
        for (int i = 0; i < 100; ++i)
            text += QStringLiteral("1234567890%1,1\n").arg(i, 3, 10, QLatin1Char('0')); // unknown bar codes
        text += QStringLiteral("6900000000011,4\n");
        ASSERT_TRUE(readCollectorFile(db.data(), writeFile(db.folder() + "refused.txt", text), {}, table).ok());
        QList<DocumentLine> lines;
        const Result<CollectorImportOutcome> first =
            importCollectorRows(db.data(), lines, ScanMode::AddQuantity, "一号库", 100, table);
        ASSERT_TRUE(first.ok()) << first.error().message.toStdString();
        EXPECT_EQ(first->refused.size(), 100);
        EXPECT_TRUE(lines.isEmpty());
        const Result<CollectorImportOutcome> second =
            importCollectorRows(db.data(), lines, ScanMode::AddQuantity, "一号库", 100, table);
        ASSERT_TRUE(second.ok()) << second.error().message.toStdString();
        EXPECT_EQ(second->imported, QStringList{"6900000000011"});
        ASSERT_EQ(lines.size(), 1);
        EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, 4);
        EXPECT_EQ(db.count(table.name), 100); // the refused rows stay with their note
    }
}

// A row refused for its unknown bar code is offered again by the next batch: once its product exists it is taken
// and leaves the work table, while a row that stays unknown keeps its note.
TEST_F(CollectorImport, ARefusedRowIsTakenByTheNextBatchOnceItsProductExists)
{
    // 6900000000077 has no product at first, so both rows are refused. Once S7 is added with that
    // bar code, the next call takes its quantity 6 under SetQuantity.
    const QString file = writeFile(db.folder() + "later.txt", "6900000000077,6\r\n"
                                                              "1234567890123,5\r\n");
    ASSERT_TRUE(readCollectorFile(db.data(), file, {}).ok());
    QList<DocumentLine> lines;
    const Result<CollectorImportOutcome> first = importCollectorRows(db.data(), lines, ScanMode::SetQuantity, "一号库");
    ASSERT_TRUE(first.ok()) << first.error().message.toStdString();
    EXPECT_EQ(first->refused.size(), 2);
    EXPECT_TRUE(lines.isEmpty());

    addProduct("S7", "茶杯", 3, "个", "个", "1个", "个", 1, "6900000000077");
    const Result<CollectorImportOutcome> second =
        importCollectorRows(db.data(), lines, ScanMode::SetQuantity, "一号库");
    ASSERT_TRUE(second.ok()) << second.error().message.toStdString();
    EXPECT_EQ(second->imported, QStringList{"6900000000077"});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].productCode, "S7");
    EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, 6);
    EXPECT_EQ(db.count("input_pdj_tab"), 1);
    EXPECT_EQ(db.value("select txm from input_pdj_tab").toString(), "1234567890123");
    EXPECT_EQ(db.count("input_pdj_tab", "drsm='没有找到该商品条码,不能导入'"), 1);
}
