#pragma once

#include "foundation/logic/Result.h"

#include <QString>

class QSqlQueryModel;
class Report;
class Tdata;

namespace finance {

// A register's printout: the company header (report_set_ado), the listed rows as the master set "list", the
// title, and the functions getqsrq and getzzrq giving the period as "yyyy-mm-dd".
Result<void> prepareDatedList(Report &report, const Tdata &data, QSqlQueryModel &list, const QString &title,
                              const QString &from, const QString &to);

} // namespace finance
