#pragma once

#include "reports/logic/AnalysisKinds.h"

namespace reports {

// The customer or supplier summary's rows: with per-row subqueries (reshaped false) or common table expressions.
SqlStatement summarySelect(AnalysisKind kind, const AnalysisRequest &r, bool reshaped);
// The insert that fills the summary's scratch table from the reshaped select.
SqlStatement summaryFill(AnalysisKind kind, const AnalysisRequest &r, const QString &table, const QString &columns);

} // namespace reports
