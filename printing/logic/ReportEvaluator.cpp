/*
 * Turns parsed report expressions into values and printed text. The constructor lowercases every
 * data set, function and variable name so that lookups ignore case. A caller sets a ReportScope,
 * which gives the master set, the current row, the aggregate row range and page numbers. It then
 * calls evaluate or text, which recurse through the tree by node kind. Values flow as QVariants,
 * with failures carried as Result errors. aggregate temporarily rewrites the scope's row and
 * restores it before returning, so the caller's scope is unchanged afterwards. toText and
 * formatFloat are static and need no data.
 */
#include "printing/logic/ReportEvaluator.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/text/Money.h"
#include "foundation/logic/text/VariantNumbers.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <optional>

namespace {

// Booleans count as numbers, so TRUE adds as 1 and compares numerically.
bool isNumeric(const QVariant &v)
{
    return isNumericVariant(v) || v.metaType().id() == QMetaType::Bool;
}

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

// Empty values count as 0; text must read as a number.
Result<double> toNumber(const QVariant &v)
{
    // A null value goes on to the text branch and reads as empty, hence 0, so a missing field in
    // arithmetic acts as zero; " 12 " trims to 12.
    if (isNumeric(v)) return v.toDouble();
    const QString text = ReportEvaluator::toText(v).trimmed();
    if (text.isEmpty()) return 0.0;
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok) return makeError(QStringLiteral("报表表达式错误: '%1' 不是数字").arg(text));
    return d;
}

double roundHalfAway(double value, int decimals)
{
    const double factor = std::pow(10.0, decimals);
    const double scaled = value * factor;
    // Scaling and adding a tiny offset away from zero before rounding makes a half that binary
    // doubles store just below .5 round away from zero. For example, 2.675 * 100 lands just under
    // 267.5; the offset lifts it past, so ROUND(2.675, 2) gives 2.68, and -2.675 gives -2.68.
    return std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / factor;
}

QString lower(const QString &s)
{
    return s.toLower();
}

} // namespace

ReportEvaluator::ReportEvaluator(const QList<const ReportDataSet *> &dataSets,
                                 const QHash<QString, ReportFunction> &functions,
                                 const QHash<QString, QVariant> &variables)
{
    // QHash::insert replaces an existing key, so two names differing only in case keep the later
    // entry.
    for (const ReportDataSet *set : dataSets)
        m_dataSets.insert(lower(set->name()), set);
    for (auto it = functions.begin(); it != functions.end(); ++it)
        m_functions.insert(lower(it.key()), it.value());
    for (auto it = variables.begin(); it != variables.end(); ++it)
        m_variables.insert(lower(it.key()), it.value());
}

QString ReportEvaluator::toText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole values below 1e15 print through qint64 so 3.0 shows as "3"; other values use 15
        // significant digits, so 0.1 shows as "0.1" rather than a long binary expansion.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return value.toString();
    }
}

// The mask is split into a prefix, a number part made of the characters 0 # , and ., and a suffix.
// For "#,##0.00" and 1234.5, there are two required and two allowed decimals; "1234.50" gets a
// comma three places left of the point, giving "1,234.50". For "0.##" and 3, "3.00" loses both
// optional zeros and then the bare point, giving "3".
QString ReportEvaluator::formatFloat(const QString &mask, double value)
{
    const QString digits = QStringLiteral("0#,.");
    qsizetype begin = 0, end = mask.size();
    while (begin < mask.size() && !digits.contains(mask.at(begin)))
        ++begin;
    while (end > begin && !digits.contains(mask.at(end - 1)))
        --end;
    const QString number = mask.mid(begin, end - begin);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const QString decimalsMask = point < 0 ? QString() : number.mid(point + 1);
    const int required = int(decimalsMask.count(QLatin1Char('0')));
    const int allowed = int(decimalsMask.count(QLatin1Char('0')) + decimalsMask.count(QLatin1Char('#')));
    const double rounded = roundHalfAway(value, allowed);
    // A value that rounds to negative zero compares equal to 0, so replacing it with 0.0 keeps
    // "-0.00" from printing.
    QString text = QString::number(rounded == 0 ? 0.0 : rounded, 'f', allowed);
    for (int drop = allowed; drop > required && text.endsWith(QLatin1Char('0')); --drop)
        text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    if (number.left(point < 0 ? number.size() : point).contains(QLatin1Char(','))) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        qsizetype i = (dot < 0 ? text.size() : dot) - 3;
        // With a leading minus sign, stop is 1 so no comma is put right after the sign: "-123"
        // stays unchanged.
        const qsizetype stop = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        for (; i > stop; i -= 3)
            text.insert(i, QLatin1Char(','));
    }
    return mask.left(begin) + text + mask.mid(end);
}

