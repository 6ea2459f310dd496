#include "reports/logic/ReportFilters.h"

namespace reports {

QString likePattern(const QString &box)
{
    return QLatin1Char('%') + box.trimmed() + QLatin1Char('%');
}

bool holdsBrackets(const QString &productName)
{
    const QString t = productName.trimmed();
    return !t.isEmpty() && (t.contains(QLatin1Char('[')) || t.contains(QLatin1Char(']')));
}

QString bracketMessage()
{
    return QStringLiteral("请先将商品的(中括号)[  ]和括号里面的内容删除后!再进行商品查询!");
}

ReportDataSet dataSetOfRows(const QString &name, const ReportRows &rows)
{
    QStringList columns;
    for (const ReportColumn &c : rows.columns())
        columns << c.field;
    QList<QVariantList> values;
    values.reserve(int(rows.rowCount()));
    for (qint64 r = 0; r < rows.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < columns.size(); ++c)
            row << rows.value(r, c);
        values << row;
    }
    return ReportDataSet(name, columns, values);
}

} // namespace reports
