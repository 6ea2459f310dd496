#include "masterdata/windows/PartyOutput.h"

#include "foundation/logic/products/ProductSearch.h"
#include "foundation/logic/report/Report.h"
#include "foundation/logic/report/ReportDataSet.h"
#include "foundation/windows/DataGrid.h"
#include "foundation/windows/GridExport.h"
#include "foundation/windows/Prompts.h"
#include "foundation/windows/ShowReportFile.h"

namespace masterdata {

void exportPartyGrid(Tdata &data, DataGrid *grid, const QString &defaultName)
{
    if (gridHasRowsToExport(grid)) ExportGridToExcel(data, defaultName, grid);
}

void showPartyReport(QWidget *parent, Tdata &data, const QString &templateFile, const QString &title,
                     const SqlStatement &rows)
{
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return showError(header.error());
    Result<ReportDataSet> list = ReportDataSet::fromStatement(QStringLiteral("list"), data, rows.sql, rows.values);
    if (!list) return showError(list.error());
    Report report;
    report.setTitle(title);
    report.addDataSet(*header);
    report.addDataSet(*list);
    report.setMasterDataSet(QStringLiteral("list"));
    ShowReportFile(report, QStringLiteral("qmfrf/") + templateFile, parent);
}

} // namespace masterdata
