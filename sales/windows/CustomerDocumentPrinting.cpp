/*
 * Builds and shows reports for customer orders and returns, both for one document and for a
 * lookup's statement. Each print gathers its data sets from the sales logic and adds the company
 * header. It then sets the master data set and the report functions before passing the report to
 * the preview or to the designer. A failure while reading shows the error and stops before
 * anything is shown. Printing and the designer read the same rows and header, but the designer
 * gets them without a title.
 */
#include "sales/windows/CustomerDocumentPrinting.h"

#include "sales/logic/CustomerDocumentPrint.h"
#include "sales/logic/SalePrint.h"

#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/GridExport.h"
#include "printing/logic/Report.h"
#include "printing/windows/ShowReportFile.h"
#include "printing/windows/designer/OpenReportDesigner.h"

bool prepareCustomerDocumentReport(Tdata &data, Report &report, const DocumentKindInfo &kind, const QString &number,
                                   const QString &customerName, const QString &title)
{
    Result<ReportDataSet> rows = sales::customerDocumentPrintRows(data, kind, number);
    // The comma operator shows the error and then makes the function return false.
    if (!rows) return showError(rows.error()), false;
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return showError(header.error()), false;
    report.setTitle(title);
    report.addDataSet(*rows);
    report.addDataSet(*header);
    // The document's rows ("report_ado") drive the report; the company header is a second data
    // set.
    report.setMasterDataSet(QStringLiteral("report_ado"));
    // The sale's report functions are reused: getchm() returns `customerName`, and the others look
    // things up in the data.
    const ReportFunctions functions = sales::saleReportFunctions(data, customerName);
    for (auto it = functions.functions.cbegin(); it != functions.functions.cend(); ++it)
        report.addFunction(it.key(), it.value());
    return true;
}

void printCustomerDocument(Tdata &data, const DocumentKindInfo &kind, const QString &number,
                           const QString &customerName, const QString &title, const QString &templatePath,
                           PreviewPageSetup pageSetup, QWidget *parent)
{
    // A document that has not been saved has no number, so nothing is printed and no message is
    // shown.
    if (number.trimmed().isEmpty()) return;
    Report report;
    if (!prepareCustomerDocumentReport(data, report, kind, number, customerName, title)) return;
    ShowReportFile(report, templatePath, parent, pageSetup);
}

void designCustomerDocument(Tdata &data, const DocumentKindInfo &kind, const QString &number,
                            const QString &customerName, const QString &templatePath, QWidget *parent)
{
    // There is no empty-number check here, so the designer can open on a new document.
    Result<ReportDataSet> rows = sales::customerDocumentPrintRows(data, kind, number);
    if (!rows) return showError(rows.error());
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return showError(header.error());
    // The designer gets the same two data sets and the same functions as the print, but no title.
    openReportDesigner(parent, templatePath, {*rows, *header}, sales::saleReportFunctions(data, customerName));
}

bool prepareCustomerStatement(Tdata &data, Report &report, const DocumentKindInfo &kind, const LookupFilter &filter,
                              const QString &title)
{
    // The listed documents ("ADOQuery1") and their totals come from the same filter, so they
    // match.
    Result<ReportDataSet> rows = sales::documentStatementDataSet(data, kind, filter);
    if (!rows) return showError(rows.error()), false;
    Result<ReportDataSet> totals = sales::documentStatementTotals(data, kind, filter);
    if (!totals) return showError(totals.error()), false;
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return showError(header.error()), false;
    report.setTitle(title);
    report.addDataSet(*rows);
    report.addDataSet(*totals);
    report.addDataSet(*header);
    report.setMasterDataSet(QStringLiteral("ADOQuery1"));
    // The filter's dates are copied into the lambdas, so the functions still work after `filter`
    // is gone.
    report.addFunction(QStringLiteral("getqsrq"), [from = filter.dateFrom](const QVariantList &) { return from; });
    report.addFunction(QStringLiteral("getzzrq"), [to = filter.dateTo](const QVariantList &) { return to; });
    return true;
}

void printCustomerStatement(Tdata &data, const DocumentKindInfo &kind, const LookupFilter &filter, const QString &title,
                            const QString &templatePath, QWidget *parent)
{
    Report report;
    // The statement preview always opens without page set-up.
    if (prepareCustomerStatement(data, report, kind, filter, title))
        ShowReportFile(report, templatePath, parent, PreviewPageSetup::NotOffered);
}

void exportCustomerReturn(Tdata &data, const QString &number)
{
    // The return's lines are exported through their SQL statement under the name "销售退货明细".
    exportStatementRows(data, sales::customerReturnExportStatement(number), QStringLiteral("销售退货明细"));
}