Result<QString> ReportEvaluator::text(const std::vector<ReportTextPart> &parts)
{
    QString out;
    for (const ReportTextPart &part : parts) {
        if (!part.expr) {
            out += part.literal;
            continue;
        }
        // The first failing expression aborts the whole text, so a memo either prints completely
        // or reports one error.
        Result<QVariant> v = evaluate(*part.expr);
        if (!v) return v.error();
        out += toText(v.value());
    }
    return out;
}

Result<QVariant> ReportEvaluator::evaluate(const ReportExpr &expr)
{
    switch (expr.kind) {
    case ReportExpr::Kind::Literal:
        return expr.value;
    case ReportExpr::Kind::Field:
        return field(expr.dataset, expr.name);
    case ReportExpr::Kind::Name:
        return name(expr.name);
    case ReportExpr::Kind::Unary:
        return unary(expr);
    case ReportExpr::Kind::Binary:
        return binary(expr);
    case ReportExpr::Kind::Call:
        return call(expr);
    }
    return QVariant();
}

Result<QVariant> ReportEvaluator::name(const QString &name)
{
    const QString key = lower(name);
    if (m_variables.contains(key)) return m_variables.value(key);
    // Lookup order is variables first, then a column of the master row, then the page, totalpages,
    // line, date and time names. A variable or column called "page" therefore hides the page
    // number.
    if (m_scope.master) {
        const int column = m_scope.master->columnIndex(name);
        if (column >= 0) return m_scope.master->value(m_scope.row, column);
    }
    if (key == QLatin1String("page")) return QVariant(m_scope.page);
    if (key == QLatin1String("totalpages")) return QVariant(m_scope.totalPages);
    // Rows count from 0 in the scope, so LINE is 1 on the first master row.
    if (key == QLatin1String("line")) return QVariant(m_scope.row + 1);
    if (key == QLatin1String("date")) return QVariant(clock_seam::now().date());
    if (key == QLatin1String("time")) return QVariant(clock_seam::now().time());
    return makeError(QStringLiteral("未知的字段: %1").arg(name));
}

Result<QVariant> ReportEvaluator::field(const QString &dataset, const QString &column)
{
    const ReportDataSet *set = m_dataSets.value(lower(dataset));
    if (!set) return makeError(QStringLiteral("未知的数据集: %1").arg(dataset));
    const int index = set->columnIndex(column);
    if (index < 0) return makeError(QStringLiteral("未知的字段: %1.\"%2\"").arg(dataset, column));
    // Only the master set follows the scope's row; every other set is read at row 0, which suits
    // one-row sets such as the company header.
    return set->value(set == m_scope.master ? m_scope.row : 0, index);
}

Result<QVariant> ReportEvaluator::unary(const ReportExpr &expr)
{
    Result<QVariant> operand = evaluate(*expr.args[0]);
    if (!operand) return operand;
    // NOT takes the truth of any value; the signs need a number, and unary plus still converts
    // numeric text to a double.
    if (expr.name == QLatin1String("NOT")) return QVariant(!operand.value().toBool());
    Result<double> n = toNumber(operand.value());
    if (!n) return n.error();
    return QVariant(expr.name == QLatin1String("-") ? -n.value() : n.value());
}

