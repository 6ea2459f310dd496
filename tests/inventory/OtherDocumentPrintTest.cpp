/*
 * Saves an other issue and an other receipt, builds each one's report and loads the template
 * shipped with the program. It renders the report to PDF and extracts the text with the pdftotext
 * tool. The company name, heading, summary, total and location must appear in that text, and a
 * picture of the first page is kept for each kind.
 */
#include "inventory/logic/OtherDocumentPrint.h"

#include "tests/support/DocumentFixture.h"

#include "printing/logic/ReportRenderer.h"
#include "tests/support/Pictures.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {
QString shippedTemplate(const QString &relative)
{
    // The path is built from this source file's directory, so the template is found whatever the
    // working directory.
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../apps/program/") + relative;
}

QString pdfText(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished();
    // NFKC normalization folds compatibility forms, such as fullwidth parentheses, into plain
    // ones, so the heading literals can match.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}
} // namespace

using OtherDocumentPrint = DocumentFixture;

TEST_F(OtherDocumentPrint, IssuesAndReceiptsPrintOnTheirTemplates)
{
    // Operator 001 gets both billing rights, which saving these documents needs.
    db.exec("update 权限密码 set 其它出库开票='1',其它入库开票='1' where 工号='001'");
    // This row gives the company name the report prints.
    db.exec("insert into 报表参数(公司名) values('东方贸易有限公司')");
    const struct {
        const char *name;
        TDocumentKind kind;
        const char *heading;
        const char *summary;
    } cases[] = {{"other_out", TDocumentKind::dkOtherOut, "其它出库(报损)单", "破损"},
                 {"other_in", TDocumentKind::dkOtherIn, "其它入库(报溢)单", "其它"}};
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentKindInfo &kind = documentKind(c.kind);
        // Both lines are stored in 二号库, which the printed text must show.
        DocumentRecord r = draft({line("S3", "箱", 2, 120, "二号库"), line("S1", "个", 5, 3, "二号库")});
        r.head.number = engine.newNumber(kind);
        r.head.summary = QString::fromUtf8(c.summary);
        Result<QString> number = engine.save(kind, r, SaveMode::New, by);
        ASSERT_TRUE(number.ok()) << number.error().message.toStdString();
        Result<Report> report = inventory::otherDocumentReport(db.data(), kind, *number);
        ASSERT_TRUE(report.ok()) << report.error().message.toStdString();
        ASSERT_TRUE(report.value().loadFromFile(shippedTemplate(inventory::otherDocumentTemplate(kind))).ok());
        Result<ReportDocument> document = report->prepare();
        ASSERT_TRUE(document.ok()) << document.error().message.toStdString();
        const QString pdf = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(writeReportPdf(document.value(), pdf).ok());
        const QString text = pdfText(pdf);
        // 255.00 is the document total: 2 × 120 + 5 × 3.
        for (const QString &expected :
             {QStringLiteral("东方贸易有限公司"), QString::fromUtf8(c.heading), QString::fromUtf8(c.summary),
              QStringLiteral("255.00"), QStringLiteral("二号库")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        keepPicture(renderReportPage(document.value(), 0, 100), QString::fromLatin1(c.name) + QStringLiteral("_print"));
    }
}
