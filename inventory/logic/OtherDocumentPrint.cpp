/*
 * Builds the detail print of an other issue or receipt. The kind picks the template, the title and
 * the line query: only dkOtherOut counts as an issue, and every other kind takes the receipt
 * branch. otherDocumentReport reads the head joined with its lines into report_ado and adds the
 * company header. It reads the party name once from the kind's number table and registers NtoC,
 * gettxm and getchm. gettxm and getchm query at print time through a pointer to `data`, so `data`
 * must outlive the returned Report.
 */
#include "inventory/logic/OtherDocumentPrint.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/text/Money.h"
#include "printing/logic/ReportDataSet.h"

namespace inventory {
namespace {

bool isIssue(const DocumentKindInfo &kind)
{
    return kind.kind == TDocumentKind::dkOtherOut;
}

QString rowsStatement(const DocumentKindInfo &kind, bool headRemark)
{
    // The issue query selects 件售价, 帐户 and a 备注 column taken from h or l as `headRemark` says. The
    // receipt query uses 件进价 and 附加说明 and has no 备注 column.
    if (isIssue(kind))
        return QStringLiteral(
                   "select distinct h.单号,l.品名,l.大单位,l.件数量,l.件售价,l.金额,h.帐户,h.金额合计,h.操作员,"
                   "%1.备注,l.序号,l.进率,h.日期,h.摘要,l.编码,l.出货仓库 as 仓库 "
                   "from 其它出库主 h join 其它出库子 l on h.单号=l.单号 where h.单号=? order by l.序号")
            .arg(headRemark ? QStringLiteral("h") : QStringLiteral("l"));
    return QStringLiteral("select distinct h.单号,l.品名,l.大单位,l.件数量,l.件进价,l.金额,h.金额合计,h.操作员,l.序号,"
                          "l.进率,h.日期,h.摘要,h.附加说明,l.编码,l.入库仓库 as 仓库 "
                          "from 其它入库主 h join 其它入库子 l on h.单号=l.单号 where h.单号=? order by l.序号");
}

} // namespace

QString otherDocumentTemplate(const DocumentKindInfo &kind)
{
    return isIssue(kind) ? QStringLiteral("qmfrf/printreport_other_sell_modi_new_1.frf")
                         : QStringLiteral("qmfrf/printreport_other_input_modi_new_1.frf");
}

QString otherDocumentTitle(const DocumentKindInfo &kind)
{
    return isIssue(kind) ? QStringLiteral("其它出库信息报表") : QStringLiteral("其它入库信息报表");
}

Result<Report> otherDocumentReport(const Tdata &data, const DocumentKindInfo &kind, const QString &number,
                                   bool headRemark)
{
    Result<ReportDataSet> rows = ReportDataSet::fromStatement(QStringLiteral("report_ado"), data,
                                                              rowsStatement(kind, headRemark), {number.trimmed()});
    // A failed line query ends the build before the header or the party are read.
    if (!rows) return rows.error();
    Result<ReportDataSet> header = companyHeaderDataSet(data);
    if (!header) return header.error();
    // The party column and its table both come from the kind. The number is trimmed here just as
    // in the line query, so both reads look for the same 单号.
    Result<QVariant> party = data.scalar(QStringLiteral("select %1 from %2 where 单号=?")
                                             .arg(kind.columns.partyName.toString(), kind.numberTable.toString()),
                                         {number.trimmed()});
    if (!party) return party.error();
    Report report;
    report.setTitle(otherDocumentTitle(kind));
    report.addDataSet(*rows);
    report.addDataSet(*header);
    report.setMasterDataSet(QStringLiteral("report_ado"));
    const Tdata *db = &data;
    report.addFunction(QStringLiteral("NtoC"), [](const QVariantList &args) -> QVariant {
        // Without arguments NtoC gives empty text rather than the capitals of 0.
        return args.isEmpty() ? QString() : AmountToChineseCapitals(args.first().toDouble());
    });
    report.addFunction(QStringLiteral("gettxm"), [db](const QVariantList &args) -> QVariant {
        if (args.isEmpty()) return QString();
        Result<QVariant> v = db->scalar(QStringLiteral("select 备注 from 商品 where 品名=? order by 编码 limit 1"),
                                        {args.first().toString().trimmed()});
        // A failed query and a name with no product both give empty text. When several products
        // share the name, the lowest 编码 wins.
        return v && v->isValid() ? v->toString().trimmed() : QString();
    });
    // The party name is fixed when the report is built. getchm returns a customer's 公司名 equal to
    // it, and otherwise the name itself.
    report.addFunction(QStringLiteral("getchm"), [db, name = party->toString().trimmed()](const QVariantList &) {
        Result<QVariant> v = db->scalar(QStringLiteral("select 公司名 from 客户 where 公司名=? limit 1"), {name});
        return QVariant(v && v->isValid() ? v->toString() : name);
    });
    return report;
}

} // namespace inventory
