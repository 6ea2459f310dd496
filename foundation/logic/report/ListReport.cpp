/*
 * Builds a report whose master data set is the shown list model, named "list", with the company
 * header data set added first.
 */
#include "foundation/logic/report/ListReport.h"

Result<Report> makeListReport(const Tdata &data, QSqlQueryModel &list, const QString &title)
{
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return header.error();
    Report report;
    report.setTitle(title);
    report.addDataSet(header.value());
    report.addDataSet(ReportDataSet::fromModel(QStringLiteral("list"), list));
    report.setMasterDataSet(QStringLiteral("list"));
    return report;
}
