#pragma once

#include "reports/logic/DocumentReportStatements.h"
#include "reports/logic/ReportRunner.h"

#include <QString>
#include <QStringList>

class Tdata;

#include <optional>

namespace reports {

enum class AnalysisKind {
    CustomerMargin,
    ProductMargin,
    SalesPromotion,
    PurchasePromotion,
    CustomerSummary,
    SupplierSummary
};
enum class CostMethod { WeightedAverage, LastPrice };
enum class PartyBox { None, Customer, Supplier };
enum class CostChoice { None, WeightedOnly, Both };

// One analysis window: its class, captions, boxes and finder differences.
struct AnalysisKindInfo {
    AnalysisKind kind;
    QString windowClass;
    QString title;
    QString heading;
    QString right;
    PartyBox party = PartyBox::None;
    QString partyLabel;
    bool areaAndSalesman = false;
    CostChoice cost = CostChoice::None;
    bool finderSearchOnChange = false;
    bool finderHideButton = false;
    bool bracketTestOnRun = true; // else the product box is checked when Edit4 changes (and runs go ahead)
    QString labelField;           // the column whose footer reads "合计："
};

const QList<AnalysisKindInfo> &analysisKinds();
const AnalysisKindInfo *analysisKind(const QString &windowClass);
const AnalysisKindInfo &analysisKind(AnalysisKind kind);

struct AnalysisFilter {
    QString from, to; // "yyyy-mm-dd", both ends included
    QString product;  // Edit1
    QString party;    // Edit4
    QString area;     // ComboBox1
    QString salesman; // ComboBox3
};
struct AnalysisRequest {
    AnalysisFilter filter;
    CostMethod cost = CostMethod::WeightedAverage;
    std::optional<CategoryPick> category; // set: the category run
};

// The items FillFilterCombo appends: kind 1 the salesmen by name, kind 2 every distinct non-empty 所处片区.
Result<QStringList> filterComboItems(const Tdata &data, int kind);

// True when the product box holds "[" or "]" (the bracket warning stops the run).
bool hasBracket(const QString &productText);
QList<ReportColumn> analysisColumns(AnalysisKind kind);
// The run: a select (gross margin, promotions) or the scratch table's delete, insert … select and read, with the
// per-row subqueries as common table expressions. Every box, date and code is a bound value.
ReportJob analysisJob(AnalysisKind kind, const AnalysisRequest &request);
// The select of the run (for the summaries, the select that fills the scratch table), as the run writes it.
SqlStatement analysisSelect(AnalysisKind kind, const AnalysisRequest &request);
// The same rows from per-row subqueries, as the statement was first written (kept to check the reshaped form).
SqlStatement analysisSubquerySelect(AnalysisKind kind, const AnalysisRequest &request);

} // namespace reports
