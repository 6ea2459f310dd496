/*
 * Gives a receipt's print the functions its template calls and searches suppliers by typed text.
 * receiptReportFunctions registers gettxm, getchm and NtoC as lambdas over the given database and
 * supplier name, plus the 单据日期 variable. gettxm and getchm call the lookups in ReceiptPrint.
 */
#include "purchasing/logic/ReceiptWindowSupport.h"

#include "purchasing/logic/ReceiptPrint.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/products/ProductSearch.h"
#include "foundation/logic/text/Money.h"

namespace purchasing {

ReportFunctions receiptReportFunctions(const Tdata &data, const QString &partyName, const QString &date)
{
    ReportFunctions f;
    // The lambdas hold a pointer to data, so that Tdata must outlive the returned ReportFunctions.
    const Tdata *db = &data;
    f.functions.insert(QStringLiteral("gettxm"), [db](const QVariantList &args) -> QVariant {
        return args.isEmpty() ? QString() : productBarcodeByName(*db, args.first().toString());
    });
    // getchm ignores its arguments and always resolves the supplier name captured when the
    // functions were made.
    f.functions.insert(QStringLiteral("getchm"), [db, partyName](const QVariantList &) -> QVariant {
        return customerNameOrTyped(*db, partyName);
    });
    f.functions.insert(QStringLiteral("NtoC"), [](const QVariantList &args) -> QVariant {
        // Called with no argument, NtoC yields "". Otherwise the first argument is converted to a
        // double before conversion to capital words.
        return args.isEmpty() ? QString() : AmountToChineseCapitals(args.first().toDouble());
    });
    f.variables.insert(QStringLiteral("单据日期"), date);
    return f;
}

Result<QList<SupplierRow>> searchSuppliers(const Tdata &data, const QString &text, int limit)
{
    // Both like tests declare backslash as their escape character to go with containsPattern's
    // pattern. limit is placed into the SQL text as an integer, not bound.
    const QString pattern = containsPattern(text.trimmed());
    Result<QSqlQuery> rows =
        data.read(QStringLiteral("select 编码, 公司名 from 供应商 where 编码 like ? escape '\\' or 公司名 like ? "
                                 "escape '\\' order by 编码 limit %1")
                      .arg(limit),
                  {pattern, pattern});
    if (!rows) return rows.error();
    QList<SupplierRow> found;
    QSqlQuery &query = rows.value();
    while (query.next())
        found << SupplierRow{query.value(0).toString().trimmed(), query.value(1).toString().trimmed()};
    return found;
}

} // namespace purchasing
