/*
 * Turns a document report kind and view into one grouped select over the header (h) and the lines
 * (l), joining 商品 (p) when product columns are needed. selection decides both the grid's columns
 * and the group by list, so documentReportColumns and documentReportJob always agree on the
 * columns. documentReportJob then adds the approval flag, the date range, and either the category
 * condition or the boxes. Each of these is a bound value, appended together with its placeholder.
 */
#include "reports/logic/DocumentReportStatements.h"

#include "reports/logic/ReportFilters.h"

#include "foundation/logic/products/ProductSearch.h"

namespace reports {

namespace {

struct Selected {
    QString expression;
    ReportColumn column;
};

// Returns the text after the first dot, so "h.单号" gives "单号"; with no dot, indexOf returns -1 and
// the whole text is kept.
QString fieldOf(const QString &expression)
{
    return expression.mid(expression.indexOf(QLatin1Char('.')) + 1);
}

QString priceExpression(const DocumentReportKind &k, DocumentReportView view, bool categoryRun)
{
    // Only the detail view shows a price; the other views get an empty expression and never use
    // it.
    if (view != DocumentReportView::Detail) return {};
    // The product's price column needs the 商品 join, which documentReportJob adds under the same
    // conditions.
    if (categoryRun || k.filterShowsProductPrice) return QStringLiteral("p.") + k.productPrice;
    return QStringLiteral("l.") + k.linePrice;
}

// The shown columns of a view, then the group expressions it does not show, hidden.
QList<Selected> selection(const DocumentReportKind &k, DocumentReportView view, bool categoryRun, QStringList *groups)
{
    const auto text = [](const QString &e, const QString &title = {}, bool hidden = false) {
        return Selected{e, textColumn(fieldOf(e), title, hidden)};
    };
    const auto sum = [](const QString &column, const QString &title, int decimals) {
        return Selected{QStringLiteral("sum(l.%1)").arg(column), numberColumn(column, title, true, decimals)};
    };
    const QString partner = QStringLiteral("h.") + k.partnerColumn;
    const QString location = QStringLiteral("l.") + k.lineLocation;
    QList<Selected> shown;
    QStringList group;
    switch (view) {
    case DocumentReportView::Detail: {
        const QString price = priceExpression(k, view, categoryRun);
        shown << text(QStringLiteral("h.单号")) << text(QStringLiteral("l.编码")) << text(QStringLiteral("l.品名"))
              << sum(QStringLiteral("数量"), k.detailQuantityTitle, -1)
              << sum(QStringLiteral("金额"), k.detailAmountTitle, 2) << text(QStringLiteral("h.日期"), k.dateTitle)
              << Selected{price, numberColumn(k.linePrice)};
        if (!k.partnerColumn.isEmpty()) shown << text(partner, k.partnerTitle, k.side == PartnerSide::None);
        // The title is left empty when it would only repeat the column's name.
        shown << text(location, k.locationTitle == k.lineLocation ? QString() : k.locationTitle);
        // The price expression is grouped by, so detail rows split wherever the price differs.
        group << QStringLiteral("h.日期") << QStringLiteral("h.单号") << QStringLiteral("l.品名") << price
              << QStringLiteral("l.编码");
        if (!k.partnerColumn.isEmpty()) group << partner;
        group << location;
        break;
    }
    case DocumentReportView::Partner:
        shown << text(partner, k.partnerTitle) << text(QStringLiteral("l.编码")) << text(QStringLiteral("l.品名"))
              << sum(QStringLiteral("数量"), k.summaryQuantityTitle, -1)
              << sum(QStringLiteral("金额"), k.summaryAmountTitle, 2);
        group = categoryRun ? k.partnerGroupCategory : k.partnerGroupFilter;
        break;
    case DocumentReportView::Product:
        shown << text(QStringLiteral("l.编码")) << text(QStringLiteral("l.品名"))
              << sum(QStringLiteral("数量"), k.summaryQuantityTitle, -1)
              << sum(QStringLiteral("金额"), k.summaryAmountTitle, 2);
        group = categoryRun ? k.productGroupCategory : k.productGroupFilter;
        break;
    case DocumentReportView::Ranking:
        shown << text(QStringLiteral("h.客户编码")) << text(QStringLiteral("h.客户名称"))
              << Selected{QStringLiteral("sum(l.金额)"), numberColumn(QStringLiteral("销售额"), {}, true, 2)};
        group << QStringLiteral("h.客户编码") << QStringLiteral("h.客户名称");
        break;
    }
    // Every group expression not already shown, compared as exact text, is appended as a hidden
    // column. Example: the purchase partner view in a filter run groups by l.品名, h.货位, l.编码 and
    // h.公司名; only h.货位 is missing, so it is added hidden.
    for (const QString &g : std::as_const(group)) {
        bool present = false;
        for (const Selected &s : std::as_const(shown))
            present = present || s.expression == g;
        if (!present) shown << text(g, {}, true);
    }
    *groups = group;
    return shown;
}

} // namespace

QList<ReportColumn> documentReportColumns(const DocumentReportKind &kind, DocumentReportView view, bool categoryRun)
{
    QStringList groups;
    QList<ReportColumn> columns;
    // Runs the same selection as the job and drops the group list, so the grid's columns match the
    // select's.
    for (const Selected &s : selection(kind, view, categoryRun, &groups))
        columns << s.column;
    return columns;
}

ReportJob documentReportJob(const DocumentReportKind &k, DocumentReportView view, const DocumentReportFilter &f,
                            const std::optional<CategoryPick> &category)
{
    const bool categoryRun = category.has_value();
    QStringList groups;
    const QList<Selected> selected = selection(k, view, categoryRun, &groups);
    QStringList expressions;
    ReportJob job;
    for (const Selected &s : selected) {
        // sums keep their column's name, which the ranking's order names
        expressions << (s.expression.startsWith(QLatin1String("sum("))
                            ? s.expression + QStringLiteral(" as ") + s.column.field
                            : s.expression);
        job.columns << s.column;
    }
    QString sql = QStringLiteral("select %1 from %2 h join %3 l on l.单号=h.单号")
                      .arg(expressions.join(QLatin1Char(',')), k.header, k.lines);
    // Category runs need p for the 类别 test, and the sales detail needs it for the product's price.
    const bool products = categoryRun || (view == DocumentReportView::Detail && k.filterShowsProductPrice);
    if (products) sql += QStringLiteral(" join 商品 p on p.编码=l.编码");
    // The two dates are the first bound values; the like lambda below appends each test and its
    // value together.
    sql += QStringLiteral(" where h.审核标志=1 and h.日期>=? and h.日期<=?");
    QVariantList values{f.from, f.to};
    const auto like = [&](const QString &expression, const QString &box) {
        sql += QStringLiteral(" and ") + likeTest(expression);
        values << likePattern(box);
    };
    // The ranking filters only by approval and date.
    if (view != DocumentReportView::Ranking) {
        // A category run ignores the partner and product boxes; only the detail view also applies
        // the location box.
        if (categoryRun) {
            if (category->root) {
                like(QStringLiteral("p.类别"), QString());
            } else {
                sql += QStringLiteral(" and p.类别=?");
                values << category->code;
            }
            if (view == DocumentReportView::Detail) like(QStringLiteral("l.") + k.lineLocation, f.location);
        } else {
            // Kinds whose side is None offer no partner box, so no condition is added for them.
            if (k.side != PartnerSide::None) like(QStringLiteral("h.") + k.partnerColumn, f.partner);
            like(QStringLiteral("l.品名"), f.product);
            if (view == DocumentReportView::Detail) like(QStringLiteral("l.") + k.lineLocation, f.location);
        }
    }
    sql += QStringLiteral(" group by ") + groups.join(QLatin1Char(','));
    // 销售额 is the alias the sum was given in the select list.
    if (view == DocumentReportView::Ranking) sql += QStringLiteral(" order by 销售额 desc");
    job.select = {sql, values};
    return job;
}

} // namespace reports
