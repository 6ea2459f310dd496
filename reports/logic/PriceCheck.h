#pragma once

#include "reports/logic/ReportRunner.h"

#include <QString>

#include <memory>
#include <optional>

namespace reports {

// The price column of 商品 a customer's 性质 names: 价格6 … 价格10 name 价格六 … 价格十, every other known kind
// its own column; empty for a kind that names none.
QString priceColumnOfKind(const QString &kind);
// The normal amount of a line: unit price × quantity in the set's decimal mask, as the comparison reads it.
double normalAmount(double unitPrice, double quantity, const QString &mask);
// A line is listed when its stored amount is below its normal amount.
bool isUnderPriced(double amount, double normal);

struct PriceCheckTally {
    qint64 lines = 0;   // lines examined
    qint64 listed = 0;  // rows written to jgshb
    qint64 skipped = 0; // lines without customer, product, known kind or price
};

QList<ReportColumn> priceCheckColumns();
// One check, one transaction: jgshb emptied, the period's sales lines (saved and approved) read with their
// customer and product in one statement, each under-priced line written in 单号 and 序号 order by one prepared
// insert, progress every 1,000 lines; then the rows are read. The tally is filled when the work ends.
ReportJob priceCheckJob(const QString &from, const QString &to, const QString &mask,
                        std::shared_ptr<PriceCheckTally> tally);
// The closing message when lines were skipped; empty when none was.
QString skippedLinesMessage(const PriceCheckTally &tally);

} // namespace reports

class Tdata;
namespace reports {
// The number of sales lines (saved and approved) a check of the period examines: the progress bar's maximum.
Result<qint64> priceCheckLineCount(const Tdata &data, const QString &from, const QString &to);
// The approval flag of a sales document: true approved, false saved; nothing when there is no such document.
Result<std::optional<bool>> saleApproved(const Tdata &data, const QString &number);
} // namespace reports
