#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/documents/DocumentActions.h"
#include "printing/logic/ReportDataSet.h"

#include <QString>

class Tdata;

namespace purchasing {

// The rows of one receipt's print (data set "report_ado"): supplier, phone, number, the lines in 序号 order.
Result<ReportDataSet> receiptPrintDataSet(const Tdata &data, const QString &number);
// A receipt's or return's stored lines as 导出表格数据 writes them (数量 in smallest units, the remark and the
// production date included).
SqlStatement purchaseExportStatement(const DocumentKindInfo &kind, const QString &number);
// A lookup's statement print (打印对账单) of receipts or returns: 单号, 备注, 公司名, 数量合计 and 金额合计 of the
// listed documents (data set "ADOQuery1") in the filter's sort order (单号 when none is chosen).
Result<ReportDataSet> purchaseStatementDataSet(const Tdata &data, const DocumentKindInfo &kind,
                                               const LookupFilter &filter);
Result<ReportDataSet> receiptStatementDataSet(const Tdata &data, const LookupFilter &filter);
// Report function gettxm: the trimmed bar code (备注) of the product with that name, "" when there is none.
QString productBarcodeByName(const Tdata &data, const QString &name);
// Report function getchm: the customer's name when a customer has it, else the name as given.
QString customerNameOrTyped(const Tdata &data, const QString &name);

} // namespace purchasing
