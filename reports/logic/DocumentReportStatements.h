#pragma once

#include "reports/logic/DocumentReportKinds.h"
#include "reports/logic/ReportRunner.h"

#include <QString>

#include <optional>

namespace reports {

// The boxes of a document report window, as typed (trimmed here).
struct DocumentReportFilter {
    QString from, to; // "yyyy-mm-dd", both ends included
    QString partner, product, location;
};
// A category chosen in the tree: the root (every product that has a category) or one code exactly.
struct CategoryPick {
    bool root = true;
    QString code;
};

// The grid's columns of a view (hidden ones are grouped by but not shown).
QList<ReportColumn> documentReportColumns(const DocumentReportKind &kind, DocumentReportView view, bool categoryRun);
// The one aggregate statement of a view: a filter run (no category) or a category run. Every box, date and
// code is a bound value.
ReportJob documentReportJob(const DocumentReportKind &kind, DocumentReportView view, const DocumentReportFilter &filter,
                            const std::optional<CategoryPick> &category = std::nullopt);

} // namespace reports
