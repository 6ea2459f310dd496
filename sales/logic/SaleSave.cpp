/*
 * Saves a sale inside one transaction. The customer is checked first, then the stock test runs if
 * required, then the document engine stores head and lines, the head gets its salesman and
 * settlement flag, and the customer's latest prices are recorded. A stock shortage is not an
 * error: it comes back as an outcome with an empty number, before anything is saved. Every step
 * after the scope opens returns early on failure, so the commit is reached only when all of them
 * succeed.
 */
#include "sales/logic/SaleSave.h"

#include "foundation/logic/database/StatementCache.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "sales/logic/SaleCustomers.h"

#include <QSqlQuery>

namespace sales {
namespace {

const DocumentKindInfo &saleKind()
{
    return documentKind(TDocumentKind::dkSale);
}

// The head's 业务员 and 结算标志 (the lines carry 客户编码 and the entered unit as the engine stores them).
Result<void> storeSaleExtras(Tdata &data, const QString &number, const SaleSaveOptions &options)
{
    // 结算标志 is worked out in SQL from the stored head. For example, 金额合计 100 with 本次收款 100 gives
    // '已付清', and 本次收款 60 gives '未付清'.
    Result<int> head =
        data.write(QStringLiteral("update 销售主 set 业务员=?,结算标志=case when 金额合计=本次收款 then '已付清' "
                                  "else '未付清' end where 单号=?"),
                   {options.salesman.trimmed(), number});
    // The number of changed rows is not checked; only a failed statement stops the save.
    if (!head) return head.error();
    return {};
}

// Inserts or updates the customer's 最近售价 of every line of the stored sale priced above 0, per smallest
// unit (an update first, an insert when no row changed: the same SQL on every engine).
Result<void> recordCustomerPrices(Tdata &data, const QString &number, const QString &customerCode)
{
    // 售价 is read as stored, so it is per smallest unit. Lines whose 件售价 is 0 or less record no
    // price.
    Result<ReadRows> q =
        data.rows(QStringLiteral("select 编码,售价 from 销售子 where 单号=? and 件售价>0 order by 序号"), {number});
    if (!q) return q.error();
    ReadRows lines = std::move(q).value();
    // All lines are read into memory before the first price row is written.
    QList<std::pair<QString, double>> prices;
    while (lines.next())
        prices.append({lines.value(0).toString().trimmed(), lines.value(1).toDouble()});
    StatementCache statements(data);
    for (const auto &[code, price] : prices) {
        Result<int> updated =
            statements.write(QStringLiteral("update 客户售价 set 最近售价=? where 客户编码=? and 商品编码=?"),
                             {price, customerCode, code});
        if (!updated) return updated.error();
        // One changed row means the customer already has a price for this product. If a product
        // appears on several lines, the later line's price overwrites the earlier one.
        if (*updated > 0) continue;
        Result<int> inserted =
            statements.write(QStringLiteral("insert into 客户售价(商品编码,客户编码,最近售价)values(?,?,?)"),
                             {code, customerCode, price});
        if (!inserted) return inserted.error();
    }
    return {};
}

} // namespace

Result<SaleSaveOutcome> saveSale(Tdata &data, DocumentActions &actions, const DocumentRecord &draft, SaveMode mode,
                                 const SaleSaveOptions &options, const OperatorContext &by)
{
    // The trimmed code is used both for the customer check and for the 客户售价 rows.
    const QString customerCode = draft.head.partyCode.trimmed();
    TransactionScope tx(data);
    if (Result<void> c = checkSaleCustomer(data, customerCode, draft.head.partyName); !c) return c.error();
    if (!options.allowZeroStock) {
        Result<std::optional<StockShortage>> shortage = firstStockShortage(data, draft.lines);
        if (!shortage) return shortage.error();
        // The save has not started yet, so nothing was written and the commit is skipped.
        if (shortage->has_value()) return SaleSaveOutcome{QString(), *shortage};
    }
    Result<QString> number = actions.save(saleKind(), draft, mode, by);
    if (!number) return number.error();
    if (Result<void> r = storeSaleExtras(data, *number, options); !r) return r.error();
    if (Result<void> r = recordCustomerPrices(data, *number, customerCode); !r) return r.error();
    // Only here do the engine's writes and the extras become permanent.
    if (Result<void> c = tx.commit(); !c) return c.error();
    return SaleSaveOutcome{*number, std::nullopt};
}

} // namespace sales
