#pragma once

#include "printing/logic/Report.h"

class QSqlQueryModel;
class Tdata;

// The template of the generic list printout, relative to the program folder.
inline QString listReportTemplate()
{
    return QStringLiteral("qmfrf/通用列表.frf");
}

// The generic list printout's data: the company header (report_set_ado) and every row of the list as the
// master set "list", its columns side by side under their names, money in the list's mask. The totals row
// sums only the summable columns (quantities, amounts). Fails when the header cannot be read.
Result<Report> makeListReport(const Tdata &data, QSqlQueryModel &list, const QString &title,
                              const QStringList &summableColumns);
