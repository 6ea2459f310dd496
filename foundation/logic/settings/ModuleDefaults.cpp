/*
 * Maps the rows of 默认资料表, keyed by their 指针 text, to TModuleDefaults and back. Reading assigns
 * each known row's columns to its fields. Saving deletes every row and inserts three fresh ones
 * inside one TransactionScope, committing only when each write has succeeded.
 */
#include "foundation/logic/settings/ModuleDefaults.h"

#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperatorContext.h"

namespace {
const QString kSale = QStringLiteral("销售管理");
const QString kPurchase = QStringLiteral("进货管理");
const QString kPos = QStringLiteral("商场POS");
} // namespace

Result<TModuleDefaults> readModuleDefaults(const Tdata &data)
{
    // The "POS仓库" column holds the location of every row, not only the till's.
    Result<QSqlQuery> rows =
        data.read(QStringLiteral("select 指针,\"POS仓库\",收款去向,\"POS打印小票\" from 默认资料表"));
    if (!rows) return rows.error();
    QSqlQuery query = std::move(rows).value();
    TModuleDefaults d;
    // Rows with other keys are ignored; when a key appears twice the later row wins.
    while (query.next()) {
        const QString key = query.value(0).toString().trimmed();
        const QString location = query.value(1).toString().trimmed();
        const QString account = query.value(2).toString().trimmed();
        if (key == kSale) {
            d.saleLocation = location;
            d.saleAccount = account;
        } else if (key == kPurchase) {
            d.purchaseLocation = location;
        } else if (key == kPos) {
            d.posLocation = location;
            d.posAccount = account;
            d.posPrintReceipt = query.value(3).toInt() != 0;
            d.posRowFound = true;
        }
    }
    return d;
}

Result<void> saveModuleDefaults(Tdata &data, const OperatorContext &by, const TModuleDefaults &v)
{
    // An empty right name asks only that the operator exist.
    if (Result<void> exists = requireRight(data, by, QString()); !exists) return exists;
    // An early return below leaves tx uncommitted, so the delete is never kept without its
    // inserts.
    TransactionScope tx(data);
    const struct {
        QString sql;
        QVariantList values;
    } steps[] = {
        {QStringLiteral("delete from 默认资料表"), {}},
        {QStringLiteral("insert into 默认资料表(指针,\"POS仓库\",收款去向)values(?,?,?)"),
         {kSale, v.saleLocation.trimmed(), v.saleAccount.trimmed()}},
        {QStringLiteral("insert into 默认资料表(指针,\"POS仓库\")values(?,?)"),
         {kPurchase, v.purchaseLocation.trimmed()}},
        {QStringLiteral("insert into 默认资料表(指针,\"POS仓库\",收款去向,\"POS打印小票\")values(?,?,?,?)"),
         {kPos, v.posLocation.trimmed(), v.posAccount.trimmed(), v.posPrintReceipt ? 1 : 0}},
    };
    for (const auto &step : steps)
        if (Result<int> done = data.write(step.sql, step.values); !done) return done.error();
    return tx.commit();
}
