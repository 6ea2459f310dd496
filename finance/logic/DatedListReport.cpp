/*
 * Fills a Report for a register's printout: the company header and the caller's model as master
 * set "list", with the title and the period's two ends returned by named functions.
 */
#include "finance/logic/DatedListReport.h"

#include "printing/logic/Report.h"
#include "printing/logic/ReportDataSet.h"

namespace finance {

Result<void> prepareDatedList(Report &report, const Tdata &data, QSqlQueryModel &list, const QString &title,
                              const QString &from, const QString &to)
{
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    // A failed header read returns before the report is touched.
    if (!header) return header.error();
    report.setTitle(title);
    report.addDataSet(*header);
    report.addDataSet(ReportDataSet::fromModel(QStringLiteral("list"), list));
    report.setMasterDataSet(QStringLiteral("list"));
    report.addFunction(QStringLiteral("getqsrq"), [from](const QVariantList &) { return from; });
    report.addFunction(QStringLiteral("getzzrq"), [to](const QVariantList &) { return to; });
    return {};
}

} // namespace finance
