/*
 * Checks XlsWriter's output through libfreexl, a reader independent of XlsReader, and checks the
 * compound file layer on its own. FreexlBook wraps the library's handle and turns each cell into
 * comparable text, and expectedCell builds the same text from the value that was written.
 * sharedStringsOf decodes the SST of the writer's raw workbook stream, so long text can be checked
 * across CONTINUE records. Further tests cover splitting past the sheet row limit, sheet name
 * clean-up, and compound file round trips, including a looping sector list.
 */
#include "foundation/logic/workbooks/XlsWriter.h"
#include "foundation/logic/workbooks/CompoundFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <freexl.h>
#include <gtest/gtest.h>

namespace {

// Opens a workbook with libfreexl alone, so the writer is checked by a reader that is not ours.
class FreexlBook {
  public:
    // opened keeps libfreexl's return code; handle stays null when opening fails, and the
    // destructor closes only a handle it got.
    explicit FreexlBook(const QString &file) { opened = freexl_open(QFile::encodeName(file).constData(), &handle); }
    ~FreexlBook()
    {
        if (handle) freexl_close(handle);
    }
    // value starts at 0 and is returned as is if the library does not set it.
    unsigned int info(unsigned short what) const
    {
        unsigned int value = 0;
        freexl_get_info(handle, what, &value);
        return value;
    }
    QString sheetName(int index) const
    {
        const char *name = nullptr;
        freexl_get_worksheet_name(handle, quint16(index), &name);
        return QString::fromUtf8(name ? name : "");
    }
    // Selects the sheet, then reads its size; the row count includes the title row.
    QPair<unsigned, unsigned> select(int sheet) const
    {
        freexl_select_active_worksheet(handle, quint16(sheet));
        unsigned int rows = 0;
        unsigned short columns = 0;
        freexl_worksheet_dimensions(handle, &rows, &columns);
        return {rows, columns};
    }
    // "" for an empty cell, the number as %g text, or the text.
    QString cell(unsigned row, unsigned short column) const
    {
        FreeXL_CellValue v;
        // A failed read becomes a marker text, so the comparison with the expected cell fails.
        if (freexl_get_cell_value(handle, row, column, &v) != FREEXL_OK) return QStringLiteral("<error>");
        switch (v.type) {
        case FREEXL_CELL_NULL:
            return {};
        case FREEXL_CELL_INT:
            // Ints and doubles both get the n: prefix and 15 significant digits, so 3 read as an
            // int and 3.0 read as a double give the same text, and a number never matches a text
            // cell.
            return QStringLiteral("n:%1").arg(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return QStringLiteral("n:%1").arg(v.value.double_value, 0, 'g', 15);
        default:
            return QString::fromUtf8(v.value.text_value);
        }
    }
    const void *handle = nullptr;
    int opened = -1;
};

// Mirrors FreexlBook::cell: null gives empty text, Int or Double gives the n: text and anything
// else gives its string, so an empty QString also matches an empty cell.
QString expectedCell(const QVariant &v)
{
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Int)
        return QStringLiteral("n:%1").arg(v.toDouble(), 0, 'g', 15);
    return v.toString();
}

} // namespace

