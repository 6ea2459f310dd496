/*
 * Tests contained_workbook::read, which reads a workbook through a separate reader program,
 * against the in-process readWorkbookFile. It also checks how reader crashes, hangs and damaged
 * files turn into Result errors. Sample .xls bytes come from XlsWriter packed by
 * compound_file::build, and sample .xlsx bytes from the xlsx_fixture helpers. withRecordScrambled
 * damages one record by walking the stream's record headers. ReaderCommandScope swaps the shared
 * reader command for one test and restores the old one on destruction. Errors carry a message, a
 * detail and a logged text, and the tests check that the reader's own output appears in logged and
 * not in detail.
 */
#include "foundation/logic/workbooks/BiffRecords.h"
#include "foundation/logic/workbooks/CompoundFile.h"
#include "foundation/logic/workbooks/ContainedWorkbook.h"
#include "foundation/logic/workbooks/XlsWriter.h"
#include "foundation/logic/workbooks/XlsxReader.h"
#include "tests/support/XlsxFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// A workbook with what damage most often hits: shared strings over CONTINUE records, Chinese and Latin text,
// numbers and formulas with text results.
QByteArray sampleXls()
{
    XlsWriter writer;
    writer.addSheet(QStringLiteral("商品"),
                    {QStringLiteral("编码"), QStringLiteral("品名"), QStringLiteral("售价"), QStringLiteral("公式")});
    // 800 rows alternate Latin text on even rows and Chinese text on odd ones, giving many
    // distinct shared strings. The formula results cycle through seven texts.
    for (int i = 0; i < 800; ++i) {
        const QVariant text =
            i % 2 ? QVariant(QStringLiteral("可口可乐%1号").arg(i)) : QVariant(QStringLiteral("Cola %1").arg(i));
        // Each formula carries a five-byte token string. The literal is split so "ab" is not read
        // as part of the \x00 escape, and the explicit length keeps the embedded zero byte.
        EXPECT_TRUE(writer
                        .appendRow({QStringLiteral("S%1").arg(i), text, i * 1.5,
                                    QVariant::fromValue(XlsFormula{QByteArray("\x17\x02\x00"
                                                                              "ab",
                                                                              5),
                                                                   QStringLiteral("结果%1").arg(i % 7),
                                                                   {}})})
                        .ok());
    }
    writer.addSheet(QStringLiteral("第二页"), {QStringLiteral("名称")});
    EXPECT_TRUE(writer.appendRow({QStringLiteral("只有一行")}).ok());
    // The workbook stream is stored as the stream named Workbook inside a compound file.
    return compound_file::build(QStringLiteral("Workbook"), writer.workbookStream());
}

QByteArray sampleXlsx()
{
    // A header row and 300 data rows in one sheet named 商品, with Chinese names in every row.
    QList<QVariantList> rows{{QStringLiteral("编码"), QStringLiteral("品名"), QStringLiteral("售价")}};
    for (int i = 0; i < 300; ++i)
        rows << QVariantList{QStringLiteral("S%1").arg(i), QStringLiteral("可口可乐%1号").arg(i), i * 1.5};
    return xlsx_fixture::zip(xlsx_fixture::workbookParts({{QStringLiteral("商品"), xlsx_fixture::rowsXml(rows)}}));
}

bool writeBytes(const QString &file, const QByteArray &bytes)
{
    return xlsx_fixture::writeFile(file, bytes);
}

// The workbook stream `stream` with the byte `at` of its first record of `type` (0 and 1: the record's length) set
// to 0xFF.
QByteArray withRecordScrambled(QByteArray stream, quint16 type, int at)
{
    // Each record is a two-byte type and a two-byte length, both little-endian, followed by its
    // body. The loop hops from header to header by 4 plus the length.
    for (qsizetype record = 0; record + 4 <= stream.size();) {
        const quint16 found = quint8(stream[record]) | quint8(stream[record + 1]) << 8;
        if (found == type) {
            // at counts from the length field: 0 and 1 hit the length, 2 the first body byte, and
            // 3 the second.
            stream[record + 2 + at] = char(0xFF);
            return stream;
        }
        record += 4 + (quint8(stream[record + 2]) | quint8(stream[record + 3]) << 8);
    }
    // A stream without the record fails the test but is still returned unchanged.
    ADD_FAILURE() << "no record " << type;
    return stream;
}

