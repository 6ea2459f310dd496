/*
 * Shared pieces of the report windows' filters: a LIKE test with a backslash escape, its bound
 * pattern from a trimmed box, a bracket check on product-name boxes, and a wrapper that exposes
 * finished rows as a report data set.
 */
#include "reports/logic/ReportFilters.h"

#include "foundation/logic/products/ProductSearch.h"

namespace reports {

QString likeTest(const QString &expression)
{
    return expression + QStringLiteral(" like ? escape '\\'");
}

QString likePattern(const QString &box)
{
    return containsPattern(box.trimmed());
}

bool holdsBrackets(const QString &productName)
{
    const QString t = productName.trimmed();
    // A box holding only spaces trims to empty and never counts as holding brackets.
    return !t.isEmpty() && (t.contains(QLatin1Char('[')) || t.contains(QLatin1Char(']')));
}

QString bracketMessage()
{
    return QStringLiteral("请先将商品的(中括号)[  ]和括号里面的内容删除后!再进行商品查询!");
}

namespace {
class CompactRows : public ReportRowSource {
  public:
    // The rows are moved in, and the data set reads each cell through value.
    explicit CompactRows(ReportRows rows) : m_rows(std::move(rows)) {}
    int rowCount() const override { return int(m_rows.rowCount()); }
    QVariant value(int row, int column) const override { return m_rows.value(row, column); }

  private:
    ReportRows m_rows;
};
} // namespace

ReportDataSet dataSetOfRows(const QString &name, ReportRows rows)
{
    QStringList columns;
    for (const ReportColumn &c : rows.columns())
        columns << c.field;
    return ReportDataSet(name, columns, std::make_shared<CompactRows>(std::move(rows)));
}

} // namespace reports
