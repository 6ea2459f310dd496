/*
 * Output helpers for the party lists: an Excel export that runs only when the grid has rows, and a
 * report preview over a company header data set plus the statement's rows as the master "list"
 * data set.
 */
#include "masterdata/windows/PartyOutput.h"

#include "foundation/logic/products/ProductSearch.h"
#include "foundation/windows/dialogs/Prompts.h"
#include "foundation/windows/lists/DataGrid.h"
#include "foundation/windows/lists/GridExport.h"
#include "printing/logic/Report.h"
#include "printing/logic/ReportDataSet.h"
#include "printing/windows/ShowReportFile.h"

namespace masterdata {

void exportPartyGrid(Tdata &data, DataGrid *grid, const QString &defaultName)
{
    // gridHasRowsToExport decides alone; when it returns false nothing is exported here.
    if (gridHasRowsToExport(grid)) ExportGridToExcel(data, defaultName, grid);
}

void showPartyReport(QWidget *parent, Tdata &data, const QString &templateFile, const QString &title,
                     const SqlStatement &rows, PreviewPageSetup pageSetup)
{
    // If either data set fails, the error is shown and no report is built or previewed.
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return showError(header.error());
    Result<ReportDataSet> list = ReportDataSet::fromStatement(QStringLiteral("list"), data, rows.sql, rows.values);
    if (!list) return showError(list.error());
    Report report;
    report.setTitle(title);
    report.addDataSet(*header);
    report.addDataSet(*list);
    report.setMasterDataSet(QStringLiteral("list"));
    // The template path is relative, under the qmfrf/ folder.
    ShowReportFile(report, QStringLiteral("qmfrf/") + templateFile, parent, pageSetup);
}

} // namespace masterdata
