/*
 * Builds one purchase document's detail print for any purchase kind. The kind's head and line
 * tables, location column and optional delivery-date column are quoted into the SQL, and the
 * number is bound. purchaseDocumentReport combines these rows (as master data set report_ado) with
 * the company header, the title and the receipt report functions.
 */
#include "purchasing/logic/PurchaseDocumentPrint.h"

#include "purchasing/logic/ReceiptWindowSupport.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"

namespace purchasing {

Result<ReportDataSet> purchaseDocumentPrintRows(const Tdata &data, const DocumentKindInfo &kind, const QString &number)
{
    const QString head = quoteIdentifier(kind.numberTable.toString());
    const QString lines = quoteIdentifier(kind.lineTable.toString());
    // Kinds without a delivery-date column select an empty string, so the rows always carry a 交货日期
    // column for the template.
    const QString delivery = kind.deliveryDateColumn.isEmpty()
                                 ? QStringLiteral("''")
                                 : QStringLiteral("h.") + quoteIdentifier(kind.deliveryDateColumn.toString());
    // The left join with coalesce keeps the lines of a document whose supplier code no longer
    // exists. The name falls back to the 公司名 saved on the head, and 电话一 comes out null.
    const QString sql =
        QStringLiteral(
            "select coalesce(供应商.公司名, h.公司名) as 公司名, 供应商.电话一, h.单号, h.日期, %1 as 交货日期, "
            "h.摘要, h.附加说明, l.编码, l.品名, l.大单位, l.件数量, l.件进价, l.金额, h.金额合计, h.操作员, "
            "l.序号, l.进率, l.%2 as 仓库 "
            "from %3 h join %4 l on h.单号 = l.单号 left join 供应商 on h.供应商 = 供应商.编码 "
            "where h.单号 = ? order by l.序号")
            .arg(delivery, quoteIdentifier(kind.lineLocationColumn.toString()), head, lines);
    // The data set name report_ado is the one purchaseDocumentReport makes master.
    return ReportDataSet::fromStatement(QStringLiteral("report_ado"), data, sql, {number.trimmed()});
}

Result<Report> purchaseDocumentReport(const Tdata &data, const DocumentKindInfo &kind, const QString &number,
                                      const QString &title)
{
    Result<ReportDataSet> rows = purchaseDocumentPrintRows(data, kind, number);
    if (!rows) return rows.error();
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return header.error();
    // The head's saved 公司名 is read separately so that getchm starts from it.
    Result<QVariant> party = data.scalar(
        QStringLiteral("select 公司名 from %1 where 单号=?").arg(quoteIdentifier(kind.numberTable.toString())),
        {number.trimmed()});
    if (!party) return party.error();
    Report report;
    report.setTitle(title);
    report.addDataSet(*rows);
    report.addDataSet(*header);
    report.setMasterDataSet(QStringLiteral("report_ado"));
    // The date is passed empty, so the template's 单据日期 variable is blank in this print.
    const ReportFunctions functions = receiptReportFunctions(data, party->toString().trimmed(), QString());
    for (auto it = functions.functions.cbegin(); it != functions.functions.cend(); ++it)
        report.addFunction(it.key(), it.value());
    return report;
}

} // namespace purchasing
