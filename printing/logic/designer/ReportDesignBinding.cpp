/*
 * Connects a window's data sets, report functions and variables to the template designer.
 * bindingOf copies them out of an existing Report with the master set moved to the front, and
 * report() turns a binding plus a template back into a Report for preview. The other methods
 * answer the designer's questions: which set a name refers to, which of its columns hold numbers,
 * and what the function list offers. Because the master set is first, an empty data set name
 * resolves to it.
 */
#include "printing/logic/designer/ReportDesignBinding.h"

#include "printing/logic/ReportTemplateParser.h"

Report ReportDesignBinding::report(const ReportTemplate &t, const QString &title) const
{
    Report r;
    r.setTitle(title);
    r.setTemplate(t);
    // Sets keep the binding's order, so the master set that bindingOf prepended is added first.
    for (const ReportDataSet &set : dataSets)
        r.addDataSet(set);
    for (auto it = functions.functions.cbegin(); it != functions.functions.cend(); ++it)
        r.addFunction(it.key(), it.value());
    for (auto it = functions.variables.cbegin(); it != functions.variables.cend(); ++it)
        r.setVariable(it.key(), it.value());
    return r;
}

const ReportDataSet *ReportDesignBinding::dataSet(const QString &name) const
{
    // Names match case-insensitively. An empty name returns the first set, and the result is null
    // when there are no sets or none matches.
    for (const ReportDataSet &set : dataSets)
        if (name.isEmpty() || set.name().compare(name, Qt::CaseInsensitive) == 0) return &set;
    return nullptr;
}

// Each column is typed by its first non-null value only. A column that is null in every row, or a
// set with no rows, stays non-numeric. A first value of Int, LongLong or Double makes the column
// numeric, and summable also needs set.isSummable(c); any other type, unsigned ones included,
// counts as non-numeric.
QList<reportdesign::FieldColumn> ReportDesignBinding::fieldColumns(const ReportDataSet &set) const
{
    QList<reportdesign::FieldColumn> columns;
    for (int c = 0; c < set.columns().size(); ++c) {
        reportdesign::FieldColumn column{set.columns()[c], false};
        for (int r = 0; r < set.rowCount(); ++r) {
            const QVariant v = set.value(r, c);
            if (v.isNull()) continue;
            const int type = v.typeId();
            column.numeric = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
            column.summable = column.numeric && set.isSummable(c);
            break;
        }
        columns << column;
    }
    return columns;
}

// The list holds the built-ins in fixed order, then the window's functions, then its variables.
// Both window lists are sorted case-insensitively because QHash keys come in no set order.
QList<ReportFunctionEntry> ReportDesignBinding::functionEntries() const
{
    struct Builtin {
        const char *name, *insert, *description;
    };
    static const Builtin builtins[] = {
        {"PAGE", "[PAGE]", "当前页号"},
        {"TOTALPAGES", "[TOTALPAGES]", "总页数"},
        {"LINE", "[LINE]", "明细的行号"},
        {"DATE", "[DATE]", "今天的日期"},
        {"TIME", "[TIME]", "现在的时间"},
        {"SUM", "[SUM(数据集.\"列\")]", "合计 (区域内各行)"},
        {"COUNT", "[COUNT()]", "行数"},
        {"AVG", "[AVG(数据集.\"列\")]", "平均值"},
        {"MIN", "[MIN(数据集.\"列\")]", "最小值"},
        {"MAX", "[MAX(数据集.\"列\")]", "最大值"},
        {"NTOC", "[NTOC(SUM(数据集.\"金额\"))]", "金额的中文大写"},
        {"FORMATFLOAT", "[FORMATFLOAT('#,##0.00', 数据集.\"金额\")]", "数字按格式显示"},
        {"FORMATDATETIME", "[FORMATDATETIME('yyyy-MM-dd', 数据集.\"日期\")]", "日期按格式显示"},
        {"ROUND", "[ROUND(数据集.\"金额\", 2)]", "四舍五入到几位小数"},
        {"TRIM", "[TRIM(数据集.\"备注\")]", "去掉首尾空格"},
        {"IF", "[IF(条件, 是, 否)]", "按条件取两个值之一"},
        {"GETDATE", "[GETDATE()]", "今天的日期"},
    };
    QList<ReportFunctionEntry> entries;
    for (const Builtin &b : builtins)
        entries.append({QString::fromUtf8(b.name), QString::fromUtf8(b.insert), QString::fromUtf8(b.description)});
    QStringList names = functions.functions.keys();
    names.sort(Qt::CaseInsensitive);
    for (const QString &name : names)
        entries.append({name, QStringLiteral("[%1()]").arg(name), QStringLiteral("本窗口提供的函数")});
    names = functions.variables.keys();
    names.sort(Qt::CaseInsensitive);
    for (const QString &name : names)
        entries.append({name, QStringLiteral("[%1]").arg(name), QStringLiteral("本窗口提供的变量")});
    return entries;
}

ReportDesignBinding bindingOf(const Report &report)
{
    ReportDesignBinding binding;
    // The master name is matched case-insensitively. If several sets match, the last one prepended
    // ends up first; the others keep the report's order.
    const QString master = report.masterDataSetName();
    for (const ReportDataSet &set : report.dataSets()) {
        if (set.name().compare(master, Qt::CaseInsensitive) == 0)
            binding.dataSets.prepend(set);
        else
            binding.dataSets.append(set);
    }
    binding.functions.functions = report.functions();
    binding.functions.variables = report.variables();
    return binding;
}
