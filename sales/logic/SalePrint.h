#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/database/SqlStatement.h"
#include "foundation/logic/documents/DocumentActions.h"
#include "printing/logic/ReportDataSet.h"
#include "printing/logic/designer/ReportDesignBinding.h"

#include <QString>
#include <QStringList>

class Tdata;

namespace sales {

// The print styles of the chooser, rb1 to rb7 in order: printreport3_new_01.frf … _06.frf and zdy.frf.
QStringList saleTemplateFiles();
// The chooser's button (0 to 6) for the file the setting names; 0 when no style has that file.
int saleStyleOfFile(const QString &file);
// The template the "打印报表" setting names, relative to the program folder: "qmfrf/" + the name when it is a
// plain file name ending in ".frf" (no folder, no ".."), else the first style. Nothing outside qmfrf/ is read.
QString saleTemplateOfSetting(const QString &setting);
// The lookup's detail and statement templates.
inline QString saleDetailTemplate()
{
    return QStringLiteral("qmfrf/printreport3_new.frf");
}
inline QString saleStatementTemplate()
{
    return QStringLiteral("qmfrf/printreport_main.frf");
}

// One sale's print rows (data set "report_ado"): customer, phone, the lines in 序号 order with their products.
Result<ReportDataSet> salePrintDataSet(const Tdata &data, const QString &number);
// The sale's lines as 导出当前数据 writes them ("销售明细").
SqlStatement saleExportStatement(const QString &number);
// The WHERE of a customer document lookup's filter, shared by the statement prints of the sale and of the customer
// documents: the period, and 客户编码, 客户名称, 备注 and 单号 containing the filter's texts.
SqlStatement lookupFilterWhere(const LookupFilter &filter);
// The lookup's statement: the listed sales (data set "ADOQuery1", the till's included) and their totals
// ("ADOQuery2").
Result<ReportDataSet> saleStatementDataSet(const Tdata &data, const LookupFilter &filter);
Result<ReportDataSet> saleStatementTotals(const Tdata &data, const LookupFilter &filter);

// The report functions of a sale's print: NtoC(amount), gettxm(品名) the bar code, getchm() the customer's name
// (or the text shown when no customer has it), getsjm(品名) the quick code, getywydh(业务员) the phone.
ReportFunctions saleReportFunctions(const Tdata &data, const QString &customerName);
QString productQuickCodeByName(const Tdata &data, const QString &name);
QString salesmanPhone(const Tdata &data, const QString &name);

} // namespace sales
