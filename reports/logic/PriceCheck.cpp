/*
 * Checks the period's sales lines against the price that the customer's 性质 names, and writes each
 * line sold below that normal amount into the scratch table jgshb. priceCheckJob empties jgshb as
 * a step and runs checkLines as the job's work. checkLines reads every line with a CASE that picks
 * the product's price column from the fixed kind table, counts lines into the shared tally, then
 * sorts the listed lines and inserts them in one batch. The tally is reset at the start of each
 * run, so it is complete only after the job ends. Two helpers at the end give the progress bar's
 * maximum and a sales document's approval flag.
 */
#include "reports/logic/PriceCheck.h"

#include "foundation/logic/database/InsertRows.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/Money.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace reports {

namespace {

// kind is the stored 性质 text and column is the 商品 column it selects; the two differ only for 价格6
// to 价格10.
struct PriceKind {
    const char16_t *kind;
    const char16_t *column;
};
// The fixed table of kinds: a column name never comes from stored text.
constexpr PriceKind kPriceKinds[] = {
    {u"售价", u"售价"},     {u"批价", u"批价"},     {u"进价", u"进价"},     {u"价格一", u"价格一"},
    {u"价格二", u"价格二"}, {u"价格三", u"价格三"}, {u"价格四", u"价格四"}, {u"价格五", u"价格五"},
    {u"价格6", u"价格六"},  {u"价格7", u"价格七"},  {u"价格8", u"价格八"},  {u"价格9", u"价格九"},
    {u"价格10", u"价格十"}, {u"价格11", u"价格11"}, {u"价格12", u"价格12"}, {u"价格13", u"价格13"},
    {u"价格14", u"价格14"}, {u"价格15", u"价格15"}, {u"价格16", u"价格16"}, {u"价格17", u"价格17"},
    {u"价格18", u"价格18"}, {u"价格19", u"价格19"}, {u"价格20", u"价格20"},
};
// Every 1000 examined lines, progress is reported and the caller is asked whether to go on.
constexpr qint64 kProgressEvery = 1000;

QString priceCase()
{
    // A 性质 matching no entry falls through the CASE to NULL, as does a line with no customer or
    // product from the left joins, so such lines end up skipped.
    QString sql = QStringLiteral("case 客户.性质");
    for (const PriceKind &k : kPriceKinds)
        sql += QStringLiteral(" when '%1' then 商品.%2").arg(QString::fromUtf16(k.kind), QString::fromUtf16(k.column));
    return sql + QStringLiteral(" end");
}

// An under-priced line as it is written to jgshb, with its place in the document.
struct ListedLine {
    QByteArray number; // 单号, compared as the database compares it (bytes)
    QVariant lineNumber;
    QVariant name, unit;
    double normal, amount, quantity;
};

Result<void> checkLines(Tdata &db, const QString &from, const QString &to, const QString &mask, PriceCheckTally &tally,
                        const std::function<bool(qint64)> &progress)
{
    // no order in the statement: only the listed lines are put in document and line order below
    const QString sql =
        QStringLiteral("select 销售子.单号,销售子.序号,销售子.品名,销售子.大单位,销售子.数量,销售子.金额,%1 "
                       "from 销售主 join 销售子 on 销售主.单号=销售子.单号 "
                       "left join 客户 on 客户.编码=销售主.客户编码 "
                       "left join 商品 on 商品.编码=销售子.编码 "
                       "where 销售主.日期>=? and 销售主.日期<=?")
            .arg(priceCase());
    Result<QSqlQuery> read = db.run(sql, {from, to});
    if (!read) return read.error();
    QSqlQuery q = std::move(read).value();
    // the lines are read to the end first: one statement open at a time on the connection
    std::vector<ListedLine> listed;
    while (q.next()) {
        ++tally.lines;
        // Column 6 is the CASE value; a NULL here covers every case that cannot be checked.
        const QVariant price = q.value(6);
        if (price.isNull()) {
            ++tally.skipped; // no customer, no product, a kind naming no column, or no price
        } else {
            const double quantity = q.value(4).toDouble(), amount = q.value(5).toDouble();
            // For example, price 2.5 and quantity 3 give 7.5, which passes through formatMoney
            // with the mask and is read back as the number the comparison uses.
            const double normal = normalAmount(price.toDouble(), quantity, mask);
            if (isUnderPriced(amount, normal))
                listed.push_back(
                    {q.value(0).toString().toUtf8(), q.value(1), q.value(2), q.value(3), normal, amount, quantity});
        }
        if (tally.lines % kProgressEvery == 0 && !progress(tally.lines)) return makeError(QStringLiteral("核查已取消"));
    }
    if (q.lastError().isValid()) return statementError(sql, q.lastError(), db.dialect().engine());
    // The read statement is released here because the insert below needs the connection.
    q.finish();
    // by 单号, then 序号 (a line without one first)
    std::stable_sort(listed.begin(), listed.end(), [](const ListedLine &a, const ListedLine &b) {
        if (a.number != b.number) return a.number < b.number;
        if (a.lineNumber.isNull() != b.lineNumber.isNull()) return a.lineNumber.isNull();
        return a.lineNumber.toDouble() < b.lineNumber.toDouble();
    });
    const QStringList columns{QStringLiteral("单号"),     QStringLiteral("品名"),     QStringLiteral("正常销售价格"),
                              QStringLiteral("出货价格"), QStringLiteral("出货单位"), QStringLiteral("出货数量")};
    Result<void> added = insertRows(
        db, QStringLiteral("jgshb"), columns, qsizetype(listed.size()), [&listed](qsizetype i, QVariantList &v) {
            const ListedLine &l = listed.at(size_t(i));
            // The values follow the order of columns. 序号 serves only the sort and is not written.
            v << QString::fromUtf8(l.number) << l.name << l.normal << l.amount << l.unit << l.quantity;
        });
    if (!added) return added;
    tally.listed += qint64(listed.size());
    // A final report with the full count lets the bar reach its maximum; its answer is ignored
    // because the work is already done.
    progress(tally.lines);
    return {};
}

} // namespace