Result<QVariant> ReportEvaluator::binary(const ReportExpr &expr)
{
    const QString &op = expr.name;
    Result<QVariant> left = evaluate(*expr.args[0]);
    if (!left) return left;
    // AND and OR skip the right side once the left decides the answer, so an error or costly call
    // there is never reached; otherwise the right side's truth is the result.
    if (op == QLatin1String("AND") && !left.value().toBool()) return QVariant(false);
    if (op == QLatin1String("OR") && left.value().toBool()) return QVariant(true);
    Result<QVariant> right = evaluate(*expr.args[1]);
    if (!right) return right;
    const QVariant &a = left.value(), &b = right.value();
    if (op == QLatin1String("AND") || op == QLatin1String("OR")) return QVariant(b.toBool());

    // + joins text unless both sides are numbers; comparisons compare text unless both are numbers.
    const bool numbers = !isText(a) && !isText(b) && (isNumeric(a) || a.isNull()) && (isNumeric(b) || b.isNull());
    if (op == QLatin1String("+") && !numbers) return QVariant(toText(a) + toText(b));
    static const QStringList comparisons = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                            QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
    const qsizetype comparison = comparisons.indexOf(op);
    if (comparison >= 0) {
        // A number against text that reads as a number (a TEXT column holding "10") compares as numbers.
        bool readA = false, readB = false;
        // Text that does not read as a number leaves readA or readB false, which sends the
        // comparison to text order. So 10 = '10' is true, while '10' < '9' compares as text and is
        // true.
        const double x = isNumeric(a) ? a.toDouble() : toText(a).trimmed().toDouble(&readA);
        const double y = isNumeric(b) ? b.toDouble() : toText(b).trimmed().toDouble(&readB);
        const bool asNumbers =
            numbers || ((isNumeric(a) || readA) && (isNumeric(b) || readB) && (isNumeric(a) || isNumeric(b)));
        const int order = asNumbers ? (x < y ? -1 : (x > y ? 1 : 0)) : toText(a).compare(toText(b));
        // The entries follow the order of comparisons, so the operator's index there picks its
        // result.
        const bool results[] = {order == 0, order != 0, order<0, order> 0, order <= 0, order >= 0};
        return QVariant(results[comparison]);
    }
    // Only -, *, / and a numeric + reach here, and both sides must read as numbers or the
    // expression fails.
    Result<double> x = toNumber(a);
    if (!x) return x.error();
    Result<double> y = toNumber(b);
    if (!y) return y.error();
    if (op == QLatin1String("+")) return QVariant(x.value() + y.value());
    if (op == QLatin1String("-")) return QVariant(x.value() - y.value());
    if (op == QLatin1String("*")) return QVariant(x.value() * y.value());
    if (y.value() == 0) return QVariant(); // a division by zero prints empty
    return QVariant(x.value() / y.value());
}

Result<QVariant> ReportEvaluator::call(const ReportExpr &expr)
{
    const QString function = lower(expr.name);
    if (function == QLatin1String("if")) {
        if (expr.args.size() != 3) return makeError(QStringLiteral("函数 IF 需要三个参数"));
        Result<QVariant> condition = evaluate(*expr.args[0]);
        if (!condition) return condition;
        // Only the chosen branch is evaluated, so IF(x = 0, 0, y / x) never touches the other
        // side.
        return evaluate(*expr.args[condition.value().toBool() ? 1 : 2]);
    }
    static const QStringList aggregates = {QStringLiteral("sum"), QStringLiteral("avg"), QStringLiteral("min"),
                                           QStringLiteral("max")};
    // Aggregates receive their argument unevaluated, because aggregate re-evaluates it once per
    // row. A function registered under the same name takes the ordinary path with one already
    // evaluated value.
    if (aggregates.contains(function) && !m_functions.contains(function)) {
        if (expr.args.size() != 1) return makeError(QStringLiteral("函数 %1 需要一个参数").arg(expr.name));
        return aggregate(function, *expr.args[0]);
    }
    QVariantList args;
    for (const ReportExprPtr &arg : expr.args) {
        Result<QVariant> v = evaluate(*arg);
        if (!v) return v;
        args << v.value();
    }
    if (m_functions.contains(function)) return m_functions.value(function)(args);
    Result<QVariant> result = builtin(function, args);
    // builtin signals an unknown name with an error whose message is empty; argument errors carry
    // text and pass through as they are.
    if (!result && result.error().message.isEmpty()) return makeError(QStringLiteral("未知的函数: %1").arg(expr.name));
    return result;
}

