#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "printing/logic/Report.h"
#include "printing/logic/ReportDataSet.h"

#include <QString>

class Tdata;

namespace purchasing {

// The templates of the detail prints of returns and orders, relative to the program folder.
inline QString returnTemplate()
{
    return QStringLiteral("qmfrf/printreport_return_modi_new_1.frf");
}
inline QString orderTemplate()
{
    return QStringLiteral("qmfrf/cggl_report_modi_new_1.frf");
}
// The template of the returns' statement (打印对账单).
inline QString returnStatementTemplate()
{
    return QStringLiteral("qmfrf/printreport_sub_input2.frf");
}
// The rows of one document's detail print (report_ado): supplier and phone, number, dates, and every line in
// 序号 order with its location as 仓库. A document whose supplier is no longer in 供应商 still prints, under
// the name it was saved with.
Result<ReportDataSet> purchaseDocumentPrintRows(const Tdata &data, const DocumentKindInfo &kind, const QString &number);
// The detail print ready for its template: the rows above (master), the company header, the report functions
// (getchm() starting from the supplier name the document was saved with) and the title.
Result<Report> purchaseDocumentReport(const Tdata &data, const DocumentKindInfo &kind, const QString &number,
                                      const QString &title);

} // namespace purchasing
