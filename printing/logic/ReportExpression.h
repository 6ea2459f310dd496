#pragma once

#include "foundation/logic/Result.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// One node of a parsed report expression. Expressions are parsed once, when the template is read.
struct ReportExpr {
    enum class Kind { Literal, Field, Name, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    QVariant value;  // Literal
    QString dataset; // Field: the data set's name
    QString name;    // Field: the column; Name: a bare name; Call: the function; Unary/Binary: the operator
    std::vector<std::shared_ptr<const ReportExpr>> args;
};
using ReportExprPtr = std::shared_ptr<const ReportExpr>;

// Parses one expression:
//   literals      12  3.5  'text' ('' inside a literal is one quote)
//   fields        dataset."column"   (the column may also be a plain name: dataset.column)
//   names         a variable, a column of the master data set, or PAGE, TOTALPAGES, LINE, DATE, TIME
//   operators     + - * /  = <> < > <= >=  AND OR NOT  ( )  and [ ] as brackets
//   calls         NAME(arg, ...) with names matched without regard to case
// Fails with a message naming the position of the fault; an expression longer than 1,000 characters or nested
// deeper than 32 levels (brackets, calls, NOT, signs) is refused.
Result<ReportExprPtr> parseReportExpression(const QString &text);

// A piece of memo text: literal text, or an expression written between [ and ].
struct ReportTextPart {
    QString literal;
    ReportExprPtr expr; // null for literal text
};
// Splits memo text into literal pieces and [expressions]; brackets nest, quotes are respected.
Result<std::vector<ReportTextPart>> parseReportText(const QString &text);
