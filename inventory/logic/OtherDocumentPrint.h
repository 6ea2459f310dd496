#pragma once

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "printing/logic/Report.h"

#include <QString>

class Tdata;

namespace inventory {

// The detail print of an other issue or receipt: its template, relative to the program folder, and title.
QString otherDocumentTemplate(const DocumentKindInfo &kind);
QString otherDocumentTitle(const DocumentKindInfo &kind);
// The detail print ready for its template: report_ado (the lines in 序号 order with the head's total and
// operator; 备注 is the line's, or the head's when `headRemark`), report_set_ado (the company header) and the
// functions NtoC, gettxm and getchm (the head's party name as saved, kept when no customer has it).
Result<Report> otherDocumentReport(const Tdata &data, const DocumentKindInfo &kind, const QString &number,
                                   bool headRemark = false);

} // namespace inventory
