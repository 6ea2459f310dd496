/*
 * Checks how number format codes and built-in format ids are sorted into date, time, date-time or
 * plain number, and how a serial number becomes the text shown for a cell. It then checks that the
 * .xls and .xlsx readers apply these rules to plain and formula cells alike. The .xls case writes
 * a workbook with XlsWriter and reads it back with XlsReader. The .xlsx case builds the package
 * parts from literal sheet XML with the fixture helpers and reads them with readWorkbookFile, once
 * under the 1900 date system and once under 1904.
 */
#include "foundation/logic/workbooks/NumberFormats.h"
#include "foundation/logic/workbooks/WorkbookContents.h"
#include "foundation/logic/workbooks/XlsReader.h"
#include "foundation/logic/workbooks/XlsWriter.h"
#include "tests/support/XlsxFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using number_formats::DateKind;

namespace {

// Wraps a number and its format code as the value XlsWriter stores as a plain cell shown through
// that format.
QVariant formatted(double value, const char *format)
{
    return QVariant::fromValue(XlsFormattedNumber{value, QString::fromUtf8(format)});
}

// A formula cell (1+1) whose stored result is `result`, shown through `format`.
QVariant formulaWithFormat(double result, const char *format)
{
    // The seven token bytes stay fixed in every case, so the reader can only show the right value
    // by reporting the stored result rather than evaluating the tokens.
    return QVariant::fromValue(
        XlsFormula{QByteArray("\x1E\x01\x00\x1E\x01\x00\x03", 7), result, QString::fromUtf8(format)});
}

} // namespace

