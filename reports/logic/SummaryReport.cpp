/*
 * Describes the purchase and sales summary reports and builds what rendering them needs. A
 * SummaryReportKind names the header and line tables and the columns that differ between purchase
 * and sales. summaryShape picks the select list and grouping for a kind, in detail or summary
 * form. summaryReportStatement, summaryReportJob and summaryDesignRows all build on summaryShape,
 * so their columns agree. summaryReportFunctions supplies the template's functions, which share
 * one product cache per rendering. findPurchaseProducts fills a product list by exact code, then
 * by search, then with all active goods.
 */
#include "reports/logic/SummaryReport.h"

#include "reports/logic/ReportFilters.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/stock/CombinedStock.h"
#include "foundation/logic/stock/UnitNames.h"

#include <QHash>
#include <QSqlQuery>

#include <cmath>
#include <memory>
#include <optional>

namespace reports {

const SummaryReportKind &purchaseSummaryReport()
{
    // Built on the first call, then the same instance is returned by reference every time.
    static const SummaryReportKind k{QStringLiteral("进货主"),
                                     QStringLiteral("进货子"),
                                     QStringLiteral("入库仓库"),
                                     QStringLiteral("公司名"),
                                     QStringLiteral("进价"),
                                     QStringLiteral("进货主.单号"),
                                     QStringLiteral("qmfrf/gyshzbbsub_report.frf"),
                                     QStringLiteral("qmfrf/gyshzbbsub_report_main.frf")};
    return k;
}

const SummaryReportKind &salesSummaryReport()
{
    static const SummaryReportKind k{QStringLiteral("销售主"),
                                     QStringLiteral("销售子"),
                                     QStringLiteral("出货仓库"),
                                     QStringLiteral("客户名称"),
                                     QStringLiteral("售价"),
                                     QStringLiteral("销售主.单号"),
                                     QStringLiteral("qmfrf/other_sell_report.frf"),
                                     QStringLiteral("qmfrf/other_sell_report_main.frf")};
    return k;
}

void SummaryOrderState::choose(int radio, const SummaryReportKind &kind)
{
    // Radios 3 and 4 set both the detail and the summary order. Radios 5 and 6 change only the
    // detail order, to the date or to the kind's document number. Any other value leaves both as
    // they were.
    switch (radio) {
    case 3:
        detail = summary = QStringLiteral("品名");
        break;
    case 4:
        detail = summary = QStringLiteral("编码");
        break;
    case 5:
        detail = QStringLiteral("日期");
        break;
    case 6:
        detail = kind.numberOrder;
        break;
    default:
        break;
    }
}

namespace {

// The selected expressions of report_q (each "<expression> as <name>") and its grouping.
struct SummaryShape {
    QStringList columns, groups;
};

SummaryShape summaryShape(const SummaryReportKind &k, bool detail)
{
    const QString h = k.header, l = k.lines;
    const QString price = l + QLatin1Char('.') + k.priceColumn, who = h + QLatin1Char('.') + k.counterpartColumn;
    const QString code = l + QStringLiteral(".编码"), name = l + QStringLiteral(".品名"),
                  place = h + QStringLiteral(".货位"), date = h + QStringLiteral(".日期"),
                  number = h + QStringLiteral(".单号"), store = l + QLatin1Char('.') + k.warehouseColumn;
    // A purchase kind is recognised by its price column; any other kind takes the sales layouts.
    const bool purchase = k.priceColumn == QStringLiteral("进价");
    QStringList columns, groups;
    // Detail layouts group by date, document number and warehouse as well. Summary layouts total
    // per product, place, counterpart and price. Purchase and sales place the same columns in
    // different orders.
    if (detail && purchase) {
        columns = {number,
                   code,
                   name,
                   QStringLiteral("sum(%1.数量) as 数量").arg(l),
                   QStringLiteral("sum(%1.金额) as 金额").arg(l),
                   date,
                   place,
                   price,
                   who,
                   store};
        groups = {date, number, name, place, price, code, who, store};
    } else if (detail) {
        columns = {price,
                   who,
                   number,
                   code,
                   name,
                   QStringLiteral("sum(%1.数量) as 数量").arg(l),
                   QStringLiteral("sum(%1.金额) as 金额").arg(l),
                   date,
                   place,
                   store};
        groups = {price, date, number, name, place, store, code, who};
    } else if (purchase) {
        columns = {price,
                   who,
                   code,
                   name,
                   QStringLiteral("sum(%1.数量) as 数量").arg(l),
                   QStringLiteral("sum(%1.金额) as 金额").arg(l),
                   place};
        groups = {name, place, code, who, price};
    } else {
        columns = {who,
                   price,
                   code,
                   name,
                   QStringLiteral("sum(%1.数量) as 数量").arg(l),
                   QStringLiteral("sum(%1.金额) as 金额").arg(l),
                   place};
        groups = {name, place, code, price, who};
    }
    // A plain column reference gets the part after its first dot as its alias: 进货主.单号 becomes
    // "进货主.单号 as 单号". Every entry then ends in " as name", which summaryReportJob relies on.
    for (QString &c : columns)
        if (!c.contains(QStringLiteral(" as "))) c += QStringLiteral(" as ") + c.section(QLatin1Char('.'), 1);
    return {columns, groups};
}

} // namespace

SqlStatement summaryReportStatement(const SummaryReportKind &k, bool detail, const QString &orderColumn,
                                    const SummaryReportFilter &f)
{
    const QString h = k.header, l = k.lines;
    const QString who = h + QLatin1Char('.') + k.counterpartColumn;
    const QString code = l + QStringLiteral(".编码"), name = l + QStringLiteral(".品名"),
                  date = h + QStringLiteral(".日期"), number = h + QStringLiteral(".单号"),
                  store = l + QLatin1Char('.') + k.warehouseColumn;
    const SummaryShape shape = summaryShape(k, detail);
    QString order;
    // An unknown order column falls back to the document number. Product names sort with the GBK
    // collation, and the code breaks ties.
    if (orderColumn == QStringLiteral("品名"))
        order = name + QStringLiteral(" collate GBK,") + code;
    else if (orderColumn == QStringLiteral("编码"))
        order = code;
    else if (orderColumn == QStringLiteral("日期"))
        order = date;
    else
        order = number;
    const QString sql = QStringLiteral("select %1 from %2 join %3 on %2.单号=%3.单号 where %4 and %2.审核标志=1 "
                                       "and %5 and %6 and %7>=? and %7<=? group by %8 order by %9")
                            .arg(shape.columns.join(QLatin1Char(',')), h, l, likeTest(store), likeTest(name),
                                 likeTest(who), date, shape.groups.join(QLatin1Char(',')), order);
    // The values bind in the order of the SQL: warehouse, product-name and counterpart patterns
    // for the three likeTest terms, then the from and to dates.
    return {sql, {likePattern(f.warehouse), likePattern(f.productName), likePattern(f.counterpart), f.from, f.to}};
}

ReportJob summaryReportJob(const SummaryReportKind &kind, bool detail, const QString &orderColumn,
                           const SummaryReportFilter &filter)
{
    ReportJob job;
    job.select = summaryReportStatement(kind, detail, orderColumn, filter);
    // Field names come from each expression's alias, so they follow the select's column order.
    // Quantity, amount and the kind's price column are numbers; every other column is text.
    for (const QString &column : summaryShape(kind, detail).columns) {
        const QString field = column.section(QStringLiteral(" as "), 1);
        job.columns << (field == QStringLiteral("数量") || field == QStringLiteral("金额") || field == kind.priceColumn
                            ? numberColumn(field)
                            : textColumn(field));
    }
    return job;
}

Result<ReportDataSet> summaryDesignRows(const Tdata &data, const SummaryReportKind &kind, bool detail,
                                        const SummaryOrderState &order, const SummaryReportFilter &filter)
{
    SummaryReportFilter none = filter;
    // No value can be at least "9" and at most "0", so the query yields its columns with no rows,
    // giving the design data set its shape only.
    none.from = QStringLiteral("9");
    none.to = QStringLiteral("0");
    const SqlStatement s = summaryReportStatement(kind, detail, detail ? order.detail : order.summary, none);
    return ReportDataSet::fromStatement(QStringLiteral("report_q"), data, s.sql, s.values);
}

QString nodeText(const QString &warehouseBox)
{
    const QString t = warehouseBox.trimmed();
    // A blank box or 所有站点 is shown as 所有销售站点.
    return t.isEmpty() || t == QStringLiteral("所有站点") ? QStringLiteral("所有销售站点") : t;
}

namespace {

struct UnitsOfProduct {
    QString ratios, units;
    QVariant packSize;
};

// The products the functions of one rendering have read, each read once.
class ProductUnitsCache {
  public:
    // Only a reference to data is kept, so the cache, and any function capturing it, must not
    // outlive data.
    explicit ProductUnitsCache(const Tdata &data) : m_data(data) {}
    std::optional<UnitsOfProduct> find(const QString &code)
    {
        const auto known = m_rows.constFind(code);
        if (known != m_rows.cend()) return *known;
        std::optional<UnitsOfProduct> row;
        Result<QSqlQuery> q = m_data.read(QStringLiteral("select 柜组,换算数,小包装 from 商品 where 编码=?"), {code});
        if (q) {
            QSqlQuery query = std::move(q).value();
            if (query.next())
                row = UnitsOfProduct{query.value(0).toString(), query.value(1).toString(), query.value(2)};
        }
        // Misses are cached too, as nullopt, including after a failed read, so an unknown code is
        // queried only once per cache.
        m_rows.insert(code, row);
        return row;
    }

