#include "foundation/logic/workbooks/BiffRecords.h"
#include "foundation/logic/workbooks/CompoundFile.h"
#include "foundation/logic/workbooks/ContainedWorkbook.h"
#include "foundation/logic/workbooks/XlsWriter.h"
#include "foundation/logic/workbooks/XlsxReader.h"
#include "tests/support/XlsxFixture.h"

#include <QFile>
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
    for (int i = 0; i < 800; ++i) {
        const QVariant text =
            i % 2 ? QVariant(QStringLiteral("可口可乐%1号").arg(i)) : QVariant(QStringLiteral("Cola %1").arg(i));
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
    return compound_file::build(QStringLiteral("Workbook"), writer.workbookStream());
}

QByteArray sampleXlsx()
{
    QList<QVariantList> rows{{QStringLiteral("编码"), QStringLiteral("品名"), QStringLiteral("售价")}};
    for (int i = 0; i < 300; ++i)
        rows << QVariantList{QStringLiteral("S%1").arg(i), QStringLiteral("可口可乐%1号").arg(i), i * 1.5};
    return xlsx_fixture::zip(xlsx_fixture::workbookParts({{QStringLiteral("商品"), xlsx_fixture::rowsXml(rows)}}));
}

bool writeBytes(const QString &file, const QByteArray &bytes)
{
    return xlsx_fixture::writeFile(file, bytes);
}

// Sets the reader command for the life of a test.
struct ReaderCommandScope {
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
        EXPECT_EQ(contained->sheets[0].rows[2].at(1), QVariant(QStringLiteral("可口可乐1号")));
    }
    // The reader's own refusals come back as they are.
    const QString text = dir.filePath(QStringLiteral("text.xls"));
    ASSERT_TRUE(writeBytes(text, "编码,名称\n"));
    Result<WorkbookContents> refused = contained_workbook::read(text);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().message.startsWith(QStringLiteral("不是有效的Excel文件")));
}

TEST(ContainedWorkbook, AReaderThatCrashesHangsOrIsMissingEndsInAnErrorOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.xls"));
    ASSERT_TRUE(writeBytes(file, sampleXls()));
    struct Case {
        const char *name;
        contained_workbook::ReaderCommand command;
        QString message;
    };
    const Case cases[] = {
        {"crash",
         {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -SEGV $$"), QStringLiteral("sh")}},
         QStringLiteral("读取Excel文件时出错,文件可能已损坏")},
        {"hang",
         {QStringLiteral("/bin/sh"),
          {QStringLiteral("-c"), QStringLiteral("exec sleep 600"), QStringLiteral("sh")},
          200},
         QStringLiteral("读取Excel文件超时")},
        {"garbage",
         {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo garbage"), QStringLiteral("sh")}},
         QStringLiteral("读取Excel文件失败")},
        {"missing", {dir.filePath(QStringLiteral("no-such-reader")), {}}, QStringLiteral("无法启动Excel读取程序")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReaderCommandScope scope(c.command);
        Result<WorkbookContents> read = contained_workbook::read(file);
        ASSERT_FALSE(read.ok());
        EXPECT_TRUE(read.error().message.startsWith(c.message)) << read.error().message.toStdString();
    }
}

// Damaged copies of valid workbooks (a few random bytes changed, a fixed seed): reading each through the reader
// program ends in rows or an error, never in a crash of the caller; the project's own parsers read every copy
// in this process without crashing.
TEST(ContainedWorkbook, HundredsOfDamagedWorkbooksNeverTakeTheCallerDown)
{
    QTemporaryDir dir;
    std::mt19937 random(20261213);
    int opened = 0, refused = 0, readerEnded = 0;
    const QByteArray xls = sampleXls();
    const QByteArray xlsStream = *compound_file::parse(xls, QStringLiteral("Workbook"));
    for (int i = 0; i < 240; ++i) {
        QByteArray damaged = xls;
        const int changes = 1 + int(random() % 3);
        for (int c = 0; c < changes; ++c) {
            // mostly in the workbook stream, where the records are
            const qsizetype at = random() % 4 ? 512 + qsizetype(random() % quint32(xlsStream.size()))
                                              : qsizetype(random() % quint32(damaged.size()));
            damaged[at] = char(random() & 0xFF);
        }
        Result<QByteArray> stream = compound_file::parse(damaged, QStringLiteral("Workbook"));
        if (stream) {
            (void)xlsFormulaResults(*stream);
            (void)xlsHasLongSharedStrings(*stream);
        }
        const QString file = dir.filePath(QStringLiteral("damaged%1.xls").arg(i));
        ASSERT_TRUE(writeBytes(file, damaged));
        Result<WorkbookContents> read = contained_workbook::read(file);
        ++(read ? opened : refused);
        if (!read && read.error().detail == QStringLiteral("读取程序异常终止")) ++readerEnded;
        QFile::remove(file);
    }
    const QByteArray xlsx = sampleXlsx();
    Result<QHash<QString, QByteArray>> parts = xlsx::readParts(xlsx);
    ASSERT_TRUE(parts.ok());
    for (int i = 0; i < 60; ++i) {
        QByteArray damaged = xlsx;
        damaged[qsizetype(random() % quint32(damaged.size()))] = char(random() & 0xFF);
        const QString file = dir.filePath(QStringLiteral("damaged%1.xlsx").arg(i));
        ASSERT_TRUE(writeBytes(file, damaged));
        Result<WorkbookContents> read = contained_workbook::read(file);
        ++(read ? opened : refused);
        // the XML parts themselves damaged, read in this process
        QHash<QString, QByteArray> damagedParts = *parts;
        for (auto it = damagedParts.begin(); it != damagedParts.end(); ++it)
            if (!it->isEmpty()) (*it)[qsizetype(random() % quint32(it->size()))] = char(random() & 0xFF);
        (void)xlsx::readWorkbook(damagedParts);
    }
    EXPECT_EQ(opened + refused, 300);
    EXPECT_GT(refused, 0);
    // some of these copies crash libfreexl: the reader program ended, the caller did not
    EXPECT_GT(readerEnded, 0);
    RecordProperty("opened", opened);
    RecordProperty("refused", refused);
    RecordProperty("readerEnded", readerEnded);
}

TEST(XlsxReader, DamagedForeignAndProtectedFilesAreRefusedWithTheirReason)
{
    QTemporaryDir dir;
    const QByteArray good = xlsx_fixture::zip(xlsx_fixture::workbookParts({{QStringLiteral("S"), QString()}}));
    const QString truncated = dir.filePath(QStringLiteral("truncated.xlsx"));
    ASSERT_TRUE(writeBytes(truncated, good.left(good.size() / 2)));
    const QString document = dir.filePath(QStringLiteral("document.xlsx"));
    ASSERT_TRUE(writeBytes(document, xlsx_fixture::zip({{QStringLiteral("word/document.xml"), "<w:document/>"}})));
    const QString brokenXml = dir.filePath(QStringLiteral("broken.xlsx"));
    ASSERT_TRUE(
        writeBytes(brokenXml, xlsx_fixture::zip(xlsx_fixture::workbookParts(
                                  {{QStringLiteral("S"), QStringLiteral("<row r=\"1\"><c r=\"A1\"><v>1</c>")}}))));
    const QString badString = dir.filePath(QStringLiteral("string.xlsx"));
    ASSERT_TRUE(writeBytes(
        badString, xlsx_fixture::zip(xlsx_fixture::workbookParts(
                       {{QStringLiteral("S"), QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>")}},
                       {QStringLiteral("only one")}))));
    const QString encrypted = dir.filePath(QStringLiteral("protected.xlsx"));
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