TEST(XlsWriter, ChineseTextNumbersAndEmptyCellsReadBackCellForCell)
{
    QTemporaryDir dir;
    const QStringList titles{QStringLiteral("编码"), QStringLiteral("品名"), QStringLiteral("数量"),
                             QStringLiteral("金额"), QStringLiteral("备注")};
    QList<QVariantList> rows;
    for (int i = 0; i < 3000; ++i) {
        // Codes are zero-padded to five digits and stay text. Every third name is Chinese: i=3
        // gives 可口可乐3号 and i=4 gives Cola 4. Every fifth quantity is empty, amount i=2 is 2.5 -
        // 100.5 = -98, and every fourth remark is an empty string.
        rows << QVariantList{QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                             i % 3 == 0 ? QVariant(QStringLiteral("可口可乐%1号").arg(i % 50))
                                        : QVariant(QStringLiteral("Cola %1").arg(i % 7)),
                             i % 5 == 0 ? QVariant() : QVariant(i * 3), QVariant(i * 1.25 - 100.5),
                             i % 4 == 0 ? QVariant(QString()) : QVariant(QStringLiteral("备注 ä %1").arg(i))};
    }
    // A last row with 4000 characters of text, a small negative amount and 1e15.
    rows << QVariantList{QString(QStringLiteral("长")).repeated(4000), QVariant(), QVariant(-0.01), 1e15, QVariant()};

    XlsWriter writer;
    QVariantList header;
    for (const QString &t : titles)
        header << t;
    writer.addSheet(QStringLiteral("商品资料"), header);
    for (const QVariantList &row : rows)
        ASSERT_TRUE(writer.appendRow(row).ok());
    const QString file = dir.filePath(QStringLiteral("导出.xls"));
    ASSERT_TRUE(writer.save(file).ok());

    FreexlBook book(file);
    ASSERT_EQ(book.opened, FREEXL_OK);
    EXPECT_EQ(book.info(FREEXL_BIFF_VERSION), unsigned(FREEXL_BIFF_VER_8));
    EXPECT_EQ(book.info(FREEXL_BIFF_SHEET_COUNT), 1u);
    EXPECT_EQ(book.sheetName(0), QStringLiteral("商品资料"));
    const auto [rowCount, columnCount] = book.select(0);
    // One more row than was written: the title row.
    EXPECT_EQ(rowCount, unsigned(rows.size() + 1));
    EXPECT_EQ(columnCount, 5u);
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(book.cell(0, quint16(c)), titles.at(c));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 5; ++c) {
            const QString want = expectedCell(rows.at(r).at(c));
            const QString got = book.cell(unsigned(r + 1), quint16(c));
            // Stops at the first mismatch and cuts both texts to 40 characters, so a shifted
            // column does not flood the output.
            if (got != want) {
                ADD_FAILURE() << "row " << r << " column " << c << ": " << got.left(40).toStdString()
                              << " != " << want.left(40).toStdString();
                return;
            }
        }
    }
}

TEST(XlsWriter, LongListsGoOnInFurtherSheetsWithTheTitlesAndNeedDifatSectors)
{
    QTemporaryDir dir;
    XlsWriter writer;
    writer.addSheet(QStringLiteral("明细"), {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("值")});
    // A BIFF8 sheet holds at most 65536 rows; with the title on each sheet, 65535 data rows fit
    // per sheet, so 150000 rows fill two sheets and leave 18930 for a third.
    const int total = 150000;
    for (int i = 0; i < total; ++i)
        ASSERT_TRUE(writer.appendRow({i, QStringLiteral("名称%1").arg(i % 1000), i * 0.5, i, i}).ok());
    EXPECT_EQ(writer.sheetNames(),
              (QStringList{QStringLiteral("明细"), QStringLiteral("明细 (2)"), QStringLiteral("明细 (3)")}));
    const QString file = dir.filePath(QStringLiteral("big.xls"));
    ASSERT_TRUE(writer.save(file).ok());
    // 109 FAT sectors of 128 entries each map 109 × 128 × 512 = 7143424 bytes, below 7 × 1024 ×
    // 1024 = 7340032, so a file this size needs DIFAT sectors.
    ASSERT_GT(QFile(file).size(), 7 * 1024 * 1024); // past what the header's 109 FAT sectors can map

    FreexlBook book(file);
    ASSERT_EQ(book.opened, FREEXL_OK);
    ASSERT_EQ(book.info(FREEXL_BIFF_SHEET_COUNT), 3u);
    int next = 0;
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const auto [rowCount, columnCount] = book.select(s);
        EXPECT_EQ(book.cell(0, 0), QStringLiteral("序号"));
        EXPECT_EQ(book.cell(0, 1), QStringLiteral("名称"));
        // next runs on across sheets, so each sheet's rows must carry on exactly where the
        // previous sheet stopped.
        for (unsigned r = 1; r < rowCount; ++r, ++next) {
            if (book.cell(r, 0) != QStringLiteral("n:%1").arg(next) ||
                book.cell(r, 1) != QStringLiteral("名称%1").arg(next % 1000)) {
                ADD_FAILURE() << "sheet " << s << " row " << r;
                return;
            }
        }
    }
    // Reaching the total shows no row was lost or repeated between sheets.
    EXPECT_EQ(next, total);
}

