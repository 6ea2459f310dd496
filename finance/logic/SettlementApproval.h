#pragma once

#include "finance/logic/FinanceOperator.h"
#include "finance/logic/SettlementSides.h"

#include "foundation/logic/Result.h"

#include <QString>
#include <QStringList>

class Tdata;

namespace finance {

// Approves one receipt or payment by its (unique) number, inside the caller's transaction: where 审核标志 is
// still 0, its log row, the flag, the open rows of its document "已付清" once no unapproved settlement of it
// remains, and the posting to its account (CashLedger). An account missing from 银行帐户表 stops it before any
// write. False when the row was already approved (skipped, nothing written).
Result<bool> approveSettlementRow(Tdata &data, const SettlementSideInfo &side, const ActingOperator &by,
                                  const QString &number);
// Approves the rows in order, in ONE transaction after the right "审核单据"; approved rows are skipped. Any
// failure leaves nothing of the run. Returns how many were approved.
Result<int> approveSettlements(Tdata &data, const SettlementSideInfo &side, const ActingOperator &by,
                               const QStringList &numbers);
// Every unapproved row of the side, whatever a register lists.
Result<int> approveAllSettlements(Tdata &data, const SettlementSideInfo &side, const ActingOperator &by);
// The refusals a delete meets before its question: a zero settlement (it netted negative rows), an approved
// receipt.
Result<void> checkSettlementDelete(const Tdata &data, const SettlementSideInfo &side, const QString &number);
// Deletes one receipt or payment in one transaction: its log row; for an approved payment the reversing
// journal row and balance (an account missing from 银行帐户表 stops it first); the settled open rows reopened,
// the credits it netted with them; the row. An unapproved row moves no money. The operator needs the side's
// settleRight.
Result<void> deleteSettlement(Tdata &data, const SettlementSideInfo &side, const ActingOperator &by,
                              const QString &number);

} // namespace finance
