/*
 * Builds the generic list report: the company header set, then the list's rows as master set
 * "list", under the caller's title.
 */
#include "printing/logic/ListReport.h"

Result<Report> makeListReport(const Tdata &data, QSqlQueryModel &list, const QString &title,
                              const QStringList &summableColumns)
{
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    // A failed header read returns its error, and no report is built.
    if (!header) return header.error();
    Report report;
    report.setTitle(title);
    report.addDataSet(header.value());
    ReportDataSet rows = ReportDataSet::fromModel(QStringLiteral("list"), list);
    rows.setSummableColumns(summableColumns);
    report.addDataSet(rows);
    report.setMasterDataSet(QStringLiteral("list"));
    return report;
}
