#pragma once

#include "printing/logic/ReportDataSet.h"
#include "printing/logic/ReportExpression.h"

#include <QHash>

#include <functional>

// A function a printing window offers to its templates; it gets its arguments already evaluated.
using ReportFunction = std::function<QVariant(const QVariantList &arguments)>;

// Where an expression is evaluated: the master row it sees and the rows its aggregates run over.
struct ReportScope {
    const ReportDataSet *master = nullptr;
    int row = -1;            // current row of the master set (-1: none)
    int first = 0, last = 0; // SUM, COUNT, AVG, MIN, MAX run over the master rows [first, last)
    int page = 1, totalPages = 1;
};

// Evaluates parsed expressions against named data sets, variables and functions (all names without regard to
// case). Built-in functions: IF(c, a, b), SUM/AVG/MIN/MAX(x), COUNT(), FORMATFLOAT('#,##0.00', x),
// FORMATDATETIME('yyyy-MM-dd', d), ROUND(x, n), TRIM(s), NTOC(amount) in Chinese capitals, GETDATE() today.
// A function the window registers under the same name replaces the built-in one.
class ReportEvaluator {
  public:
    ReportEvaluator(const QList<const ReportDataSet *> &dataSets, const QHash<QString, ReportFunction> &functions,
                    const QHash<QString, QVariant> &variables);

    void setScope(const ReportScope &scope) { m_scope = scope; }
    const ReportDataSet *dataSet(const QString &name) const { return m_dataSets.value(name.toLower()); }
    const ReportScope &scope() const { return m_scope; }

    // Fails with "未知的字段: …", "未知的数据集: …", "未知的函数: …" or a message about the arguments.
    Result<QVariant> evaluate(const ReportExpr &expr);
    // Memo text with every [expression] replaced by its value as text.
    Result<QString> text(const std::vector<ReportTextPart> &parts);

    // How a value prints: whole numbers without decimals, others in shortest form, dates as yyyy-MM-dd.
    static QString toText(const QVariant &value);
    // Delphi-style number masks: 0 a digit always shown, # a digit shown when needed, "," thousands.
    static QString formatFloat(const QString &mask, double value);

  private:
    Result<QVariant> name(const QString &name);
    Result<QVariant> field(const QString &dataset, const QString &column);
    Result<QVariant> unary(const ReportExpr &expr);
    Result<QVariant> binary(const ReportExpr &expr);
    Result<QVariant> call(const ReportExpr &expr);
    Result<QVariant> aggregate(const QString &function, const ReportExpr &expr);
    Result<QVariant> builtin(const QString &function, const QVariantList &args);

    QHash<QString, const ReportDataSet *> m_dataSets;
    QHash<QString, ReportFunction> m_functions;
    QHash<QString, QVariant> m_variables;
    ReportScope m_scope;
};
