#pragma once

#include "foundation/logic/Result.h"
#include "inventory/logic/Borrowers.h"
#include "printing/logic/Report.h"
#include "printing/logic/ReportDataSet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Tdata;

namespace inventory {

// Borrowers whose code or name contains the text, by name.
Result<QList<Borrower>> findBorrowers(const Tdata &data, const QString &text);
// The borrower with exactly this code; nullopt when none.
Result<std::optional<Borrower>> borrowerByCode(const Tdata &data, const QString &code);
// The borrower's outstanding loans: unapproved documents saved as "借出", oldest first.
Result<QStringList> openLoanNumbers(const Tdata &data, const QString &borrowerCode);
// One lending document's print rows (data set "report_ado"): the borrower's name, phone and address, the head's
// 管理性质 (帐户), promised period (归还日期), remark (摘要) and 发票号, and the lines.
// A document whose borrower was deleted keeps its lines and the name it carries.
Result<ReportDataSet> lendingPrintDataSet(const Tdata &data, const QString &number);
// The lending print (商品借出归还信息报表) of one document: its rows, the company header and the functions, with
// getchm() the borrower's name as given and getghrq() the promised return period.
Result<Report> lendingReport(const Tdata &data, const QString &number, const QString &borrowerName,
                             const QString &returnPeriod);

} // namespace inventory
