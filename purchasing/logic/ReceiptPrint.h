#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/report/ReportDataSet.h"
#include "foundation/logic/report/designer/ReportDesignBinding.h"

#include <QString>

class Tdata;

namespace purchasing {

// The template of a receipt's detail print, relative to the program folder.
inline QString receiptTemplate()
{
    return QStringLiteral("qmfrf/printreport_input_modi_new_1.frf");
}
// The template of the lookup's statement print.
inline QString receiptStatementTemplate()
{
    return QStringLiteral("qmfrf/printreport_sub_input.frf");
}
// The rows of one receipt's detail print (report_ado): supplier, number and every line in 序号 order. A receipt
// whose supplier is no longer in 供应商 still prints, under the name it was saved with.
Result<ReportDataSet> receiptPrintRows(const Tdata &data, const QString &number);
// The functions the document prints offer: gettxm(品名) the trimmed 备注 (bar code) of the product of that name,
// getchm() the customer of `partyName` in 客户 or the name itself, NtoC(amount) the amount in capital words.
ReportFunctions receiptReportFunctions(const Tdata &data, const QString &partyName);

// A supplier found from a typed text: the one whose code or name contains it, when exactly one does.
struct SupplierRow {
    QString code;
    QString name;
};
Result<std::optional<SupplierRow>> findSupplier(const Tdata &data, const QString &text);

} // namespace purchasing