// The shared strings of a workbook stream as BIFF8 defines them: the SST record and its CONTINUE records, where
// a string's characters go on after a new flags byte.
QStringList sharedStringsOf(const QByteArray &stream)
{
    QList<QByteArray> bodies;
    // Walks the four-byte record headers, a little-endian type and length. It keeps the SST body
    // and the CONTINUE bodies right after it, and stops at the first other record once the SST has
    // been seen.
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const auto *p = reinterpret_cast<const uchar *>(stream.constData() + at);
        const quint16 type = quint16(p[0] | (p[1] << 8)), length = quint16(p[2] | (p[3] << 8));
        if (type == 0x00FC || (type == 0x003C && !bodies.isEmpty()))
            bodies << stream.mid(at + 4, length);
        else if (!bodies.isEmpty())
            break;
        at += 4 + length;
    }
    QStringList strings;
    if (bodies.isEmpty()) return strings;
    int record = 0;
    // The SST body opens with two four-byte counts, so the strings start at byte 8.
    qsizetype at = 8;
    // Reads the next byte and moves to the next record's body when the current one is used up,
    // which covers a string header that starts in one record and ends in the next.
    auto byte = [&]() -> quint8 {
        if (at >= bodies[record].size()) {
            ++record;
            at = 0;
        }
        return quint8(bodies[record][at++]);
    };
    // The count of unique strings, taken from the low three bytes of the second count.
    const quint32 count = quint32(quint8(bodies[0][4]) | (quint8(bodies[0][5]) << 8) | (quint8(bodies[0][6]) << 16));
    for (quint32 i = 0; i < count; ++i) {
        const int length = byte() | (byte() << 8);
        // Bit 0 of the flags byte marks two-byte characters.
        bool wide = byte() & 1;
        QString text;
        // The record boundary is checked here before byte() is called, so the fresh flags byte is
        // read as flags rather than as a character.
        while (text.size() < length) {
            if (at >= bodies[record].size()) { // the characters go on in the next record, after a flags byte
                ++record;
                at = 0;
                wide = byte() & 1;
            }
            text += wide ? QChar(char16_t(byte() | (byte() << 8))) : QChar(byte());
        }
        strings << text;
    }
    return strings;
}

TEST(XlsWriter, LongTextIsWrittenWholeAcrossContinueRecords)
{
    // The first text is 2667 × 3 + 1 = 8002 wide characters, 16004 bytes, past one record. The
    // third is 10922 × 3 + 1 = 32767 characters, exactly kMaxCellText. The short text after them
    // checks that reading stays in step.
    const QString wide = QStringLiteral("长文本");
    const QStringList texts{wide.repeated(2667) + QStringLiteral("尾"), QString(20000, QLatin1Char('x')),
                            wide.repeated(10922) + QStringLiteral("a"), QStringLiteral("后面的短文本")};
    XlsWriter writer;
    writer.addSheet(QStringLiteral("Sheet1"));
    for (const QString &text : texts)
        ASSERT_TRUE(writer.appendRow({text}).ok());
    // Appended but left out of texts, because it is expected back cut short.
    ASSERT_TRUE(writer.appendRow({QString(40000, QLatin1Char('y'))}).ok());
    // workbookStream gives the BIFF stream before it is wrapped in a compound file, so the SST can
    // be read directly.
    const QStringList stored = sharedStringsOf(writer.workbookStream());
    ASSERT_EQ(stored.size(), texts.size() + 1);
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        // The size is checked first, so a lost or doubled run of characters shows as a count.
        EXPECT_EQ(stored.at(i).size(), texts.at(i).size());
        EXPECT_EQ(stored.at(i), texts.at(i));
    }
    EXPECT_EQ(texts.at(2).size(), XlsWriter::kMaxCellText);
    EXPECT_EQ(stored.last(), QString(XlsWriter::kMaxCellText, QLatin1Char('y'))); // cut at Excel's limit
}