Result<QVariant> ReportEvaluator::aggregate(const QString &function, const ReportExpr &expr)
{
    // The scope is restored on every exit, including errors, so an expression that contains SUM
    // keeps seeing its own row afterwards.
    const ReportScope saved = m_scope;
    double total = 0, best = 0;
    int counted = 0;
    for (int row = saved.first; row < saved.last; ++row) {
        m_scope.row = row;
        Result<QVariant> v = evaluate(expr);
        if (!v) {
            m_scope = saved;
            return v;
        }
        // Null values are neither summed nor counted. AVG over 2, null and 4 gives 3, with counted
        // equal to 2.
        if (v.value().isNull()) continue;
        Result<double> n = toNumber(v.value());
        if (!n) {
            m_scope = saved;
            return n.error();
        }
        const double d = n.value();
        if (counted == 0 || (function == QLatin1String("min") ? d < best : d > best)) best = d;
        total += d;
        ++counted;
    }
    m_scope = saved;
    // SUM of no rows is 0, while AVG, MIN and MAX of no rows are null and print empty.
    if (function == QLatin1String("sum")) return QVariant(total);
    if (counted == 0) return QVariant();
    return QVariant(function == QLatin1String("avg") ? total / counted : best);
}

Result<QVariant> ReportEvaluator::builtin(const QString &function, const QVariantList &args)
{
    auto arity = [&](int n) -> std::optional<AppError> {
        if (args.size() == n) return std::nullopt;
        return makeError(QStringLiteral("函数 %1 需要 %2 个参数").arg(function.toUpper()).arg(n));
    };
    if (function == QLatin1String("count")) {
        if (auto e = arity(0)) return *e;
        // COUNT is the size of the scope's row range, whatever the values in it.
        return QVariant(m_scope.last - m_scope.first);
    }
    if (function == QLatin1String("getdate")) {
        if (auto e = arity(0)) return *e;
        return QVariant(todayText());
    }
    if (function == QLatin1String("ntoc") || function == QLatin1String("round") ||
        function == QLatin1String("formatfloat")) {
        // NTOC takes one argument and ROUND and FORMATFLOAT take two; in every case the number
        // read is the last argument.
        if (auto e = arity(function == QLatin1String("ntoc") ? 1 : 2)) return *e;
        Result<double> n = toNumber(args.last());
        if (!n) return n.error();
        if (function == QLatin1String("ntoc")) return QVariant(AmountToChineseCapitals(n.value()));
        if (function == QLatin1String("formatfloat")) return QVariant(formatFloat(toText(args[0]), n.value()));
        Result<double> x = toNumber(args[0]); // ROUND(x, decimals)
        if (!x) return x.error();
        // The decimal count is truncated to an integer, so ROUND(x, 1.9) rounds to 1 place.
        return QVariant(roundHalfAway(x.value(), int(n.value())));
    }
    if (function == QLatin1String("formatdatetime")) {
        if (auto e = arity(2)) return *e;
        // A date becomes midnight of that day. A string is tried as an ISO date-time and then as
        // an ISO date; anything still invalid prints empty.
        QDateTime when = args[1].toDateTime();
        if (args[1].typeId() == QMetaType::QDate) when = QDateTime(args[1].toDate(), QTime(0, 0));
        if (args[1].typeId() == QMetaType::QString) when = QDateTime::fromString(args[1].toString(), Qt::ISODate);
        if (args[1].typeId() == QMetaType::QString && !when.isValid())
            when = QDateTime(QDate::fromString(args[1].toString(), Qt::ISODate), QTime(0, 0));
        return QVariant(when.isValid() ? when.toString(toText(args[0])) : QString());
    }
    if (function == QLatin1String("trim")) {
        if (auto e = arity(1)) return *e;
        return QVariant(toText(args[0]).trimmed());
    }
    return AppError{}; // not a built-in: the caller names it
}
