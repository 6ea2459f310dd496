/*
 * Looks up borrowers in 借货人表, lists a borrower's open loans in 归还主 and builds one lending
 * document's print. Borrower rows go through a single helper that trims all four text columns. The
 * print data set goes to stockDocumentReport together with the trimmed borrower name and return
 * period.
 */
#include "inventory/logic/Lending.h"

#include "inventory/logic/StockDocumentPrint.h"

#include "foundation/logic/database/Tdata.h"

#include <QSqlQuery>

namespace inventory {
namespace {

// Expects the select to return 编码, 联系人, 电话 and 住址 in that order. A failed read returns its error,
// and no rows give an empty list.
Result<QList<Borrower>> borrowers(const Tdata &data, const QString &sql, const QVariantList &values)
{
    Result<QSqlQuery> q = data.read(sql, values);
    if (!q) return q.error();
    QSqlQuery rows = std::move(q).value();
    QList<Borrower> found;
    while (rows.next())
        found << Borrower{rows.value(0).toString().trimmed(), rows.value(1).toString().trimmed(),
                          rows.value(2).toString().trimmed(), rows.value(3).toString().trimmed()};
    return found;
}

} // namespace

Result<QList<Borrower>> findBorrowers(const Tdata &data, const QString &text)
{
    // Matches anywhere in the code or contact name. A blank text becomes "%%" and lists every
    // borrower, sorted by name in GBK collation, then by code.
    const QString like = QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
    return borrowers(data,
                     QStringLiteral("select 编码,联系人,电话,住址 from 借货人表 where 编码 like ? or 联系人 like ? "
                                    "order by 联系人 collate GBK,编码"),
                     {like, like});
}

Result<std::optional<Borrower>> borrowerByCode(const Tdata &data, const QString &code)
{
    Result<QList<Borrower>> found =
        borrowers(data, QStringLiteral("select 编码,联系人,电话,住址 from 借货人表 where 编码=?"), {code.trimmed()});
    if (!found) return found.error();
    // No row gives an empty optional rather than an error; with several rows the first is taken.
    if (found->isEmpty()) return std::optional<Borrower>();
    return std::optional<Borrower>(found->first());
}

Result<QStringList> openLoanNumbers(const Tdata &data, const QString &borrowerCode)
{
    // Only unapproved heads whose 帐户 is 借出 count, listed by date, then time, then number.
    return data.column(QStringLiteral("select 单号 from 归还主 where 审核标志=0 and 帐户='借出' and 客户编码=? "
                                      "order by 日期,时间,单号"),
                       {borrowerCode.trimmed()});
}

Result<ReportDataSet> lendingPrintDataSet(const Tdata &data, const QString &number)
{
    // a left join: the lines stay when the borrower has been deleted since
    return ReportDataSet::fromStatement(
        QStringLiteral("report_ado"), data,
        QStringLiteral(
            "select coalesce(b.联系人,h.客户名称) as 联系人,coalesce(b.电话,'') as 电话,coalesce(b.住址,'') as 住址,"
            "h.单号,l.编码,l.品名,l.大单位,l.件数量,l.件售价,l.金额,h.帐户,h.金额合计,h.操作员,l.备注,l.序号,l.进率,"
            "h.日期,h.备注 as 归还日期,h.摘要,h.发票号 from 归还主 h join 归还子 l on h.单号=l.单号 left join "
            "借货人表 b on h.客户编码=b.编码 where h.单号=? order by l.序号"),
        {number.trimmed()});
}

Result<Report> lendingReport(const Tdata &data, const QString &number, const QString &borrowerName,
                             const QString &returnPeriod)
{
    Result<ReportDataSet> rows = lendingPrintDataSet(data, number);
    // A failed print query stops here, so stockDocumentReport only runs when rows were read.
    if (!rows) return rows.error();
    return stockDocumentReport(data, *rows, QStringLiteral("商品借出归还信息报表"), borrowerName.trimmed(),
                               returnPeriod.trimmed());
}

} // namespace inventory
