/*
 * Prints a stocktake sheet and a transfer on their shipped templates and checks the output in two
 * ways. Each document is saved through the fixture's actions, its print data set is built, wrapped
 * in a report, loaded with the template file and prepared. The prepared pages are checked for head
 * fields and case texts, and for the long name's item and the code's item having the same height.
 * The same document is also written to PDF and read back through the pdftotext tool. A page
 * picture is kept for each case.
 */
#include "inventory/logic/StockDocumentPrint.h"

#include "tests/support/Pictures.h"
#include "tests/support/StockDocumentFixture.h"

#include "printing/logic/ReportRenderer.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {
QString shippedTemplate(const QString &relative)
{
    // The path is worked out from this source file's own folder at build time, so templates are
    // found from any working folder as long as the source tree is present.
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../apps/program/") + relative;
}

QString pdfText(const QString &file)
{
    // pdftotext writes the PDF's text, laid out, to standard output ("-"); if the tool is absent
    // or fails the output is empty and the bar-code check fails.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished();
    // NFKC folds compatibility forms such as full-width letters and digits into their plain forms
    // before the text is searched.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// A name this long cannot fit in one printed line, which is what the row-height checks need.
const QString kLongName = QStringLiteral("康师傅冰红茶柠檬味茶饮料500ml塑瓶装整箱");
const QString kCode = QStringLiteral("6901234567890"); // a bar code as the product's code
} // namespace

using StockDocumentPrint = StockDocumentFixture;

// Both prints on their shipped templates: the head's fields, the approval state, the total in figures, and a
// long name printed whole on more lines with its row's framed cells as tall as it.
TEST_F(StockDocumentPrint, StocktakeAndTransferPrintTheirFieldsAndLongNamesWhole)
{
    db.exec("insert into 报表参数(公司名) values('东方贸易有限公司')");
    addProduct(kCode, kLongName, 2.5, "瓶", "瓶", "1瓶", "瓶", 1, kCode);
    // Each location table gets a zero row for the product, so both sides of the transfer have a
    // row to change.
    for (const char *location : {"一号库", "二号库"})
        db.exec(QStringLiteral("insert into \"%1\"(货位,编码,数量,金额) values(?,?,0,0)").arg(location),
                {location, kCode});
    // 50 on hand at 125 in 一号库 gives a book price of 2.5 per 瓶.
    stock("一号库", kCode, 50, 125);
    DocumentLine longLine = line(kCode, "瓶", 40, 0);
    longLine.name = kLongName;

    DocumentRecord counted = sheet("一号库", {longLine, line("B12", "箱", 2, 0)});
    counted.head.remark = "年终盘点";
    counted.head.note = "饮料区";
    Result<QString> sheetNumber = sheets.save(stocktake, counted, SaveMode::New, keeper);
    ASSERT_TRUE(sheetNumber.ok()) << sheetNumber.error().message.toStdString();
    // The sheet is approved so it prints 已审核; the transfer is only saved, so it prints 未审核.
    ASSERT_TRUE(sheets.approve(stocktake, *sheetNumber, keeper).ok());

    DocumentLine moved = longLine;
    // 4 moved at 2.5 gives the 10.00 the transfer case looks for.
    moved.enteredQuantity = 4;
    moved.enteredPrice = 2.5;
    moved.outLocation = "一号库";
    moved.location = "二号库";
    DocumentRecord transferDraft = draft({moved});
    // The number is taken from the engine before the save, since the head must carry it.
    transferDraft.head.number = engine.newNumber(transfer);
    transferDraft.head.remark = "补货";
    Result<QString> transferNumber = engine.save(transfer, transferDraft, SaveMode::New, keeper);
    ASSERT_TRUE(transferNumber.ok()) << transferNumber.error().message.toStdString();

    const struct {
        const char *name;
        bool stocktake;
        QString number;
        QStringList expected;
    } cases[] = {
        {"stocktake",
         true,
         *sheetNumber,
         {"库存盘点单", "盘点仓库: 一号库", "年终盘点", "附加说明: 饮料区", "状态: 已审核", "盘点盈亏", "136.00"}},
        {"transfer", false, *transferNumber, {"库存调拨单", "补货", "状态: 未审核", "二号库", "10.00"}},
    };
    // The temporary folder and the PDFs in it are removed when it goes out of scope.
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Result<ReportDataSet> rows = c.stocktake ? inventory::stocktakePrintDataSet(db.data(), c.number)
                                                 : inventory::transferPrintDataSet(db.data(), c.number);
        ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
        Result<Report> report = inventory::stockDocumentReport(db.data(), *rows, "库存信息报表", QString());
        ASSERT_TRUE(report.ok());
        const QString file = c.stocktake ? inventory::stocktakeTemplate() : inventory::transferTemplate();
        ASSERT_TRUE(report.value().loadFromFile(shippedTemplate(file)).ok());
        Result<ReportDocument> document = report->prepare();
        ASSERT_TRUE(document.ok()) << document.error().message.toStdString();
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(writeReportPdf(document.value(), pdf).ok());
        // The code is looked for in the PDF's own text, so it is known to reach the written file
        // and not only the prepared page.
        EXPECT_TRUE(pdfText(pdf).contains(kCode));
        const QString text = document->texts(0).join(QLatin1Char('\n'));
        // The company name, the number and the code are looked for on both prints, then each
        // case's own texts.
        for (const QString &expected : QStringList{"东方贸易有限公司", "单号: " + c.number, kCode} + c.expected)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

        const std::vector<ReportItem> &items = document->pages.front().items;
        const auto name =
            std::find_if(items.begin(), items.end(), [](const ReportItem &i) { return i.text == kLongName; });
        ASSERT_NE(name, items.end());
        EXPECT_GT(name->rect.height(), 7); // more than one line
        const auto code = std::find_if(items.begin(), items.end(), [](const ReportItem &i) { return i.text == kCode; });
        ASSERT_NE(code, items.end());
        // The code cell in the same row is expected to be as tall as the name cell, so the row's
        // framed cells grow together.
        EXPECT_DOUBLE_EQ(code->rect.height(), name->rect.height());
        keepPicture(renderReportPage(document.value(), 0, 100), QString::fromLatin1(c.name) + QStringLiteral("_print"));
    }
}
