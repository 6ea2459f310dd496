/*
 * Prints the receipt and payment registers through their report templates and checks the result
 * two ways: as text pulled from a written PDF, and as the laid-out items of the prepared first
 * page. Each case loads rows into a SqlListModel with one side's register statement, loads the
 * template from the source tree, fills it with prepareDatedList, prepares a ReportDocument and
 * then writes or inspects it. A failed step stops that case and shows its error. Each rendered
 * first page is kept as a picture named after its template.
 */
#include "finance/logic/DatedListReport.h"
#include "finance/logic/DebtQueries.h"
#include "finance/windows/SettlementSideWords.h"
#include "tests/finance/SettlementFixture.h"
#include "tests/support/Pictures.h"

#include "foundation/logic/database/SqlListModel.h"
#include "printing/logic/Report.h"
#include "printing/logic/ReportRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace finance;
using SettlementPrintTest = SettlementFixture;

namespace {
QString sourceFolder()
{
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../../"));
}

QString pdfText(const QString &file)
{
    QProcess process;
    // The -layout option keeps columns on their lines, and the output file - sends the text to
    // standard output. If the tool is missing or fails, the output is empty, and every contains
    // check below then fails with the text shown.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // Blocks until the tool exits, for at most the 30 seconds that waitForFinished waits by
    // default.
    process.waitForFinished();
    // NFKC folds compatibility forms that a PDF may carry, such as full-width digits and letters,
    // into the plain forms the expected strings use.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}
} // namespace

// The four register templates print the listed rows with the company header, the period and the sums.
TEST_F(SettlementPrintTest, EveryRegisterTemplatePrintsItsRowsAndPeriod)
{
    // Gives every template's header the company name that is looked for later in the text; this
    // one row serves both sides.
    db.exec(QStringLiteral(
        "insert into 报表参数(公司名,销售电话,传真,地址) values('星光商行','0571-1234','','湖滨路8号')"));
    QTemporaryDir out;
    for (SettlementSide which : {SettlementSide::Receipt, SettlementSide::Payment}) {
        const SettlementSideInfo &s = side(which);
        const SettlementSideWords &w = settlementSideWords(which);
        // One debt and, against the same document, one settlement give the debt register and the
        // settlement register something to print for the party.
        addDebt(s, QStringLiteral("华联超市"), QStringLiteral("X20260519"), QStringLiteral("YS1"), 123.45);
        addSettlement(s, QStringLiteral("华联超市"), QStringLiteral("SK9"), 67.8, QStringLiteral("X20260519"));
        const QDate from(2026, 5, 1), to(2026, 5, 31);
        // Each print pairs a template and title from the side's words with its register statement
        // and the amount its row must show. The settlement's 67.8 is expected as 67.80, so the
        // print keeps two decimals. Two prints per side over two sides make the four templates.
        const struct {
            QString file, title;
            FinanceStatement statement;
            const char *amount;
        } prints[] = {
            {w.debtTemplate.toString(), w.debtTitle.toString(), debtRegisterStatement(s, {from, to}), "123.45"},
            {w.registerTemplate.toString(), w.registerTitle.toString(), settlementRegisterStatement(s, {from, to}),
             "67.80"},
        };
        for (const auto &p : prints) {
            // Names the template in any failure below, since the same assertions run four times.
            SCOPED_TRACE(p.file.toStdString());
            SqlListModel list;
            ASSERT_TRUE(list.load(db.data(), p.statement.sql, p.statement.values).ok());
            Report report;
            // The templates live under apps/program/qmfrf in the source tree, which is reached
            // through sourceFolder.
            ASSERT_TRUE(report.loadFromFile(sourceFolder() + QStringLiteral("apps/program/qmfrf/") + p.file).ok());
            // The period is given as text, and these same strings are looked for in the PDF later.
            ASSERT_TRUE(prepareDatedList(report, db.data(), list, p.title, QStringLiteral("2026-05-01"),
                                         QStringLiteral("2026-05-31"))
                            .ok());
            Result<ReportDocument> document = report.prepare();
            ASSERT_TRUE(document.ok()) << document.error().message.toStdString();
            // Each PDF is named after its template's base name inside the temporary folder, which
            // is removed along with out.
            const QString pdf = out.filePath(QFileInfo(p.file).baseName() + QStringLiteral(".pdf"));
            ASSERT_TRUE(writeReportPdf(*document, pdf).ok());
            const QString text = pdfText(pdf);
            // The company, title, party, both ends of the period and the amount must each appear
            // somewhere in the extracted text; a miss prints the missing string followed by the
            // whole text.
            for (const QString &expected :
                 {QStringLiteral("星光商行"), p.title, QStringLiteral("华联超市"), QStringLiteral("2026-05-01"),
                  QStringLiteral("2026-05-31"), QString::fromUtf8(p.amount)})
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
            // Renders page 0 and keeps it under the template's base name.
            keepPicture(renderReportPage(*document, 0, 100), QFileInfo(p.file).baseName());
        }
    }
}

// A long party name and long document numbers print whole: their cells wrap and the row grows.
TEST_F(SettlementPrintTest, TheRegisterPrintsShowLongNamesAndNumbersWhole)
{
    // A long party name, together with an 18-character order number and a 19-character document
    // number, exercises wrapping inside the cells.
    const QString party = QStringLiteral("浙江省杭州市西湖区文三路华联超市连锁有限公司");
    for (SettlementSide which : {SettlementSide::Receipt, SettlementSide::Payment}) {
        const SettlementSideInfo &s = side(which);
        const SettlementSideWords &w = settlementSideWords(which);
        addDebt(s, party, QStringLiteral("XJ2026051909301288"), QStringLiteral("YSK2026051909301288"), 123.45);
        SqlListModel list;
        const FinanceStatement statement = debtRegisterStatement(s, {QDate(2026, 5, 1), QDate(2026, 5, 31)});
        ASSERT_TRUE(list.load(db.data(), statement.sql, statement.values).ok());
        Report report;
        ASSERT_TRUE(
            report.loadFromFile(sourceFolder() + QStringLiteral("apps/program/qmfrf/") + w.debtTemplate.toString())
                .ok());
        ASSERT_TRUE(prepareDatedList(report, db.data(), list, w.debtTitle.toString(), QStringLiteral("2026-05-01"),
                                     QStringLiteral("2026-05-31"))
                        .ok());
        Result<ReportDocument> document = report.prepare();
        ASSERT_TRUE(document.ok()) << document.error().message.toStdString();
        // Counts the cells that were measured, so the test cannot pass when none is found.
        int cells = 0;
        for (const ReportItem &item : document->pages.at(0).items) {
            // Only text items with content are measured.
            if (item.kind != ReportItem::Kind::Text || item.text.isEmpty()) continue;
            // Keeps the party cell and the cells whose text starts like one of the two long
            // numbers; headers and other items are not measured.
            if (item.text != party && !item.text.startsWith(QStringLiteral("XJ2026")) &&
                !item.text.startsWith(QStringLiteral("YSK2026")))
                continue;
            ++cells;
            // With wrapping on, reportTextHeight gives the height the text needs at the cell's
            // width. If that exceeds the cell's height by more than the 0.05 allowance, the text
            // would be cut.
            EXPECT_LE(reportTextHeight(item.text, item.font, item.rect.width(), true), item.rect.height() + 0.05)
                << item.text.toStdString() << " is cut in a cell of " << item.rect.width() << " mm";
        }
        // At least two of the long texts must be found among the page's items.
        EXPECT_GE(cells, 2);
        // Kept as register_ followed by the template name.
        keepPicture(renderReportPage(*document, 0, 100), QStringLiteral("register_") + w.debtTemplate.toString());
    }
}
