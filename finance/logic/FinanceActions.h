#pragma once

#include "finance/logic/FinanceKinds.h"
#include "finance/logic/FinanceOperator.h"

#include "foundation/logic/Result.h"
#include "foundation/logic/documents/DocumentNumber.h"
#include "foundation/logic/operators/OperationLog.h"

#include <QString>

class Tdata;

namespace finance {

// Deletes an unapproved voucher or transfer of the kind (one transaction, see Vouchers.h, BankTransfers.h).
Result<void> deleteFinanceRecord(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by,
                                 const QString &number);
// Approves a voucher or transfer of the kind.
Result<void> approveFinanceRecord(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by,
                                  const QString &number);

// Steps the vouchers' actions share; each runs inside the caller's transaction.

// The log row of an action: the text followed by the number, nature "重要", at `at` (now unless given).
Result<void> logAction(Tdata &data, const ActingOperator &by, QStringView text, const QString &number,
                       const LogMoment &at = LogMoment::now());
// The number a new record of `kind` is saved under, for the caller's draft number (empty: none kept): a draft not of
// the kind's form is refused; `stored` when an earlier save of the draft, whose answer was lost, is stored under it
// (TakeDocumentNumber), so the caller changes that record instead of storing a second one.
Result<TakenNumber> takeNewNumber(Tdata &data, TDocumentKind kind, const QString &draft);
// Sets 审核状态 from `from` to `to` where it still holds; when no row changed, says why: no such voucher
// ("当前无记录可审核" for an approval), or another window or program got there first.
Result<void> switchApproval(Tdata &data, const FinanceKindInfo &kind, const QString &number, int from, int to);

} // namespace finance
