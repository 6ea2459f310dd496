/*
 * Deletes products, or moves them into another category. Both actions require the product right
 * and do their work in one transaction. deleteProducts first gathers the stock table of each
 * location and then handles one code at a time. Any refusal or error returns before tx.commit().
 * Each deletion writes its log row before removing rows. A category change writes one log row for
 * the whole batch, and only when it was given codes.
 */
#include "masterdata/logic/ProductRemoval.h"

#include "masterdata/logic/ProductStore.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "foundation/logic/stock/WarehouseStock.h"

namespace {

Result<void> deleteOne(Tdata &data, const OperatorContext &by, const QString &code, const QStringList &locationTables)
{
    Result<QVariant> name = data.scalar(QStringLiteral("select 品名 from 商品 where 编码=?"), {code});
    if (!name) return name.error();
    // scalar gives an invalid value when no row matches, which means the product is already gone.
    // Listing the same code twice therefore fails on the second copy, and the whole call fails
    // with it.
    if (!name->isValid()) return makeError(QStringLiteral("商品[%1]已不存在,不能删除!").arg(code));
    const QString shown = name->toString().trimmed();
    Result<bool> held = productHoldsStock(data, code);
    if (!held) return held.error();
    if (*held) return makeError(QStringLiteral("商品[%1]还有库存(数量不为零)，不能删除!").arg(shown));
    Result<QString> used = documentTableNaming(data, code);
    if (!used) return used.error();
    if (!used->isEmpty()) return makeError(QStringLiteral("商品[%1]已在单据中使用，不能删除!").arg(shown));
    // The log row is written before the deletes, inside the same transaction, while the name is
    // still known.
    if (Result<void> logged = writeOperatorLog(data, by, QStringLiteral("删除商品资料,商品名为:") + shown); !logged)
        return logged;
    QStringList tables = {QStringLiteral("商品"), QStringLiteral("库存"), QStringLiteral("期初库存表")};
    tables += locationTables;
    for (const QString &table : tables) {
        // A table name that already starts with a double quote is used as given; any other name is
        // quoted.
        const QString sql = QStringLiteral("delete from %1 where 编码=?")
                                .arg(table.startsWith(QLatin1Char('"')) ? table : quoteIdentifier(table));
        if (Result<int> done = data.write(sql, {code}); !done) return done.error();
    }
    return {};
}

} // namespace

Result<int> deleteProducts(Tdata &data, const OperatorContext &by, const QStringList &codes)
{
    // The right is checked before the transaction opens.
    if (Result<void> allowed = requireRight(data, by, productRight()); !allowed) return allowed.error();
    TransactionScope tx(data);
    Result<QStringList> locations = data.column(QStringLiteral("select 货位名称 from 货位"));
    if (!locations) return locations.error();
    QStringList tables;
    for (const QString &location : *locations) {
        Result<QString> table = checkedStockTable(data, location);
        // A failed table check skips that location instead of failing the whole call.
        if (table) tables << *table; // a location without its table holds no rows to remove
    }
    for (const QString &code : codes)
        if (Result<void> done = deleteOne(data, by, code, tables); !done) return done.error();
    if (Result<void> done = tx.commit(); !done) return done.error();
    // This returns the number of codes given, not the number of rows. An empty list commits and
    // returns 0.
    return static_cast<int>(codes.size());
}

Result<int> changeProductsCategory(Tdata &data, const OperatorContext &by, const QStringList &codes,
                                   const QString &categoryCode)
{
    if (Result<void> allowed = requireRight(data, by, productRight()); !allowed) return allowed.error();
    const QString category = categoryCode.trimmed();
    TransactionScope tx(data);
    Result<QVariant> name = data.scalar(QStringLiteral("select 类名 from 类别 where 编码=?"), {category});
    if (!name) return name.error();
    // An unknown category refuses the whole batch before any update runs.
    if (!name->isValid()) return makeError(QStringLiteral("类别[%1]不存在,请重新选择!").arg(category));
    int changed = 0;
    for (const QString &code : codes) {
        Result<int> done = data.write(QStringLiteral("update 商品 set 类别=? where 编码=?"), {category, code});
        if (!done) return done.error();
        // A code that matches no product adds 0, so changed counts only the rows actually moved.
        changed += *done;
    }
    // An empty list writes no log row and returns 0. Otherwise the log records the count of moved
    // rows and the category's 类名.
    if (!codes.isEmpty()) {
        const QString text = QStringLiteral("批量修改商品类别,%1个商品改为类别:%2").arg(changed).arg(name->toString());
        if (Result<void> logged = writeOperatorLog(data, by, text); !logged) return logged.error();
    }
    if (Result<void> done = tx.commit(); !done) return done.error();
    return changed;
}
