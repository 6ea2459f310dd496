#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/documents/DocumentActions.h"
#include "printing/logic/ReportDataSet.h"

#include <QString>

class Tdata;

namespace sales {

// The templates of the customer orders' and returns' prints and of the returns' statement.
inline QString customerOrderTemplate()
{
    return QStringLiteral("qmfrf/khspddgl_report_modi_new_1.frf");
}
inline QString customerReturnTemplate()
{
    return QStringLiteral("qmfrf/khthgl_report_modi_new_1.frf");
}
inline QString customerReturnStatementTemplate()
{
    return QStringLiteral("qmfrf/printreport_th_main.frf");
}

// One customer order's or return's print rows (data set "report_ado"): the customer and phone, number, account,
// total, operator and every line in 序号 order. A document whose customer is no longer in 客户 still prints,
// under the name it was saved with.
Result<ReportDataSet> customerDocumentPrintRows(const Tdata &data, const DocumentKindInfo &kind, const QString &number);
// The statement of a lookup's list of the kind (data set "ADOQuery1": 单号, 发票号, 客户名称, 数量合计, 金额合计)
// and its totals ("ADOQuery2"); a sort column outside the fixed list is refused.
Result<ReportDataSet> documentStatementDataSet(const Tdata &data, const DocumentKindInfo &kind,
                                               const LookupFilter &filter);
// A return's lines as 导出表格数据 writes them.
SqlStatement customerReturnExportStatement(const QString &number);
Result<ReportDataSet> documentStatementTotals(const Tdata &data, const DocumentKindInfo &kind,
                                              const LookupFilter &filter);

} // namespace sales
