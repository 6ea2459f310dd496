/*
 * Checks XlsReader against .xls files that XlsWriter produces and against files built by hand with
 * the BIFF record and compound file helpers. Written sheets must read back with their title row as
 * column names, and formula cells must give the result stored with them. Files that are password
 * protected, not Excel at all, in another BIFF version, missing, or beyond what the underlying
 * library lists must fail to open. Their messages must use the program's own words.
 */
#include "foundation/logic/workbooks/XlsReader.h"
#include "foundation/logic/workbooks/BiffRecords.h"
#include "foundation/logic/workbooks/CompoundFile.h"
#include "foundation/logic/workbooks/XlsWriter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each int is cut to one byte, so token lists can be written as plain numbers and characters.
QByteArray tokens(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

// A formula cell with no format, so the reader should report its result as stored.
QVariant formula(const QByteArray &rgce, const QVariant &result)
{
    return QVariant::fromValue(XlsFormula{rgce, result});
}

} // namespace

TEST(XlsReader, ReadsWrittenSheetsWithTitlesAsColumnNames)
{
    QTemporaryDir dir;
    XlsWriter writer;
    // The first sheet gets a title row, which readTable returns as columns rather than as a data
    // row; the second sheet has neither titles nor rows.
    writer.addSheet(QStringLiteral("客户"), {QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("余额")});
    ASSERT_TRUE(writer.appendRow({QStringLiteral("K01"), QStringLiteral("张三商行"), 12.5}).ok());
    // A null cell and an int: the null must read back invalid, and the int is compared as a double
    // so its stored type does not matter.
    ASSERT_TRUE(writer.appendRow({QStringLiteral("K02"), QVariant(), -3}).ok());
    writer.addSheet(QStringLiteral("空表"));
    const QString file = dir.filePath(QStringLiteral("客户.xls"));
    ASSERT_TRUE(writer.save(file).ok());

    XlsReader reader;
    ASSERT_TRUE(reader.open(file).ok());
    EXPECT_EQ(reader.sheetNames(), (QStringList{QStringLiteral("客户"), QStringLiteral("空表")}));
    Result<XlsTable> table = reader.readTable(0);
    ASSERT_TRUE(table.ok()) << table.error().message.toStdString();
    EXPECT_EQ(table->columns, (QStringList{QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("余额")}));
    ASSERT_EQ(table->rows.size(), 2);
    EXPECT_EQ(table->rows[0], (QVariantList{QStringLiteral("K01"), QStringLiteral("张三商行"), 12.5}));
    EXPECT_EQ(table->rows[1].at(0).toString(), QStringLiteral("K02"));
    EXPECT_FALSE(table->rows[1].at(1).isValid());
    EXPECT_DOUBLE_EQ(table->rows[1].at(2).toDouble(), -3);
    // readRows gives just the rows, so the empty sheet reads as an empty list, and index 2, past
    // the two sheets, fails.
    Result<QList<QVariantList>> empty = reader.readRows(1);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(reader.readRows(2).ok());
}

TEST(XlsReader, FormulaCellsGiveTheirStoredResults)
{
    QTemporaryDir dir;
    XlsWriter writer;
    writer.addSheet(QStringLiteral("Sheet1"), {QStringLiteral("公式"), QStringLiteral("值")});
    const QByteArray onePlusOne = tokens({0x1E, 1, 0, 0x1E, 1, 0, 0x03});
    const QByteArray textAb = tokens({0x17, 2, 0, 'a', 'b'});
    const QByteArray textTotal = tokens({0x17, 2, 1, 0x08, 0x54, 0xA1, 0x8B}); // "合计"
    const QByteArray isTrue = tokens({0x1D, 1});
    const QByteArray divideByZero = tokens({0x1E, 1, 0, 0x1E, 0, 0, 0x06});
    const QByteArray emptyText = tokens({0x17, 0, 0});
    ASSERT_TRUE(writer.appendRow({QStringLiteral("=1+1"), formula(onePlusOne, 2.0)}).ok());
    ASSERT_TRUE(writer.appendRow({QStringLiteral("=\"ab\""), formula(textAb, QStringLiteral("ab"))}).ok());
    ASSERT_TRUE(writer.appendRow({QStringLiteral("=\"合计\""), formula(textTotal, QStringLiteral("合计"))}).ok());
    ASSERT_TRUE(writer.appendRow({QStringLiteral("=TRUE"), formula(isTrue, true)}).ok());
    // The empty stored result for the division by zero must read back as an invalid value.
    ASSERT_TRUE(writer.appendRow({QStringLiteral("=1/0"), formula(divideByZero, QVariant())}).ok());
    ASSERT_TRUE(writer.appendRow({QStringLiteral("=\"\""), formula(emptyText, QString())}).ok());
    writer.addSheet(QStringLiteral("Sheet2"));
    // Sheet2 reuses the one-plus-one tokens with a stored 7.5; reading 7.5 back shows the reader
    // takes the stored result instead of evaluating the tokens.
    ASSERT_TRUE(writer.appendRow({formula(onePlusOne, 7.5)}).ok());
    const QString file = dir.filePath(QStringLiteral("formula.xls"));
    ASSERT_TRUE(writer.save(file).ok());

    XlsReader reader;
    ASSERT_TRUE(reader.open(file).ok());
    Result<XlsTable> table = reader.readTable(0);
    ASSERT_TRUE(table.ok());
    ASSERT_EQ(table->rows.size(), 6);
    EXPECT_DOUBLE_EQ(table->rows[0].at(1).toDouble(), 2.0);
    EXPECT_EQ(table->rows[1].at(1), QVariant(QStringLiteral("ab")));
    EXPECT_EQ(table->rows[2].at(1), QVariant(QStringLiteral("合计")));
    EXPECT_EQ(table->rows[3].at(1), QVariant(true));
    EXPECT_FALSE(table->rows[4].at(1).isValid());
    EXPECT_EQ(table->rows[5].at(1).toString(), QString());
    Result<QList<QVariantList>> second = reader.readRows(1);
    ASSERT_TRUE(second.ok());
    EXPECT_DOUBLE_EQ(second->at(0).at(0).toDouble(), 7.5);
}

