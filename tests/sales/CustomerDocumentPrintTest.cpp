/*
 * Renders saved customer orders, menu orders and sales returns through their report templates into
 * PDF, and checks the extracted text. It does the same for a returns statement over a date range.
 * Each case saves a two-line document with the fixture's order actions, loads the template from
 * the source tree, and prepares the report for that number. `printed` then writes the PDF, keeps a
 * picture of page 0, and reads the text back with `pdftotext`. The fixture clock is advanced
 * between cases so each save gets its own number.
 */
#include "sales/logic/CustomerDocumentPrint.h"
#include "sales/windows/CustomerDocumentPrinting.h"
#include "tests/sales/SaleFixture.h"

#include "inventory/logic/documents/OrderDocumentActions.h"

#include "printing/logic/Report.h"
#include "printing/logic/ReportRenderer.h"
#include "tests/support/Pictures.h"

#include <QFileInfo>
#include <QProcess>

namespace {

QString sourceFolder()
{
    // Goes two folders up from this source file's own folder, so templates resolve from the source
    // tree whatever the working directory.
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../../"));
}

QString pdfText(const QString &file)
{
    // Needs `pdftotext` on the PATH; if it cannot start, the output is empty and every later
    // `contains` check fails.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished();
    // NFKC normalization folds full-width and compatibility characters, so the plain literals in
    // the checks can match the PDF text.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Renders the prepared report to PDF (and keeps a picture of its first page) and returns the PDF's text.
QString printed(Report &report, const QString &name)
{
    Result<ReportDocument> document = report.prepare();
    EXPECT_TRUE(document.ok()) << (document ? QString() : document.error().message).toStdString();
    // On a failed prepare the error message has already been reported; the empty string then fails
    // the caller's text checks as well.
    if (!document) return {};
    // The temporary folder is deleted on return, so the PDF is read back before this function
    // leaves.
    QTemporaryDir out;
    const QString pdf = out.filePath(name + ".pdf");
    EXPECT_TRUE(writeReportPdf(*document, pdf).ok());
    keepPicture(renderReportPage(*document, 0, 100), name);
    return pdfText(pdf);
}

class CustomerDocumentPrint : public SaleFixture {
  protected:
    void SetUp() override
    {
        SaleFixture::SetUp();
        // Grants operator 001 the order and return issuing rights; without them a save is refused
        // for lack of permission.
        db.exec("update 权限密码 set 出货订单开票='1',销售退货开票='1' where 工号='001'");
        // This report-parameter row supplies the company heading that every printed document is
        // checked for.
        db.exec(
            "insert into 报表参数(公司名,销售电话,传真,地址) values('星光商行','0571-1234','0571-5678','湖滨路8号')");
    }
    QString saved(TDocumentKind kind)
    {
        // Four at 3 plus two at 8 gives 12 + 16 = 28, which is the 28.00 total and its written-out
        // amount checked in the test.
        DocumentLine towel = line("S1", "个", 4, 3), pencil = line("S3", "盒", 2, 8);
        towel.name = "毛巾";
        pencil.name = "铅笔";
        DocumentRecord r = saleDraft({towel, pencil});
        r.head.number = orders.newNumber(documentKind(kind));
        Result<QString> number = orders.save(documentKind(kind), r, SaveMode::New, by);
        EXPECT_TRUE(number.ok());
        // On a failed save this returns an empty number, after the expectation above has already
        // failed.
        return number.valueOr(QString());
    }
    inventory::OrderDocumentActions orders{db.data(), engine};
};

} // namespace

TEST_F(CustomerDocumentPrint, OrdersAndReturnsPrintThroughTheirTemplates)
{
    struct Case {
        TDocumentKind kind;
        QString templatePath;
        const char *heading;
    };
    // Both order kinds print through the order template and share its heading. The return uses its
    // own template.
    const Case cases[] = {
        {TDocumentKind::dkCustomerOrder, sales::customerOrderTemplate(), "订单"},
        {TDocumentKind::dkCustomerOrderMenu, sales::customerOrderTemplate(), "订单"},
        {TDocumentKind::dkSalesReturn, sales::customerReturnTemplate(), "退货单"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heading);
        const QString number = saved(c.kind);
        Report report;
        // The ASSERT ends the whole test on the first case whose template fails to load.
        ASSERT_TRUE(report.loadFromFile(sourceFolder() + "apps/program/" + c.templatePath).ok());
        ASSERT_TRUE(prepareCustomerDocumentReport(db.data(), report, documentKind(c.kind), number, "东方超市", "t"));
        const QString text = printed(report, number);
        for (const QString &expected : {QString("星光商行"), QString("东方超市"), QString(c.heading), QString("毛巾"),
                                        QString("铅笔"), QString("28.00"), QString("贰拾捌圆整")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        // Advances the fixture clock so the next saved document gets a different number.
        clock.advance(1);
    }

    // the returns' statement lists the returns of the range with their total
    Report statement;
    ASSERT_TRUE(
        statement.loadFromFile(sourceFolder() + "apps/program/" + sales::customerReturnStatementTemplate()).ok());
    // The range is the one whose start date the statement is expected to print, and it must cover
    // the return saved above.
    LookupFilter filter;
    filter.dateFrom = "2026-03-01";
    filter.dateTo = "2026-03-31";
    ASSERT_TRUE(
        prepareCustomerStatement(db.data(), statement, documentKind(TDocumentKind::dkSalesReturn), filter, "t"));
    const QString text = printed(statement, "printreport_th_main");
    for (const char *expected : {"退货对账单", "东方超市", "2026-03-01", "28.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}