TEST(NumberFormats, DatesAndTimesAreToldFromNumbers)
{
    struct Case {
        const char *code;
        DateKind kind;
    };
    // The expected kinds show that quoted literal text, locale prefixes and elapsed-time brackets
    // do not change the kind. Letters inside quotes or after a backslash, such as the d in \d0,
    // are not read as date parts. Mm next to h or ss counts as minutes, while mmm alone is a date.
    const Case cases[] = {
        {"yyyy-mm-dd", DateKind::Date},
        {"yyyy\"年\"m\"月\"d\"日\"", DateKind::Date},
        {"[$-804]yyyy/m/d;@", DateKind::Date},
        {"mmm", DateKind::Date},
        {"h:mm", DateKind::Time},
        {"[h]:mm:ss", DateKind::Time},
        {"mm:ss", DateKind::Time},
        {"h:mm AM/PM", DateKind::Time},
        {"上午/下午h\"时\"mm\"分\"", DateKind::Time},
        {"yyyy-mm-dd hh:mm:ss", DateKind::DateTime},
        {"General", DateKind::None},
        {"0.00", DateKind::None},
        {"0.00E+00", DateKind::None},
        {"#,##0.00\"元\";[Red]-#,##0.00\"元\"", DateKind::None},
        {"\"day\" 0", DateKind::None},
        {"\\d0", DateKind::None},
        {"@", DateKind::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(number_formats::codeKind(QString::fromUtf8(c.code)), c.kind);
    }
    // Built-in ids carry no code text, so their kind comes from builtinKind: the expectations here
    // are 14 and 31 as dates, 20 as a time, 22 as a date-time and 2 as a plain number.
    EXPECT_EQ(number_formats::builtinKind(14), DateKind::Date);
    EXPECT_EQ(number_formats::builtinKind(31), DateKind::Date);
    EXPECT_EQ(number_formats::builtinKind(20), DateKind::Time);
    EXPECT_EQ(number_formats::builtinKind(22), DateKind::DateTime);
    EXPECT_EQ(number_formats::builtinKind(2), DateKind::None);

    EXPECT_EQ(number_formats::cellValue(45293, DateKind::Date, false), QVariant(QStringLiteral("2024-01-02")));
    // The third argument picks the 1904 date system: 43831 there gives the same day as 45293 in
    // the 1900 system, the 1462-day gap between the two systems.
    EXPECT_EQ(number_formats::cellValue(43831, DateKind::Date, true), QVariant(QStringLiteral("2024-01-02")));
    // The fraction .75 of a day is 18 hours, so the date-time text ends in 18:00:00.
    EXPECT_EQ(number_formats::cellValue(45293.75, DateKind::DateTime, false),
              QVariant(QStringLiteral("2024-01-02 18:00:00")));
    // 0.99999999 of a day is 86399.999136 seconds; the expected text shows it rounds to a whole
    // day, and a time keeps only the part within the day, which is zero.
    EXPECT_EQ(number_formats::cellValue(0.99999999, DateKind::Time, false), QVariant(QStringLiteral("00:00:00")));
    // A negative serial under a date kind is not turned into text and comes back as the number, as
    // any serial under DateKind::None does.
    EXPECT_EQ(number_formats::cellValue(-1, DateKind::Date, false), QVariant(-1.0));
    EXPECT_EQ(number_formats::cellValue(45293, DateKind::None, false), QVariant(45293.0));
}

TEST(XlsReader, FormulaResultsUnderADateFormatAreDatesAsPlainCellsAre)
{
    QTemporaryDir dir;
    XlsWriter writer;
    // The list given to addSheet becomes the title row, which readTable takes as column names, so
    // the rows read match the cases one for one.
    writer.addSheet(QStringLiteral("Sheet1"), {QStringLiteral("单元格"), QStringLiteral("公式")});
    struct Case {
        double value;
        const char *format;
        QVariant shown;
    };
    const Case cases[] = {
        {45293, "yyyy-mm-dd", QStringLiteral("2024-01-02")},
        {45293, "yyyy\"年\"m\"月\"d\"日\"", QStringLiteral("2024-01-02")},
        {45293.5, "yyyy/m/d h:mm", QStringLiteral("2024-01-02 12:00:00")},
        {0.25, "h:mm:ss", QStringLiteral("06:00:00")},
        {45293, "0.00", 45293.0},
    };
    for (const Case &c : cases)
        ASSERT_TRUE(writer.appendRow({formatted(c.value, c.format), formulaWithFormat(c.value, c.format)}).ok());
    const QString file = dir.filePath(QStringLiteral("dates.xls"));
    ASSERT_TRUE(writer.save(file).ok());

    XlsReader reader;
    ASSERT_TRUE(reader.open(file).ok());
    Result<XlsTable> table = reader.readTable(0);
    ASSERT_TRUE(table.ok());
    ASSERT_EQ(table->rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].format);
        // The plain cell is compared as text so its variant type does not matter; the formula cell
        // must match in type too, a double for the 0.00 case and a string for the others.
        EXPECT_EQ(table->rows[i].at(0).toString(), cases[i].shown.toString()); // the plain cell
        EXPECT_EQ(table->rows[i].at(1), cases[i].shown);                       // the formula cell alike
    }
}

