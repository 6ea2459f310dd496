/*
 * Deletes a customer and sorts the customer list. A deletion runs its steps in one transaction and
 * passes a single Result through them, so each later step runs only after the earlier ones
 * succeed. The sort statement only splices a column name that has been checked against a fixed
 * list.
 */
#include "masterdata/logic/CustomerRecords.h"

#include "masterdata/logic/PartyRecords.h"
#include "masterdata/logic/PartyTables.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"

namespace masterdata {

Result<void> deleteCustomer(Tdata &data, const OperatorContext &by, const QString &code, const QString &name,
                            bool deleteRecord, bool deletePrices)
{
    // These early refusals are returned as they are. Only failures inside the step chain get the
    // 删除失败！ prefix.
    if (!deleteRecord && !deletePrices) return makeError(QStringLiteral("请选择要删除的项目!"));
    if (Result<void> allowed = requireRight(data, by, customerTable().right); !allowed) return allowed;
    TransactionScope tx(data);
    Result<void> step;
    if (deleteRecord) {
        Result<QString> refusal = partyDeleteRefusal(data, customerTable(), code, name);
        if (!refusal) return refusal.error();
        if (!refusal->isEmpty()) return makeError(*refusal);
        // The 日志 row is written before the delete, inside the same transaction.
        step = writeOperatorLog(data, by, customerTable().deleteLog + name);
        if (step) {
            // The code identifies the row; success only when a row really went.
            Result<int> done = data.write(QStringLiteral("delete from 客户 where 编码=?"), {code});
            if (!done)
                step = done.error();
            else if (*done < 1)
                step = makeError(QStringLiteral("此资料已被删除，请刷新后重试!"));
        }
    }
    // Runs when the record step succeeded or was not chosen, since a default step holds success.
    // Deleting zero price rows still counts as success.
    if (step && deletePrices) {
        step = writeOperatorLog(data, by, QStringLiteral("删除客户最近所有销售商品的历史售价,删除的客户名为: ") + name);
        if (step) {
            Result<int> done = data.write(QStringLiteral("delete from 客户售价 where 客户编码=?"), {code});
            if (!done) step = done.error();
        }
    }
    if (step) step = tx.commit();
    if (!step) return withWords(QStringLiteral("删除失败！"), step.error());
    return {};
}

const QStringList &customerSortColumns()
{
    // Built once. This list is the only source of column names customerSortStatement will accept.
    static const QStringList columns{
        QStringLiteral("公司名"),   QStringLiteral("编码"),     QStringLiteral("性质"),
        QStringLiteral("银行账号"), QStringLiteral("结账方式"), QStringLiteral("结账日"),
        QStringLiteral("行业类别"), QStringLiteral("所处片区"), QStringLiteral("邮件地址")};
    return columns;
}

Result<SqlStatement> customerSortStatement(const QString &column, bool descending)
{
    // An empty column means 公司名. Any other name must pass checkedColumnName against
    // customerSortColumns, and its error is returned unchanged.
    const QString chosen = column.trimmed().isEmpty() ? QStringLiteral("公司名") : column.trimmed();
    Result<QString> quoted = checkedColumnName(chosen, customerSortColumns());
    if (!quoted) return quoted.error();
    const PartyTable &t = customerTable();
    // Customers with an empty 公司名 are left out. For example, ("结账日", true) ends with "order by
    // <quoted 结账日> collate GBK desc".
    return SqlStatement{QStringLiteral("select %1 from 客户 where 公司名<>'' order by %2 collate GBK %3")
                            .arg(t.listColumns.join(QLatin1Char(',')), *quoted,
                                 descending ? QStringLiteral("desc") : QStringLiteral("asc")),
                        {}};
}

} // namespace masterdata
