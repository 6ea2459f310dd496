#pragma once

#include "printing/logic/ReportDocument.h"
#include "printing/logic/ReportEvaluator.h"

// Places the template's bands on pages of the given settings and fills in their objects' values. A band grows
// where a wrapping memo (or row of fields) needs more lines than its height shows (never beyond one page), and a
// page breaks before a band that no longer fits above the page footer. `master` is the set the
// MasterData band repeats (null: the band is left out). Fails with the first expression that does not
// evaluate, naming the template line.
Result<ReportDocument> layoutReport(const ReportTemplate &reportTemplate, const ReportPageSettings &page,
                                    const ReportDataSet *master, ReportEvaluator &evaluator);