TEST(XlsReader, ProtectedAndForeignFilesGiveClearErrors)
{
    QTemporaryDir dir;
    QByteArray globals;
    // A minimal globals substream: BOF, a FILEPASS record marking the workbook as encrypted, then
    // EOF.
    biff::appendRecord(globals, biff::kBof, biff::bofBody(biff::kGlobalsSubstream));
    biff::appendRecord(globals, biff::kFilePass, biff::Body().u16(1).u16(1).u16(1).zeros(48));
    biff::appendRecord(globals, biff::kEof, QByteArray());
    const QString protectedFile = dir.filePath(QStringLiteral("protected.xls"));
    ASSERT_TRUE(compound_file::write(protectedFile, QStringLiteral("Workbook"), globals).ok());

    const QString textFile = dir.filePath(QStringLiteral("text.xls"));
    QFile text(textFile);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Comma-separated text under an .xls name, with no compound file around it.
    text.write("编码,名称\n1,2\n");
    text.close();
    const QString otherDocument = dir.filePath(QStringLiteral("document.xls"));
    // A well-formed compound file whose only stream is not named Workbook.
    ASSERT_TRUE(compound_file::write(otherDocument, QStringLiteral("WordDocument"), QByteArray(100, 'x')).ok());
    const QString biff5 = dir.filePath(QStringLiteral("biff5.xls"));
    QByteArray old;
    // The BOF's version field is not BIFF8's, which the not BIFF8 case expects to be refused.
    biff::appendRecord(old, biff::kBof, biff::Body().u16(0x0500).u16(5).zeros(4).data());
    ASSERT_TRUE(compound_file::write(biff5, QStringLiteral("Workbook"), old).ok());

    // a valid workbook that libfreexl cannot list: a text spanning more than two records
    XlsWriter longText;
    longText.addSheet(QStringLiteral("Sheet1"));
    // 9000 two-byte characters are 18000 bytes of text, more than two BIFF8 records hold, since
    // each record body is at most 8224 bytes.
    ASSERT_TRUE(longText.appendRow({QString(QStringLiteral("长")).repeated(9000)}).ok());
    const QString longTextFile = dir.filePath(QStringLiteral("long.xls"));
    ASSERT_TRUE(longText.save(longTextFile).ok());

    struct Case {
        const char *name;
        QString file;
        QString messageStart;
    };
    const Case cases[] = {
        {"password", protectedFile, QStringLiteral("该Excel文件设有密码保护")},
        {"text file", textFile, QStringLiteral("不是有效的Excel文件")},
        {"other compound document", otherDocument, QStringLiteral("不是有效的Excel文件")},
        {"not BIFF8", biff5, QStringLiteral("不是有效的Excel文件")},
        {"missing", dir.filePath(QStringLiteral("none.xls")), QStringLiteral("文件不存在")},
        {"text too long for libfreexl", longTextFile, QStringLiteral("无法读取该Excel文件的工作表")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh reader per case, so nothing from an earlier open carries over.
        XlsReader reader;
        Result<void> opened = reader.open(c.file);
        ASSERT_FALSE(opened.ok());
        EXPECT_TRUE(opened.error().message.startsWith(c.messageStart)) << opened.error().message.toStdString();
        // what is shown is in our words: no reader's code or stream name, only the file's own path and the kinds of
        // file we name
        QString shown = opened.error().message + opened.error().detail;
        // The path is removed in both separator forms, since the message may show it in native
        // form.
        shown.remove(c.file).remove(QDir::toNativeSeparators(c.file));
        shown.remove(QRegularExpression(QStringLiteral("Excel|\\.xlsx?\\b")));
        // After those removals, any Latin letter left means a library code or stream name reached
        // the message.
        EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
        // A failed open must leave the reader closed.
        EXPECT_FALSE(reader.isOpen());
    }
}
