/*
 * Supplies the data behind receipt and return prints. This covers a receipt's detail rows, the
 * export statement for a document's lines, and the lookup statement print for receipts or returns.
 * The statement print checks its sort column against a kind-specific list before inserting it into
 * the SQL. It also holds the two lookups that the report functions gettxm and getchm call while a
 * template is printed.
 */
#include "purchasing/logic/ReceiptPrint.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

namespace purchasing {
namespace {
QString likeTerm(const QString &text)
{
    return QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
}
} // namespace

Result<ReportDataSet> receiptPrintDataSet(const Tdata &data, const QString &number)
{
    // Unlike purchaseDocumentPrintRows, this joins 供应商 with an inner join, so a receipt whose
    // supplier code is gone yields no rows. distinct drops rows the joins repeat.
    return ReportDataSet::fromStatement(
        QStringLiteral("report_ado"), data,
        QStringLiteral(
            "select distinct 供应商.公司名,供应商.电话一,进货主.单号,进货子.品名,进货子.大单位,进货子.件数量,"
            "进货子.件进价,进货子.金额,进货主.金额合计,进货主.操作员,进货子.序号,进货子.进率 "
            "from 进货主 join 进货子 on 进货主.单号=进货子.单号 join 供应商 on 进货主.供应商=供应商.编码 "
            "where 进货主.单号=? order by 进货子.序号"),
        {number.trimmed()});
}

SqlStatement purchaseExportStatement(const DocumentKindInfo &kind, const QString &number)
{
    // the kind's own table and column names, never text from outside
    const QString head = kind.numberTable.toString(), lines = kind.lineTable.toString();
    // Unprefixed columns such as 序号, 编码 and 数量 resolve to whichever joined table has them. 进率 is
    // exported under the title 折扣 and 件进价 under 进价.
    return {QStringLiteral("select %1.公司名,%2.单号,序号,编码,大单位,数量,%3,进率 as 折扣,件进价 as 进价,金额,"
                           "品名,保质期,生产日期 from %1 join %2 on %1.单号=%2.单号 "
                           "where %2.单号=? order by 序号")
                .arg(head, lines, kind.lineLocationColumn.toString()),
            {number.trimmed()}};
}

Result<ReportDataSet> purchaseStatementDataSet(const Tdata &data, const DocumentKindInfo &kind,
                                               const LookupFilter &filter)
{
    const QString party = kind.columns.partyCode.toString(), partyName = kind.columns.partyName.toString();
    // The party columns come from the kind, so each kind's own supplier code and name columns can
    // be sorted on.
    const QStringList sortable = {QStringLiteral("单号"),
                                  QStringLiteral("备注"),
                                  party,
                                  partyName,
                                  QStringLiteral("金额合计"),
                                  QStringLiteral("审核标志"),
                                  QStringLiteral("日期"),
                                  QStringLiteral("时间"),
                                  QStringLiteral("操作员")};
    // A blank choice sorts by 单号, and 单号 then breaks ties.
    const QString sortName =
        filter.sortColumn.trimmed().isEmpty() ? QStringLiteral("单号") : filter.sortColumn.trimmed();
    Result<QString> sort = checkedColumnName(sortName, sortable);
    if (!sort) return makeError(QStringLiteral("排序列[%1]无效").arg(sortName), {}, ErrorKind::Invalid);
    return ReportDataSet::fromStatement(
        QStringLiteral("ADOQuery1"), data,
        QStringLiteral("select 单号,备注,%1,数量合计,金额合计 from %2 where 日期>=? and 日期<=? and %3 like ? "
                       "and %1 like ? and 备注 like ? and 单号 like ? order by %4,单号")
            .arg(partyName, kind.numberTable.toString(), party, *sort),
        {filter.dateFrom.trimmed(), filter.dateTo.trimmed(), likeTerm(filter.partyCode), likeTerm(filter.partyName),
         likeTerm(filter.remark), likeTerm(filter.number)});
}

Result<ReportDataSet> receiptStatementDataSet(const Tdata &data, const LookupFilter &filter)
{
    // Receipts use the receipt kind's head table and party columns.
    return purchaseStatementDataSet(data, documentKind(TDocumentKind::dkPurchaseReceipt), filter);
}

QString productBarcodeByName(const Tdata &data, const QString &name)
{
    // When several products share a name, the one with the lowest 编码 is taken. A failed read or no
    // match both yield "".
    Result<QVariant> v =
        data.scalar(QStringLiteral("select 备注 from 商品 where 品名=? order by 编码 limit 1"), {name.trimmed()});
    return v && v->isValid() ? v->toString().trimmed() : QString();
}

QString customerNameOrTyped(const Tdata &data, const QString &name)
{
    Result<QVariant> v =
        data.scalar(QStringLiteral("select 公司名 from 客户 where 公司名=? limit 1"), {name.trimmed()});
    // Matching is exact on the trimmed name. A failed read falls back to the name as given,
    // untrimmed, the same as no match.
    return v && v->isValid() ? v->toString() : name;
}

} // namespace purchasing