  private:
    const Tdata &m_data;
    QHash<QString, std::optional<UnitsOfProduct>> m_rows;
};

std::optional<double> numberOf(const QVariant &v)
{
    bool ok = false;
    // The value's text is trimmed before parsing, so "12 " gives 12; empty or non-numeric text
    // gives nullopt.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

QString arg(const QVariantList &args, int i)
{
    // A missing argument reads as an empty string.
    return i < args.size() ? args[i].toString().trimmed() : QString();
}

} // namespace

ReportFunctions summaryReportFunctions(const Tdata &data, const QString &from, const QString &to,
                                       const QString &warehouseBox)
{
    // One cache is shared by get_zh, get_dw and get_jj, so between them each product is read at
    // most once.
    auto cache = std::make_shared<ProductUnitsCache>(data);
    ReportFunctions f;
    f.functions.insert(QStringLiteral("get_zh"), [cache](const QVariantList &a) -> QVariant {
        const auto product = cache->find(arg(a, 1));
        const auto quantity = numberOf(a.value(0));
        // get_zh takes a quantity in smallest units and a product code. It gives empty text when
        // the quantity is not a number, the product is unknown or its pack size is null.
        if (!product || !quantity || product->packSize.isNull()) return QString();
        return combinedStockOfSmallest(*quantity, product->packSize.toDouble(), product->ratios, product->units);
    });
    f.functions.insert(QStringLiteral("getqsrq"), [from](const QVariantList &) -> QVariant { return from; });
    f.functions.insert(QStringLiteral("getzzrq"), [to](const QVariantList &) -> QVariant { return to; });
    f.functions.insert(QStringLiteral("get_dw"), [cache](const QVariantList &a) -> QVariant {
        const auto x = numberOf(a.value(0)), y = numberOf(a.value(1));
        const auto product = cache->find(arg(a, 2));
        // A zero divisor, a non-numeric argument or an unknown product gives empty text.
        if (!x || !y || *y == 0 || !product) return QString();
        return numberText(*x / *y) + smallestUnitName(product->units);
    });
    f.functions.insert(QStringLiteral("get_jj"), [cache](const QVariantList &a) -> QVariant {
        const auto x = numberOf(a.value(0));
        const auto product = cache->find(arg(a, 1));
        if (!x || !product || product->packSize.isNull()) return QString();
        const double v = product->packSize.toDouble() * *x;
        // The product is rounded to three decimals before formatting: a pack size of 1.23456 times
        // 2.5 gives 3.0864, then 3086.4, rounded to 3086, shown as 3.086 followed by 元.
        return numberText(std::nearbyint(v * 1000.0) / 1000.0) + QStringLiteral("元");
    });
    f.functions.insert(QStringLiteral("get_Node"),
                       [box = warehouseBox](const QVariantList &) -> QVariant { return nodeText(box); });
    return f;
}

} // namespace reports

#include "reports/logic/GoodsFinder.h"

#include "foundation/logic/database/SqlListModel.h"
#include "foundation/logic/products/ProductSearch.h"

namespace reports {

void findPurchaseProducts(const Tdata &data, SqlListModel &list, const QString &text)
{
    // The first attempt is an exact code match among goods whose 淘汰否 is 否.
    bool found = bool(list.load(data,
                                QStringLiteral("select 编码,条码,品名,批价,售价 from 商品 where 淘汰否='否' and 编码=? "
                                               "order by 编码"),
                                {text.trimmed()}));
    // The text search runs only when the code query succeeded but found nothing; a failed load
    // goes straight to the fallback.
    if (found && list.rowCount() == 0) {
        const SqlStatement search = productSearchStatement(data.dialect(), text);
        found = bool(list.load(data, search.sql, search.values));
    }
    // Any failed load ends with all active goods listed; the result of that last load is ignored.
    if (!found) {
        const SqlStatement all = allActiveGoodsStatement();
        (void)list.load(data, all.sql, all.values);
    }
}

} // namespace reports
