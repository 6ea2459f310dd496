/*
 * Window-side helpers that print, design, export and statement-print purchase documents for any
 * purchase kind. They build rows and reports through the purchasing logic and show any failure as
 * an error prompt. The report-based helpers hand their result to the preview or designer, and
 * export hands the statement to the grid exporter.
 */
#include "purchasing/windows/PurchaseDocumentPrinting.h"

#include "purchasing/logic/PurchaseDocumentPrint.h"
#include "purchasing/logic/ReceiptPrint.h"
#include "purchasing/logic/ReceiptWindowSupport.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/GridExport.h"
#include "printing/logic/Report.h"
#include "printing/windows/ShowReportFile.h"
#include "printing/windows/designer/OpenReportDesigner.h"

void printPurchaseDocument(Tdata &data, const DocumentKindInfo &kind, const QString &number, const QString &title,
                           const QString &templatePath, PreviewPageSetup pageSetup, QWidget *parent)
{
    // A blank number does nothing and shows no message.
    if (number.trimmed().isEmpty()) return;
    Result<Report> report = purchasing::purchaseDocumentReport(data, kind, number, title);
    if (!report) return showError(report.error());
    ShowReportFile(report.value(), templatePath, parent, pageSetup);
}

void designPurchaseDocument(Tdata &data, const DocumentKindInfo &kind, const QString &number, const QString &partyName,
                            const QString &templatePath, QWidget *parent)
{
    Result<ReportDataSet> rows = purchasing::purchaseDocumentPrintRows(data, kind, number);
    if (!rows) return showError(rows.error());
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return showError(header.error());
    // The designer gets the same two data sets as the print, but getchm starts from the partyName
    // the caller passes rather than the saved one.
    openReportDesigner(parent, templatePath, {*rows, *header},
                       purchasing::receiptReportFunctions(data, partyName, QString()));
}

void exportPurchaseDocument(Tdata &data, const DocumentKindInfo &kind, const QString &number,
                            const QString &defaultName)
{
    // The statement's rows are written out under defaultName as the proposed file name.
    exportStatementRows(data, purchasing::purchaseExportStatement(kind, number), defaultName);
}

void printPurchaseStatement(Tdata &data, const DocumentKindInfo &kind, const LookupFilter &filter, const QString &title,
                            const QString &templatePath, QWidget *parent)
{
    Result<ReportDataSet> rows = purchasing::purchaseStatementDataSet(data, kind, filter);
    if (!rows) return showError(rows.error());
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return showError(header.error());
    Report report;
    report.setTitle(title);
    report.addDataSet(*rows);
    report.addDataSet(*header);
    report.setMasterDataSet(QStringLiteral("ADOQuery1"));
    // getqsrq and getzzrq ignore their arguments and return the filter's start and end dates,
    // copied when the report is built.
    report.addFunction(QStringLiteral("getqsrq"), [from = filter.dateFrom](const QVariantList &) { return from; });
    report.addFunction(QStringLiteral("getzzrq"), [to = filter.dateTo](const QVariantList &) { return to; });
    // No page-setup choice is passed here, unlike the detail print.
    ShowReportFile(report, templatePath, parent);
}
