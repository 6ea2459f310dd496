/*
 * Provides the print data for stocktaking sheets and transfers, and one report builder shared by
 * stock documents. Each print data set is a query of head joined with lines named report_ado,
 * keyed by the trimmed number. stockDocumentReport adds the given rows as master, the company
 * header and the functions from stockReportFunctions. The functions capture a pointer to `data`,
 * so `data` must outlive the report.
 */
#include "inventory/logic/StockDocumentPrint.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/Money.h"

namespace inventory {

Result<ReportDataSet> stocktakePrintDataSet(const Tdata &data, const QString &number)
{
    // Lines with an empty 编码 are left out. l.金额 appears twice, once as 盘存金额 and once under its own
    // name, and the head's 备注 becomes 单据备注.
    return ReportDataSet::fromStatement(
        QStringLiteral("report_ado"), data,
        QStringLiteral(
            "select l.编码,l.品名,h.单号,l.单位,h.货位,h.操作员,h.审核标志,h.盘点时间,h.盘点日期,l.盘存数量,"
            "l.金额 as 盘存金额,l.进价,l.金额,l.帐面数量,l.帐面金额,l.备注,l.序号,h.盘点金额,h.备注 as 单据备注,"
            "h.附加说明,case when h.审核标志=1 then '已审核' else '未审核' end as 审核状态 "
            "from 盘点主 h join 盘点子 l on h.单号=l.单号 where h.单号=? and l.编码<>'' order by l.序号"),
        {number.trimmed()});
}

Result<ReportDataSet> transferPrintDataSet(const Tdata &data, const QString &number)
{
    return ReportDataSet::fromStatement(
        QStringLiteral("report_ado"), data,
        QStringLiteral(
            "select h.单号,l.品名,l.编码,l.大单位,l.件数量,l.件售价,l.金额,h.帐户,h.金额合计,h.操作员,h.备注,"
            "l.序号,l.出货仓库,l.入库仓库,h.日期,case when h.审核标志=1 then '已审核' else '未审核' end as 审核状态 "
            "from 库存调拨主 h join 库存调拨子 l on h.单号=l.单号 "
            "where h.单号=? order by l.序号"),
        {number.trimmed()});
}

ReportFunctions stockReportFunctions(const Tdata &data, const QString &partyName, const QString &returnPeriod)
{
    ReportFunctions f;
    // Only the pointer is captured, so gettxm reads the database at print time.
    const Tdata *db = &data;
    f.functions.insert(QStringLiteral("NtoC"), [](const QVariantList &args) -> QVariant {
        return args.isEmpty() ? QString() : AmountToChineseCapitals(args.first().toDouble());
    });
    f.functions.insert(QStringLiteral("gettxm"), [db](const QVariantList &args) -> QVariant {
        if (args.isEmpty()) return QString();
        // The argument is passed as given, without trimming. A failed query gives empty text.
        Result<QVariant> code =
            db->scalar(QStringLiteral("select 备注 from 商品 where 品名=? order by 编码 limit 1"), {args.first()});
        return code ? code->toString().trimmed() : QString();
    });
    // getchm does no lookup: it returns `partyName` exactly as given. getghrq returns the return
    // period trimmed.
    f.functions.insert(QStringLiteral("getchm"), [partyName](const QVariantList &) -> QVariant { return partyName; });
    f.functions.insert(QStringLiteral("getghrq"),
                       [returnPeriod](const QVariantList &) -> QVariant { return returnPeriod.trimmed(); });
    return f;
}

Result<Report> stockDocumentReport(const Tdata &data, const ReportDataSet &rows, const QString &title,
                                   const QString &partyName, const QString &returnPeriod)
{
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return header.error();
    Report report;
    report.setTitle(title);
    report.addDataSet(rows);
    report.addDataSet(*header);
    // The master data set is whatever name `rows` carries, so a caller may pass data sets with
    // other names.
    report.setMasterDataSet(rows.name());
    const ReportFunctions functions = stockReportFunctions(data, partyName, returnPeriod);
    // Each function is copied into the report under its own key.
    for (auto it = functions.functions.cbegin(); it != functions.functions.cend(); ++it)
        report.addFunction(it.key(), it.value());
    return report;
}

} // namespace inventory