// A linear search of the fixed table returns an empty string for a kind not in it.
QString priceColumnOfKind(const QString &kind)
{
    for (const PriceKind &k : kPriceKinds)
        if (kind == QString::fromUtf16(k.kind)) return QString::fromUtf16(k.column);
    return {};
}

double normalAmount(double unitPrice, double quantity, const QString &mask)
{
    return formatMoney(unitPrice * quantity, mask).toDouble();
}

bool isUnderPriced(double amount, double normal)
{
    // The test is strict, so a line sold exactly at the normal amount is not listed.
    return amount < normal;
}

QList<ReportColumn> priceCheckColumns()
{
    return {textColumn(QStringLiteral("单号")),
            textColumn(QStringLiteral("品名")),
            numberColumn(QStringLiteral("正常销售价格"), QStringLiteral("正常应该销售的价格")),
            numberColumn(QStringLiteral("出货价格"), QStringLiteral("销售开单出货价格")),
            textColumn(QStringLiteral("出货单位"), QStringLiteral("单位")),
            numberColumn(QStringLiteral("出货数量"))};
}

ReportJob priceCheckJob(const QString &from, const QString &to, const QString &mask,
                        std::shared_ptr<PriceCheckTally> tally)
{
    ReportJob job;
    job.steps << SqlStatement{QStringLiteral("delete from jgshb"), {}};
    job.work = [from, to, mask, tally](Tdata &db, const std::function<bool(qint64)> &progress) {
        *tally = PriceCheckTally();
        return checkLines(db, from, to, mask, *tally, progress);
    };
    // The read sorts by 单号 only.
    job.select.sql =
        QStringLiteral("select 单号,品名,正常销售价格,出货价格,出货单位,出货数量 from jgshb order by 单号");
    job.columns = priceCheckColumns();
    job.scratchTables << QStringLiteral("jgshb");
    return job;
}

QString skippedLinesMessage(const PriceCheckTally &tally)
{
    if (tally.skipped == 0) return {};
    return QStringLiteral("有%1行销售明细缺少客户、商品、价格类别或价格，未能核查。").arg(tally.skipped);
}

} // namespace reports

namespace reports {

Result<qint64> priceCheckLineCount(const Tdata &data, const QString &from, const QString &to)
{
    Result<QVariant> count =
        data.scalar(QStringLiteral("select count(*) from 销售主 join 销售子 on 销售主.单号=销售子.单号 "
                                   "where 销售主.日期>=? and 销售主.日期<=?"),
                    {from, to});
    if (!count) return count.error();
    return count->toLongLong();
}

Result<std::optional<bool>> saleApproved(const Tdata &data, const QString &number)
{
    // The number is trimmed before lookup, so spaces typed around it do not matter.
    Result<QVariant> flag = data.scalar(QStringLiteral("select 审核标志 from 销售主 where 单号=?"), {number.trimmed()});
    if (!flag) return flag.error();
    // An invalid value, meaning no row was read, gives an empty optional; any flag other than 1
    // counts as saved.
    if (!flag->isValid()) return std::optional<bool>();
    return std::optional<bool>(flag->toInt() == 1);
}

} // namespace reports
