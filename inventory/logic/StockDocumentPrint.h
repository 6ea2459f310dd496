#pragma once

#include "foundation/logic/Result.h"
#include "printing/logic/Report.h"
#include "printing/logic/ReportDataSet.h"
#include "printing/logic/designer/ReportDesignBinding.h"

#include <QString>

class Tdata;

namespace inventory {

// The templates, relative to the program folder.
inline QString stocktakeTemplate()
{
    return QStringLiteral("qmfrf/pdzl_report.frf");
}
inline QString transferTemplate()
{
    return QStringLiteral("qmfrf/printreport_dbd.frf");
}
inline QString lendingTemplate()
{
    return QStringLiteral("qmfrf/jhgh_report_modi1_new_1.frf");
}

// Print rows ("report_ado") of one stocktaking sheet and of one transfer, in 序号 order; 审核状态 is
// "已审核" or "未审核".
Result<ReportDataSet> stocktakePrintDataSet(const Tdata &data, const QString &number);
Result<ReportDataSet> transferPrintDataSet(const Tdata &data, const QString &number);

// A stock document's report: its rows, the company header ("report_set_ado") and the functions NtoC(amount),
// gettxm(品名) the bar code, getchm() the party's name as given, getghrq() the promised return period.
Result<Report> stockDocumentReport(const Tdata &data, const ReportDataSet &rows, const QString &title,
                                   const QString &partyName, const QString &returnPeriod = {});
ReportFunctions stockReportFunctions(const Tdata &data, const QString &partyName, const QString &returnPeriod);

} // namespace inventory
