/*
 * Tests the till's receipt. writeReceiptTail writes the paid-and-change line and the optional
 * footer into output1.txt, and PrintReceiptFiles prints the body file output.txt followed by that
 * tail through a ReceiptPrinter. RecordingPrinter stands in for the device: it counts the jobs
 * begun, keeps the font and records every drawn line with its position. The last test prints
 * through QtReceiptPrinter into a PDF instead.
 */
#include "foundation/logic/devices/ReceiptTail.h"
#include "tests/till/TillFixture.h"
#include "till/logic/ReceiptPrinting.h"
#include "till/windows/QtReceiptPrinter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps every line the receipt would print.
class RecordingPrinter : public till::ReceiptPrinter {
  public:
    struct Line {
        int x, y;
        QString text;
    };
    Result<void> begin(const QFont &f) override
    {
        // Refusing here lets a test check that nothing is drawn when no printer is there.
        if (!available) return makeError(QStringLiteral("没有可用的打印机，小票没有打印!"));
        font = f;
        ++jobs;
        return {};
    }
    void drawLine(int x, int y, const QString &text) override { lines.append({x, y, text}); }
    Result<void> end() override { return {}; }

    bool available = true;
    int jobs = 0;
    QFont font;
    QList<Line> lines;
};

struct ReceiptFolder {
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    QString body = folder + QStringLiteral("output.txt");
    QString tail = folder + QStringLiteral("output1.txt");
};

QString numberedLines(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("第%1行 可乐 1 3.00\r\n").arg(i);
    return text;
}

} // namespace

TEST(ReceiptTail, WritesSevenGbkLinesWithAndWithoutTheFooter)
{
    ReceiptFolder f;
    ASSERT_TRUE(writeReceiptTail(f.folder, QStringLiteral(" 100 "), QStringLiteral("12.5")).ok());
    // The paid amount keeps its blanks. The seven lines are the paid-and-change line, a blank, the
    // footer (empty here) and four blanks.
    EXPECT_EQ(fileBytes(f.tail), gbk::encode(QStringLiteral("收款： 100 找零：12.5\r\n \r\n\r\n \r\n \r\n \r\n \r\n")));

    writeGbkFile(f.folder + QStringLiteral("posset.ini"), QStringLiteral("[currensys]\r\n销售单脚注1=谢谢惠顾\r\n"));
    ASSERT_TRUE(writeReceiptTail(f.folder, QStringLiteral("50"), QStringLiteral("0")).ok());
    EXPECT_EQ(fileBytes(f.tail),
              gbk::encode(QStringLiteral("收款： 50 找零：0\r\n \r\n谢谢惠顾\r\n \r\n \r\n \r\n \r\n")));
    EXPECT_EQ(fileBytes(f.tail).left(6), QByteArray("\xca\xd5\xbf\xee\xa3\xba")); // 收款： in GBK
}

TEST(ReceiptPrinting, PrintsBodyThenTailOneLineEvery36Dots)
{
    ReceiptFolder f;
    writeGbkFile(f.body, numberedLines(20));
    ASSERT_TRUE(writeReceiptTail(f.folder, QStringLiteral("100"), QStringLiteral("12.5")).ok());
    RecordingPrinter printer;
    ASSERT_TRUE(till::PrintReceiptFiles(f.body, f.tail, printer).ok());
    EXPECT_EQ(printer.jobs, 1);
    // 20 body lines and 7 tail lines make 27. With the first at y 3 and 36 dots between lines, the
    // 27th lands at 3 + 36 × 26 = 939.
    ASSERT_EQ(printer.lines.size(), 27);
    EXPECT_EQ(printer.lines.first().y, 3);
    EXPECT_EQ(printer.lines.first().text, QStringLiteral("第1行 可乐 1 3.00"));
    EXPECT_EQ(printer.lines.at(20).text, QStringLiteral("收款： 100 找零：12.5"));
    EXPECT_EQ(printer.lines.at(22).text, QString()); // no footer: an empty line still takes its place
    EXPECT_EQ(printer.lines.last().y, 939);
    for (const auto &line : printer.lines)
        EXPECT_EQ(line.x, 0);
    EXPECT_EQ(printer.font.pointSize(), 8);
}

TEST(ReceiptPrinting, ALineWiderThanTheBoxPrintsAsTwo)
{
    ReceiptFolder f;
    const QString longLine = QString(50, QChar(0x6c34)); // 50 × 水: about 600 pixels at 12 pixels
    writeGbkFile(f.body, QStringLiteral("短行\r\n") + longLine + QStringLiteral("\r\n"));
    writeGbkFile(f.tail, QString());
    RecordingPrinter printer;
    ASSERT_TRUE(till::PrintReceiptFiles(f.body, f.tail, printer).ok());
    // One short line plus the long one in two halves; the empty tail adds none, and the third
    // line's y shows the split half takes a line of its own.
    ASSERT_EQ(printer.lines.size(), 3);
    EXPECT_EQ(printer.lines.at(1).text + printer.lines.at(2).text, longLine);
    EXPECT_FALSE(printer.lines.at(2).text.isEmpty());
    EXPECT_EQ(printer.lines.at(2).y, 3 + 36 * 2);
}

TEST(ReceiptPrinting, AMissingFileOrPrinterIsReportedAndNothingPrints)
{
    ReceiptFolder f;
    writeGbkFile(f.body, numberedLines(2));
    RecordingPrinter printer;
    Result<void> noTail = till::PrintReceiptFiles(f.body, f.tail, printer);
    ASSERT_FALSE(noTail.ok());
    EXPECT_TRUE(noTail.error().message.contains(QStringLiteral("output1.txt")));
    // The missing tail is found before any job begins, so no job is counted.
    EXPECT_EQ(printer.jobs, 0);

    writeGbkFile(f.tail, QStringLiteral("x\r\n"));
    printer.available = false;
    EXPECT_FALSE(till::PrintReceiptFiles(f.body, f.tail, printer).ok());
    EXPECT_TRUE(printer.lines.isEmpty());
}

TEST(ReceiptPrinting, TheQtPrinterWritesAPdfPage)
{
    ReceiptFolder f;
    writeGbkFile(f.body, QStringLiteral("演示商贸有限公司\r\n欢迎光临\r\n") + numberedLines(5));
    ASSERT_TRUE(writeReceiptTail(f.folder, QStringLiteral("20"), QStringLiteral("5")).ok());
    const QString pdf = f.folder + QStringLiteral("receipt.pdf");
    QtReceiptPrinter printer(pdf);
    ASSERT_TRUE(till::PrintReceiptFiles(f.body, f.tail, printer).ok());
    // Only the PDF signature at the start of the file is checked, not what the page shows.
    EXPECT_TRUE(fileBytes(pdf).startsWith("%PDF"));
}