TEST(XlsxReader, ReadsStringsNumbersDatesBooleansAndStoredFormulaResults)
{
    QTemporaryDir dir;
    // Row 3 is left out, and the last row and its cells carry no r attribute, so the reader must
    // place them by order: the last row becomes row 5 with its cells in A and B. Row 2 has no D
    // cell, and E4 has a style but no value.
    const QString sheet1 = QStringLiteral(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>内联</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>13800138000</v></c><c r=\"B2\" s=\"1\"><v>45293</v></c>"
        "<c r=\"C2\" s=\"2\"><f>TODAY()</f><v>45293.5</v></c><c r=\"E2\" t=\"b\"><v>1</v></c></row>"
        "<row r=\"4\"><c r=\"A4\" t=\"str\"><f>A1&amp;\"x\"</f><v>合计x</v></c>"
        "<c r=\"B4\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c><c r=\"C4\" s=\"3\"><v>0.5</v></c>"
        "<c r=\"D4\" t=\"s\"><v>2</v></c><c r=\"E4\" s=\"1\"/></row>"
        "<row><c t=\"inlineStr\"><is><r><t>富</t></r><r><t>文本</t></r></is></c><c><v>2.5</v></c></row>");
    // Shared string 1 keeps its outer spaces. String 2 is rich text whose _x000D_ escape must come
    // back as a carriage return.
    const QStringList strings{QStringLiteral("合计"), QStringLiteral(" 前后空格 "),
                              QStringLiteral("<r><t>注</t></r><rPh><t>zhu</t></rPh><r><t>音_x000D_</t></r>")};
    const QString file = dir.filePath(QStringLiteral("book.xlsx"));
    // The list {0, 14, 164, 165} gives each cell style's number format id. So s=1 is built-in date
    // 14, s=2 is the custom date-time 164 and s=3 is the custom time 165.
    ASSERT_TRUE(xlsx_fixture::writeFile(
        file, xlsx_fixture::zip(xlsx_fixture::workbookParts(
                  {{QStringLiteral("第一页"), sheet1}, {QStringLiteral("空"), QString()}}, strings, {0, 14, 164, 165},
                  {{164, QStringLiteral("yyyy-mm-dd hh:mm")}, {165, QStringLiteral("h:mm")}}))));

    Result<WorkbookContents> read = readWorkbookFile(file);
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString() << read.error().detail.toStdString();
    ASSERT_EQ(read->sheets.size(), 2);
    EXPECT_EQ(read->sheets[0].name, QStringLiteral("第一页"));
    EXPECT_EQ(read->sheets[1].name, QStringLiteral("空"));
    EXPECT_TRUE(read->sheets[1].rows.isEmpty());
    const QList<QVariantList> &rows = read->sheets[0].rows;
    // All five rows are present even though row 3 has no cells, and each row is as wide as the
    // widest one, which reaches column E.
    ASSERT_EQ(rows.size(), 5);
    for (const QVariantList &row : rows)
        EXPECT_EQ(row.size(), 5);
    EXPECT_EQ(rows[0].mid(0, 3),
              (QVariantList{QStringLiteral("合计"), QStringLiteral(" 前后空格 "), QStringLiteral("内联")}));
    // 13800138000 is past the 32-bit integer range and still comes back as an exact double.
    EXPECT_EQ(rows[1].at(0), QVariant(13800138000.0));
    EXPECT_EQ(rows[1].at(1), QVariant(QStringLiteral("2024-01-02")));          // built-in date format 14
    EXPECT_EQ(rows[1].at(2), QVariant(QStringLiteral("2024-01-02 12:00:00"))); // a formula's date result
    EXPECT_FALSE(rows[1].at(3).isValid());
    EXPECT_EQ(rows[1].at(4), QVariant(true));
    EXPECT_TRUE(std::all_of(rows[2].begin(), rows[2].end(), [](const QVariant &v) { return !v.isValid(); }));
    EXPECT_EQ(rows[3].at(0), QVariant(QStringLiteral("合计x")));
    EXPECT_FALSE(rows[3].at(1).isValid()); // an error result
    // 0.5 of a day under the custom h:mm format shows as a time of 12 hours.
    EXPECT_EQ(rows[3].at(2), QVariant(QStringLiteral("12:00:00")));
    EXPECT_EQ(rows[3].at(3), QVariant(QStringLiteral("注音\r"))); // phonetic runs left out
    EXPECT_FALSE(rows[3].at(4).isValid());
    EXPECT_EQ(rows[4].at(0), QVariant(QStringLiteral("富文本")));
    EXPECT_EQ(rows[4].at(1), QVariant(2.5));

    // the 1904 date system
    const QString file1904 = dir.filePath(QStringLiteral("1904.xlsx"));
    // The trailing true marks this workbook as using the 1904 date system, so 43831 under built-in
    // date 14 must read as the same day as 45293 does in the first workbook.
    ASSERT_TRUE(xlsx_fixture::writeFile(
        file1904,
        xlsx_fixture::zip(xlsx_fixture::workbookParts(
            {{QStringLiteral("S"), QStringLiteral("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>43831</v></c></row>")}}, {},
            {0, 14}, {}, true))));
    Result<WorkbookContents> old = readWorkbookFile(file1904);
    ASSERT_TRUE(old.ok());
    EXPECT_EQ(old->sheets[0].rows[0].at(0), QVariant(QStringLiteral("2024-01-02")));
}
