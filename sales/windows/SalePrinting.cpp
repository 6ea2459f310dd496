/*
 * Builds reports from the sale queries and hands them to `ShowReportFile`. A single sale prints
 * through the template named by the account setting or through the fixed detail template; a
 * statement covers the lookup's filter. Any failing query shows its error, and nothing is
 * previewed.
 */
#include "sales/windows/SalePrinting.h"

#include "sales/logic/SalePrint.h"

#include "foundation/logic/settings/AccountSettings.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/GridExport.h"
#include "printing/logic/Report.h"
#include "printing/windows/ShowReportFile.h"

// The rows query runs first and then the header query; the first failure is shown and returns
// false before the report is touched.
bool prepareSaleReport(Tdata &data, Report &report, const QString &number, const QString &customerName)
{
    Result<ReportDataSet> rows = sales::salePrintDataSet(data, number);
    // The comma operator shows the error, then yields false.
    if (!rows) return showError(rows.error()), false;
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return showError(header.error()), false;
    report.setTitle(QStringLiteral("商品销售信息报表"));
    report.addDataSet(*rows);
    report.addDataSet(*header);
    report.setMasterDataSet(QStringLiteral("report_ado"));
    const ReportFunctions functions = sales::saleReportFunctions(data, customerName);
    // Each report function is registered under its map key.
    for (auto it = functions.functions.cbegin(); it != functions.functions.cend(); ++it)
        report.addFunction(it.key(), it.value());
    return true;
}

void printSale(Tdata &data, const QString &number, const QString &customerName, QWidget *parent)
{
    Report report;
    // The setting is read at each print, so a style saved by the style dialog applies to the next
    // print.
    if (!prepareSaleReport(data, report, number, customerName)) return;
    const QString chosen =
        TAccountSettings::forOpenSet().read(TAccountSettings::PrintTemplate, QStringLiteral("printreport3_new_01.frf"));
    ShowReportFile(report, sales::saleTemplateOfSetting(chosen), parent);
}

void printSaleDetail(Tdata &data, const QString &number, const QString &customerName, QWidget *parent)
{
    Report report;
    if (!prepareSaleReport(data, report, number, customerName)) return;
    // Same data as `printSale`, but a fixed template and a preview without page set-up.
    ShowReportFile(report, sales::saleDetailTemplate(), parent, PreviewPageSetup::NotOffered);
}

void printSaleStatement(Tdata &data, const LookupFilter &filter, QWidget *parent)
{
    // All three queries must succeed before any report is built.
    Result<ReportDataSet> rows = sales::saleStatementDataSet(data, filter);
    if (!rows) return showError(rows.error());
    Result<ReportDataSet> totals = sales::saleStatementTotals(data, filter);
    if (!totals) return showError(totals.error());
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return showError(header.error());
    Report report;
    report.setTitle(QStringLiteral("商品销售信息报表"));
    report.addDataSet(*rows);
    report.addDataSet(*totals);
    report.addDataSet(*header);
    report.setMasterDataSet(QStringLiteral("ADOQuery1"));
    // Both functions ignore their arguments and return the filter's date bounds, captured by
    // value.
    report.addFunction(QStringLiteral("getqsrq"), [from = filter.dateFrom](const QVariantList &) { return from; });
    report.addFunction(QStringLiteral("getzzrq"), [to = filter.dateTo](const QVariantList &) { return to; });
    ShowReportFile(report, sales::saleStatementTemplate(), parent, PreviewPageSetup::NotOffered);
}

void exportSale(Tdata &data, const QString &number)
{
    exportStatementRows(data, sales::saleExportStatement(number), QStringLiteral("销售明细"));
}
