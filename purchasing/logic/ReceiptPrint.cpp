#include "purchasing/logic/ReceiptPrint.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/documents/ProductSearch.h"
#include "foundation/logic/text/Money.h"

namespace purchasing {

Result<ReportDataSet> receiptPrintRows(const Tdata &data, const QString &number)
{
    return ReportDataSet::fromStatement(
        QStringLiteral("report_ado"), data,
        QStringLiteral(
            "select coalesce(供应商.公司名, 进货主.公司名) as 公司名, 供应商.电话一, 进货主.单号, 进货主.日期, "
            "进货子.编码, 进货子.品名, 进货子.大单位, 进货子.件数量, 进货子.件进价, 进货子.金额, "
            "进货主.金额合计, 进货主.操作员, 进货子.序号, 进货子.进率, 进货子.入库仓库 "
            "from 进货主 join 进货子 on 进货主.单号 = 进货子.单号 "
            "left join 供应商 on 进货主.供应商 = 供应商.编码 "
            "where 进货主.单号 = ? order by 进货子.序号"),
        {number.trimmed()});
}

ReportFunctions receiptReportFunctions(const Tdata &data, const QString &partyName)
{
    ReportFunctions f;
    const Tdata *db = &data;
    f.functions.insert(QStringLiteral("gettxm"), [db](const QVariantList &args) -> QVariant {
        if (args.isEmpty()) return QString();
        const Result<QVariant> found = db->scalar(QStringLiteral("select 备注 from 商品 where 品名 = ? limit 1"),
                                                  {args.first().toString().trimmed()});
        return found ? found->toString().trimmed() : QString();
    });
    f.functions.insert(QStringLiteral("getchm"), [db, partyName](const QVariantList &) -> QVariant {
        const Result<QVariant> found =
            db->scalar(QStringLiteral("select 公司名 from 客户 where 公司名 = ? limit 1"), {partyName});
        return found && found->isValid() ? found->toString() : partyName;
    });
    f.functions.insert(QStringLiteral("NtoC"), [](const QVariantList &args) -> QVariant {
        return args.isEmpty() ? QString() : AmountToChineseCapitals(args.first().toDouble());
    });
    return f;
}

Result<std::optional<SupplierRow>> findSupplier(const Tdata &data, const QString &text)
{
    const QString pattern = containsPattern(text.trimmed());
    Result<QSqlQuery> rows =
        data.run(QStringLiteral("select 编码, 公司名 from 供应商 where 编码 like ? escape '\\' or 公司名 like ? "
                                "escape '\\' order by 编码 limit 2"),
                 {pattern, pattern});
    if (!rows) return rows.error();
    QList<SupplierRow> found;
    QSqlQuery &query = rows.value();
    while (query.next())
        found << SupplierRow{query.value(0).toString(), query.value(1).toString()};
    if (found.size() != 1) return std::optional<SupplierRow>();
    return std::optional<SupplierRow>(found.first());
}

} // namespace purchasing
