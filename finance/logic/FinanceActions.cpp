/*
 * Routes delete and approve to the transfer or voucher code by kind. It also holds steps those
 * actions share: taking a new number, writing the log row, and switching 审核状态 only where the old
 * state still holds.
 */
#include "finance/logic/FinanceActions.h"

#include "finance/logic/BankTransfers.h"
#include "finance/logic/Vouchers.h"

#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorRights.h"

#include <QSqlQuery>

namespace finance {

// transfers post two accounts through provisional rows; vouchers post one account at approval
Result<void> deleteFinanceRecord(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by,
                                 const QString &number)
{
    // Only bank transfers go to their own code; every other kind is handled as a voucher.
    if (kind.kind == FinanceKind::BankTransfer) return deleteTransfer(data, by, number);
    return deleteVoucher(data, kind, by, number);
}

Result<void> approveFinanceRecord(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by,
                                  const QString &number)
{
    if (kind.kind == FinanceKind::BankTransfer) return approveTransfer(data, by, number);
    return approveVoucher(data, kind, by, number);
}

Result<TakenNumber> takeNewNumber(Tdata &data, TDocumentKind kind, const QString &draft)
{
    // A draft not of the kind's form stops here, before any number is taken.
    if (Result<void> checked = CheckDraftNumber(documentKind(kind), draft, true); !checked) return checked.error();
    return TakeDocumentNumber(data, kind, draft);
}

Result<void> logAction(Tdata &data, const ActingOperator &by, QStringView text, const QString &number,
                       const LogMoment &at)
{
    return WriteOperationLog(data, by.computerName, by.name, by.number, text.toString() + number,
                             QStringLiteral("重要"), at);
}

Result<void> switchApproval(Tdata &data, const FinanceKindInfo &kind, const QString &number, int from, int to)
{
    const QString table = quoteIdentifier(kind.table.toString());
    const QString column = quoteIdentifier(kind.numberColumn.toString());
    // where 审核状态 still holds: a second window or program changes nothing and posts nothing
    Result<int> done = data.write(
        QStringLiteral("update %1 set 审核状态=? where %2=? and 审核状态=?").arg(table, column), {to, number, from});
    if (!done) return done.error();
    // Exactly one row switched is success. More than one means the number names several rows, all
    // already switched; undoing that is left to the caller's transaction.
    if (*done == 1) return {};
    if (*done > 1) return makeError(QStringLiteral("单据号%1重复，不能审核!").arg(number));
    // No row switched: a lookup tells a missing number from a state already changed. E.g.
    // approving (0 to 1) a voucher already at 1 finds the row and reports it approved.
    Result<QVariant> exists = data.scalar(QStringLiteral("select 1 from %1 where %2=?").arg(table, column), {number});
    if (!exists) return exists.error();
    if (!exists->isValid())
        return makeError(to == 1 ? QStringLiteral("当前无记录可审核") : QStringLiteral("当前无记录可反审"));
    return makeError(to == 1 ? QStringLiteral("该单据已经审核，不能重复审核!")
                             : QStringLiteral("该单据尚未审核，不能反审!"));
}

} // namespace finance