TEST(XlsWriter, SheetNamesAreMadeValidAndUnique)
{
    XlsWriter writer;
    // The expected names show / and : becoming _, a case-insensitive clash getting a (2) suffix, a
    // long name cut to 31 characters and an empty name becoming Sheet1.
    writer.addSheet(QStringLiteral("a/b:c"));
    writer.addSheet(QStringLiteral("A_B_C"));
    writer.addSheet(QString(40, QLatin1Char('x')));
    writer.addSheet(QString());
    EXPECT_EQ(writer.sheetNames(), (QStringList{QStringLiteral("a_b_c"), QStringLiteral("A_B_C (2)"),
                                                QString(31, QLatin1Char('x')), QStringLiteral("Sheet1")}));
    // 257 columns is one past the 256 a BIFF8 row can hold, so the row is refused.
    EXPECT_FALSE(writer.appendRow(QVariantList(257, 1)).ok());
}

TEST(CompoundFile, SmallAndLargeStreamsRoundTrip)
{
    // Sizes below, at and above the 4096-byte cutoff for the mini stream, and one past 8 MiB,
    // which needs DIFAT sectors.
    for (const int size : {10, 4096, 5000, 8 * 1024 * 1024 + 3}) {
        SCOPED_TRACE(size);
        QByteArray stream(size, '\0');
        for (int i = 0; i < size; ++i)
            stream[i] = char(i * 7 + i / 300);
        Result<QByteArray> back =
            compound_file::parse(compound_file::build(QStringLiteral("Workbook"), stream), QStringLiteral("workbook"));
        ASSERT_TRUE(back.ok()) << back.error().message.toStdString();
        EXPECT_EQ(back->left(size), stream);
    }
    // 2048 bytes of x are not a compound file, and a file whose only stream is Book has no
    // Workbook stream; both must fail.
    EXPECT_FALSE(compound_file::parse(QByteArray(2048, 'x'), QStringLiteral("Workbook")).ok());
    EXPECT_FALSE(compound_file::parse(compound_file::build(QStringLiteral("Book"), QByteArray(10, 'x')),
                                      QStringLiteral("Workbook"))
                     .ok());
}

TEST(CompoundFile, ALoopingSectorListIsRefusedWithoutGrowingWithoutEnd)
{
    QByteArray image = compound_file::build(QStringLiteral("Workbook"), QByteArray(1024 * 1024, 'x'));
    // the DIFAT chain starts at sector 0, which names itself as every FAT sector and as the next DIFAT sector
    const auto put32 = [&image](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            image[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    // Header offset 68 names the first DIFAT sector, and sector 0's 128 entries start at byte 512,
    // right after the header.
    put32(68, 0);
    for (int i = 0; i < 128; ++i)
        put32(512 + 4 * i, 0);
    Result<QByteArray> read = compound_file::parse(image, QStringLiteral("Workbook"));
    ASSERT_FALSE(read.ok());
    // The parse must notice the cycle and give the plain corrupt-file message instead of following
    // the chain.
    EXPECT_EQ(read.error().message, QStringLiteral("文件已损坏或不是有效的Excel文件"));
}
