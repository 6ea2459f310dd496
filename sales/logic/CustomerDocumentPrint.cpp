/*
 * Builds the rows behind a customer document's print, the statement of a lookup's list with its
 * totals, and the export query of a return. Each data set runs one parameterised statement through
 * ReportDataSet::fromStatement under the name its template reads. The list and its totals share
 * lookupFilterWhere, so the totals cover exactly the rows listed.
 */
#include "sales/logic/CustomerDocumentPrint.h"

#include "sales/logic/SalePrint.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

namespace sales {
Result<ReportDataSet> customerDocumentPrintRows(const Tdata &data, const DocumentKindInfo &kind, const QString &number)
{
    // The head and line tables come from the kind, so they are quoted rather than bound; only the
    // number is bound, trimmed.
    const QString sql =
        QStringLiteral("select coalesce(客户.公司名, h.客户名称) as 公司名, 客户.电话一, h.单号, l.品名, l.大单位, "
                       "l.件数量, l.件售价, l.金额, h.帐户, h.金额合计, h.操作员, l.备注, l.进率, l.序号, l.编码, "
                       "h.日期, h.摘要 from %1 h join %2 l on h.单号 = l.单号 left join 客户 on h.客户编码 = 客户.编码 "
                       "where h.单号 = ? order by l.序号")
            .arg(quoteIdentifier(kind.numberTable.toString()), quoteIdentifier(kind.lineTable.toString()));
    return ReportDataSet::fromStatement(QStringLiteral("report_ado"), data, sql, {number.trimmed()});
}

Result<ReportDataSet> documentStatementDataSet(const Tdata &data, const DocumentKindInfo &kind,
                                               const LookupFilter &filter)
{
    const QStringList sortable = {QStringLiteral("单号"),     QStringLiteral("客户编码"), QStringLiteral("客户名称"),
                                  QStringLiteral("金额合计"), QStringLiteral("审核标志"), QStringLiteral("日期"),
                                  QStringLiteral("时间"),     QStringLiteral("操作员"),   QStringLiteral("业务员"),
                                  QStringLiteral("备注")};
    // An empty sort column falls back to 单号, and any other name must pass checkedColumnName
    // against this list. For example, 金额合计 gives order by 金额合计,单号, where the trailing 单号 keeps
    // rows with equal sort values in a fixed order.
    const QString sortName =
        filter.sortColumn.trimmed().isEmpty() ? QStringLiteral("单号") : filter.sortColumn.trimmed();
    Result<QString> sort = checkedColumnName(sortName, sortable);
    if (!sort) return makeError(QStringLiteral("排序列[%1]无效").arg(sortName), {}, ErrorKind::Invalid);
    const SqlStatement where = lookupFilterWhere(filter);
    return ReportDataSet::fromStatement(
        QStringLiteral("ADOQuery1"), data,
        QStringLiteral("select 单号,发票号,客户名称,数量合计,金额合计 from %1%2 order by %3,单号")
            .arg(quoteIdentifier(kind.numberTable.toString()), where.sql, *sort),
        where.values);
}

SqlStatement customerReturnExportStatement(const QString &number)
{
    // The aliases give the export its column titles: 出货仓库 as 存放仓库, 进率 as 折扣, 件售价 as 售价.
    return {
        QStringLiteral("select 业务员,销售退货主.客户名称,销售退货子.单号,序号,编码,大单位,数量,出货仓库 as 存放仓库,"
                       "进率 as 折扣,件售价 as 售价,金额,品名,销售退货子.备注 as 备注1,生产日期 "
                       "from 销售退货主 join 销售退货子 on 销售退货主.单号=销售退货子.单号 "
                       "where 销售退货子.单号=? order by 序号"),
        {number.trimmed()}};
}

Result<ReportDataSet> documentStatementTotals(const Tdata &data, const DocumentKindInfo &kind,
                                              const LookupFilter &filter)
{
    const SqlStatement where = lookupFilterWhere(filter);
    // coalesce turns the sums of a filter that matches no rows into 0 instead of null.
    return ReportDataSet::fromStatement(
        QStringLiteral("ADOQuery2"), data,
        QStringLiteral("select coalesce(sum(金额合计),0) as 金额合计,coalesce(sum(数量合计),0) as 数量合计 from %1%2")
            .arg(quoteIdentifier(kind.numberTable.toString()), where.sql),
        where.values);
}

} // namespace sales