// Sets the reader command for the life of a test.
struct ReaderCommandScope {
    // saved is taken from the current command before the new one is set, so the destructor
    // restores whatever was there before this scope.
    explicit ReaderCommandScope(const contained_workbook::ReaderCommand &c) : saved(contained_workbook::readerCommand())
    {
        contained_workbook::setReaderCommand(c);
    }
    ~ReaderCommandScope() { contained_workbook::setReaderCommand(saved); }
    contained_workbook::ReaderCommand saved;
};

} // namespace

TEST(ContainedWorkbook, TheReaderProgramGivesWhatTheFileHolds)
{
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("商品.xls")), xlsx = dir.filePath(QStringLiteral("商品.xlsx"));
    ASSERT_TRUE(writeBytes(xls, sampleXls()));
    ASSERT_TRUE(writeBytes(xlsx, sampleXlsx()));
    // Both formats go through the reader program and through the in-process reader, and sheet
    // names and rows must match one for one.
    for (const QString &file : {xls, xlsx}) {
        SCOPED_TRACE(file.toStdString());
        Result<WorkbookContents> contained = contained_workbook::read(file);
        Result<WorkbookContents> direct = readWorkbookFile(file);
        ASSERT_TRUE(contained.ok()) << contained.error().message.toStdString()
                                    << contained.error().detail.toStdString();
        ASSERT_TRUE(direct.ok());
        ASSERT_EQ(contained->sheets.size(), direct->sheets.size());
        for (int i = 0; i < contained->sheets.size(); ++i) {
            EXPECT_EQ(contained->sheets[i].name, direct->sheets[i].name);
            EXPECT_EQ(contained->sheets[i].rows, direct->sheets[i].rows);
        }
        // Row 0 is the header, so row 2 holds i = 1. That row has Chinese text in both samples.
        EXPECT_EQ(contained->sheets[0].rows[2].at(1), QVariant(QStringLiteral("可口可乐1号")));
    }
    // The reader's own refusals come back as they are.
    const QString text = dir.filePath(QStringLiteral("text.xls"));
    // A text file with an .xls name is refused by the reader itself, and its message passes
    // through unchanged.
    ASSERT_TRUE(writeBytes(text, "编码,名称\n"));
    Result<WorkbookContents> refused = contained_workbook::read(text);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().message.startsWith(QStringLiteral("不是有效的Excel文件")));
}

// What the reader said of its end (on its standard error) goes with the error to the log, never before a person.
TEST(ContainedWorkbook, AReaderThatCrashesHangsOrIsMissingEndsInAnErrorOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.xls"));
    ASSERT_TRUE(writeBytes(file, sampleXls()));
    struct Case {
        const char *name;
        contained_workbook::ReaderCommand command;
        QString message;
        QString logged;
    };
    // Each case runs a shell script as the reader, with the trailing sh becoming $0. The time
    // limit defaults to a minute, so only the hang case reaches it.
    const auto shell = [](const char *script, int timeLimitMs = 60000) {
        return contained_workbook::ReaderCommand{
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QString::fromUtf8(script), QStringLiteral("sh")},
            timeLimitMs};
    };
    // crash writes to stderr and then kills itself with SIGSEGV; hang writes and then sleeps far
    // past its 200 ms limit; garbage prints a non-result on stdout; gives up exits with code 3;
    // missing names a program that does not exist.
    const Case cases[] = {
        {"crash", shell("echo 'record 0x00FD out of range' >&2; kill -SEGV $$"),
         QStringLiteral("读取Excel文件时出错,文件可能已损坏"), QStringLiteral("record 0x00FD out of range")},
        {"hang", shell("echo 'still in sheet 1' >&2; exec sleep 600", 200), QStringLiteral("读取Excel文件超时"),
         QStringLiteral("still in sheet 1")},
        {"garbage", shell("echo garbage; echo 'cannot write the result' >&2"), QStringLiteral("读取Excel文件失败"),
         QStringLiteral("cannot write the result")},
        {"gives up", shell("echo 'out of memory' >&2; exit 3"), QStringLiteral("读取Excel文件时出错,文件可能已损坏"),
         QStringLiteral("out of memory")},
        {"missing",
         {dir.filePath(QStringLiteral("no-such-reader")), {}},
         QStringLiteral("无法启动Excel读取程序"),
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReaderCommandScope scope(c.command);
        Result<WorkbookContents> read = contained_workbook::read(file);
        ASSERT_FALSE(read.ok());
        // The message must start with the case's words, and more text may follow.
        EXPECT_TRUE(read.error().message.startsWith(c.message)) << read.error().message.toStdString();
        EXPECT_FALSE(read.error().logged.isEmpty());
        // An empty expected text makes contains true, so the missing case only needs logged to be
        // non-empty.
        EXPECT_TRUE(read.error().logged.contains(c.logged)) << read.error().logged.toStdString();
        // beneath the words, the file at most: no code or text of the reader
        EXPECT_FALSE(
            QString(read.error().detail).remove(file).contains(QRegularExpression(QStringLiteral("[A-Za-z0-9]"))))
            << read.error().detail.toStdString();
    }
}

