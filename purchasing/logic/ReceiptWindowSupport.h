#pragma once

#include "foundation/logic/Result.h"
#include "printing/logic/designer/ReportDesignBinding.h"

#include <QList>
#include <QString>

#include <optional>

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
// The functions a receipt's print offers its template: gettxm(品名), getchm() for the supplier name the window
// shows, NtoC(amount) the amount in capital words; and the variable 单据日期 (the receipt's date).
ReportFunctions receiptReportFunctions(const Tdata &data, const QString &partyName, const QString &date);

// A supplier found from a typed text: the one whose code or name contains it, when exactly one does.
struct SupplierRow {
    QString code;
    QString name;
};
// The suppliers whose 编码 or 公司名 contains the text, by 编码 (at most `limit`).
Result<QList<SupplierRow>> searchSuppliers(const Tdata &data, const QString &text, int limit = 50);

} // namespace purchasing