// A damaged workbook that the reader program's parser refuses is said in words that name neither the parser nor its
// code; the parser's own code goes with the error to the program's log.
TEST(ContainedWorkbook, ADamagedWorkbookIsSaidInWordsAndTheParsersCodeIsLogged)
{
    QTemporaryDir dir;
    const QByteArray xls = sampleXls();
    // The workbook stream is pulled out so single records can be damaged and then packed back into
    // a valid compound file.
    const QByteArray stream = *compound_file::parse(xls, QStringLiteral("Workbook"));
    const QString damaged = QStringLiteral("文件已损坏或不是有效的Excel文件");
    struct Case {
        const char *name;
        QByteArray bytes;
        QString message, detail;
    };
    // Cutting the last byte breaks the container itself. Scrambling the length of one record or a
    // body byte of another, as the case names describe, damages the stream while the container
    // stays valid.
    const Case cases[] = {
        {"cut short by a byte", xls.chopped(1), QStringLiteral("读取Excel文件失败"), damaged},
        {"the sheet list's length scrambled",
         compound_file::build(QStringLiteral("Workbook"), withRecordScrambled(stream, 0x0085, 0)),
         QStringLiteral("读取Excel文件失败"), damaged},
        {"the code page scrambled",
         compound_file::build(QStringLiteral("Workbook"), withRecordScrambled(stream, 0x0042, 3)),
         QStringLiteral("无法读取该Excel文件的工作表"), QStringLiteral("本程序读不出其中的工作表")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("损坏.xls"));
        ASSERT_TRUE(writeBytes(file, c.bytes));
        Result<WorkbookContents> read = contained_workbook::read(file);
        ASSERT_FALSE(read.ok());
        EXPECT_TRUE(read.error().message.startsWith(c.message)) << read.error().message.toStdString();
        EXPECT_EQ(read.error().detail, c.detail);
        // In every case the logged text starts with libfreexl, while detail holds only the fixed
        // words.
        EXPECT_TRUE(read.error().logged.startsWith(QStringLiteral("libfreexl"))) << read.error().logged.toStdString();
    }
}

// Damaged copies of valid workbooks (a few random bytes changed, a fixed seed): reading each through the reader
// program ends in rows or an error, never in a crash of the caller; the project's own parsers read every copy
// in this process without crashing.
TEST(ContainedWorkbook, HundredsOfDamagedWorkbooksNeverTakeTheCallerDown)
{
    QTemporaryDir dir;
    // A fixed seed makes the same damaged copies on every run.
    std::mt19937 random(20261213);
    int opened = 0, refused = 0, readerEnded = 0;
    const QByteArray xls = sampleXls();
    const QByteArray xlsStream = *compound_file::parse(xls, QStringLiteral("Workbook"));
    for (int i = 0; i < 240; ++i) {
        QByteArray damaged = xls;
        // One to three bytes change per copy.
        const int changes = 1 + int(random() % 3);
        for (int c = 0; c < changes; ++c) {
            // mostly in the workbook stream, where the records are
            const qsizetype at = random() % 4 ? 512 + qsizetype(random() % quint32(xlsStream.size()))
                                              : qsizetype(random() % quint32(damaged.size()));
            // Three times in four the offset is 512 plus a point within the stream's length, past
            // the compound file header; otherwise it is anywhere in the file.
            damaged[at] = char(random() & 0xFF);
        }
        // The in-process parsers run on every copy whose container still parses. Their results are
        // thrown away; only not crashing counts.
        Result<QByteArray> stream = compound_file::parse(damaged, QStringLiteral("Workbook"));
        if (stream) {
            (void)xlsFormulaResults(*stream);
            (void)xlsHasLongSharedStrings(*stream);
        }
        const QString file = dir.filePath(QStringLiteral("damaged%1.xls").arg(i));
        ASSERT_TRUE(writeBytes(file, damaged));
        Result<WorkbookContents> read = contained_workbook::read(file);
        // Each read counts as either opened or refused.
        ++(read ? opened : refused);
        // A detail of 读取程序异常终止 marks a copy that ended the reader program abnormally.
        if (!read && read.error().detail == QStringLiteral("读取程序异常终止")) ++readerEnded;
        QFile::remove(file);
    }
    const QByteArray xlsx = sampleXlsx();
    Result<QHash<QString, QByteArray>> parts = xlsx::readParts(xlsx);
    ASSERT_TRUE(parts.ok());
    // 60 xlsx copies with one changed byte each bring the total to 300.
    for (int i = 0; i < 60; ++i) {
        QByteArray damaged = xlsx;
        damaged[qsizetype(random() % quint32(damaged.size()))] = char(random() & 0xFF);
        const QString file = dir.filePath(QStringLiteral("damaged%1.xlsx").arg(i));
        ASSERT_TRUE(writeBytes(file, damaged));
        Result<WorkbookContents> read = contained_workbook::read(file);
        ++(read ? opened : refused);
        // the XML parts themselves damaged, read in this process
        QHash<QString, QByteArray> damagedParts = *parts;
        // Each non-empty part gets one random byte changed before readWorkbook parses the set in
        // this process.
        for (auto it = damagedParts.begin(); it != damagedParts.end(); ++it)
            if (!it->isEmpty()) (*it)[qsizetype(random() % quint32(it->size()))] = char(random() & 0xFF);
        (void)xlsx::readWorkbook(damagedParts);
    }
    EXPECT_EQ(opened + refused, 300);
    EXPECT_GT(refused, 0);
    // some of these copies crash libfreexl: the reader program ended, the caller did not
    EXPECT_GT(readerEnded, 0);
    // The three counts go into the test report as properties.
    RecordProperty("opened", opened);
    RecordProperty("refused", refused);
    RecordProperty("readerEnded", readerEnded);
}

TEST(XlsxReader, DamagedForeignAndProtectedFilesAreRefusedWithTheirReason)
{
    QTemporaryDir dir;
    // good is a one-sheet xlsx, and its first half becomes the truncated file.
    const QByteArray good = xlsx_fixture::zip(xlsx_fixture::workbookParts({{QStringLiteral("S"), QString()}}));
    const QString truncated = dir.filePath(QStringLiteral("truncated.xlsx"));
    ASSERT_TRUE(writeBytes(truncated, good.left(good.size() / 2)));
    const QString document = dir.filePath(QStringLiteral("document.xlsx"));
    // A zip that holds only a word-processing document part.
    ASSERT_TRUE(writeBytes(document, xlsx_fixture::zip({{QStringLiteral("word/document.xml"), "<w:document/>"}})));
    const QString brokenXml = dir.filePath(QStringLiteral("broken.xlsx"));
    // The sheet XML closes <c> before <v>, so it is not well formed.
    ASSERT_TRUE(
        writeBytes(brokenXml, xlsx_fixture::zip(xlsx_fixture::workbookParts(
                                  {{QStringLiteral("S"), QStringLiteral("<row r=\"1\"><c r=\"A1\"><v>1</c>")}}))));
    const QString badString = dir.filePath(QStringLiteral("string.xlsx"));
    // A string cell points at shared string 7 while the table has a single entry.
    ASSERT_TRUE(writeBytes(
        badString, xlsx_fixture::zip(xlsx_fixture::workbookParts(
                       {{QStringLiteral("S"), QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>")}},
                       {QStringLiteral("only one")}))));
    const QString encrypted = dir.filePath(QStringLiteral("protected.xlsx"));
    // A compound file whose only stream is EncryptedPackage, filled with 5000 bytes of filler.
    ASSERT_TRUE(compound_file::write(encrypted, QStringLiteral("EncryptedPackage"), QByteArray(5000, 'x')).ok());

    struct Case {
        const char *name;
        QString file;
        QString message;
    };
    const Case cases[] = {
        {"truncated zip", truncated, QStringLiteral("文件已损坏或不是有效的Excel文件")},
        {"another document", document, QStringLiteral("不是有效的Excel文件")},
        {"broken sheet XML", brokenXml, QString()},
        {"shared string out of range", badString, QString()},
        {"password", encrypted, QStringLiteral("该Excel文件设有密码保护")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Result<WorkbookContents> read = readWorkbookFile(c.file);
        // An empty expected message marks the cases where the workbook itself opens and the first
        // sheet's error carries the reason.
        if (c.message.isEmpty()) {
            // the workbook opens; the damaged sheet says why it cannot be read
            ASSERT_TRUE(read.ok());
            EXPECT_TRUE(read->sheets[0].error.startsWith(QStringLiteral("文件已损坏或不是有效的Excel文件")))
                << read->sheets[0].error.toStdString();
            continue;
        }
        ASSERT_FALSE(read.ok());
        EXPECT_TRUE(read.error().message.startsWith(c.message)) << read.error().message.toStdString();
    }
}
