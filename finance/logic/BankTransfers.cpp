/*
 * Carries a bank transfer through its life: checking the typed entry, saving it as an unapproved
 * 存取款表 row with two provisional journal rows, changing or deleting it while unapproved, and
 * approving it. Each writing action checks the operator's right, opens a TransactionScope and
 * writes its log row first. On any failure it returns before commit. CashLedger owns the journal
 * rows and balances; this code hands it a TransferRows built from the number and the checked
 * values.
 */
#include "finance/logic/BankTransfers.h"

#include "finance/logic/CashLedger.h"
#include "finance/logic/FinanceActions.h"
#include "finance/logic/FinanceKinds.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/documents/DocumentNumber.h"

#include <QSqlQuery>

namespace finance {

namespace {
const FinanceKindInfo &transferKind()
{
    return financeKind(FinanceKind::BankTransfer);
}

// The field order must match TransferRows: number, date, amount, source, target, reference.
TransferRows rowsOf(const QString &number, const CheckedTransfer &t)
{
    return {number, t.date, t.amount, t.fromAccount, t.toAccount, t.reference};
}
} // namespace

Result<CheckedTransfer> checkTransfer(const TransferInput &in)
{
    const QString from = in.fromAccount.trimmed();
    const QString to = in.toAccount.trimmed();
    // Compared after trimming and before the empty check, so two empty accounts, or " A" and "A",
    // get the same-account message.
    if (from == to) return makeError(QStringLiteral("转出账户不能和转入账户相同!"));
    if (from.isEmpty() || to.isEmpty() || in.handler.trimmed().isEmpty())
        return makeError(QStringLiteral("请确保：转入转出账户和经手人资料不为空!"));
    // A missing amount, an unparsable one and zero all fail here.
    const std::optional<Money> amount = Money::parse(in.amountText);
    if (!amount || !amount->isPositive()) return makeError(QStringLiteral("请输入金额,且金额不能小于或等于零!"));
    return CheckedTransfer{dateText(in.date),     *amount, from, to, in.handler.trimmed(), in.remark.trimmed(),
                           in.reference.trimmed()};
}

namespace {
// The transfer's values by its number while it is unapproved, its provisional rows written again, with the log row
// of a change.
Result<void> changeTransfer(Tdata &data, const ActingOperator &by, const QString &number, const CheckedTransfer &t)
{
    // The log row goes in before the update; if anything later fails, the caller's scope is never
    // committed.
    if (Result<void> logged = logAction(data, by, transferKind().logEdit, number); !logged) return logged;
    Result<int> done =
        data.write(QStringLiteral("update 存取款表 set 日期=?,金额=?,转出帐户=?,转入帐户=?,经手人=?,备注=?,相关单据=? "
                                  "where 单据=? and 审核状态=0"),
                   {t.date, t.amount.toDouble(), t.fromAccount, t.toAccount, t.handler, t.remark, t.reference, number});
    if (!done) return done.error();
    // Only an unapproved row of this number matches, so an approved or unknown transfer changes
    // nothing and is refused.
    if (*done != 1) return makeError(QStringLiteral("当前无记录，或审核记录，不能修改!"));
    // The provisional rows are rewritten from the account balances as they stand now.
    return CashLedger(data).rewriteTransferRows(rowsOf(number, t));
}
} // namespace

Result<QString> saveNewTransfer(Tdata &data, const ActingOperator &by, const CheckedTransfer &t, const QString &draft)
{
    if (Result<void> allowed = requireRight(data, by, transferKind().registerRight.toString()); !allowed)
        return allowed.error();
    TransactionScope tx(data);
    // When the draft's number was already stored by an earlier try, takeNewNumber returns that
    // number with stored set.
    Result<TakenNumber> taken = takeNewNumber(data, transferKind().numberKind, draft);
    if (!taken) return taken.error();
    const QString number = taken->number;
    if (taken->stored) {
        // the draft's earlier save, whose answer was lost, is changed: never stored twice
        if (Result<void> changed = changeTransfer(data, by, number, t); !changed) return changed.error();
    } else {
        if (Result<void> logged = logAction(data, by, transferKind().logNew, number); !logged) return logged.error();
        Result<int> done = data.write(
            QStringLiteral("insert into 存取款表(单据,日期,金额,转出帐户,转入帐户,经手人,审核状态,备注,相关单据,"
                           "操作员) values(?,?,?,?,?,?,0,?,?,?)"),
            {number, t.date, t.amount.toDouble(), t.fromAccount, t.toAccount, t.handler, t.remark, t.reference,
             by.name.trimmed()});
        if (!done) return done.error();
        // The provisional rows show the balance each account would reach, but no balance moves.
        if (Result<void> rows = CashLedger(data).writeTransferRows(rowsOf(number, t)); !rows) return rows.error();
    }
    if (Result<void> committed = tx.commit(); !committed) return committed.error();
    // The number is handed back only after the commit succeeds.
    return number;
}

Result<void> saveTransferEdit(Tdata &data, const ActingOperator &by, const QString &number, const CheckedTransfer &t)
{
    if (Result<void> allowed = requireRight(data, by, transferKind().registerRight.toString()); !allowed)
        return allowed;
    TransactionScope tx(data);
    if (Result<void> changed = changeTransfer(data, by, number, t); !changed) return changed;
    return tx.commit();
}

Result<void> deleteTransfer(Tdata &data, const ActingOperator &by, const QString &number)
{
    if (Result<void> allowed = requireRight(data, by, transferKind().registerRight.toString()); !allowed)
        return allowed;
    TransactionScope tx(data);
    if (Result<void> logged = logAction(data, by, transferKind().logDelete, number); !logged) return logged;
    // Only an unapproved transfer matches, so a delete that removes no row is refused.
    Result<int> done = data.write(QStringLiteral("delete from 存取款表 where 单据=? and 审核状态=0"), {number});
    if (!done) return done.error();
    if (*done != 1) return makeError(QStringLiteral("审核单据，不能删除!"));
    if (Result<void> rows = CashLedger(data).removeTransferRows(number); !rows) return rows;
    return tx.commit();
}

Result<TransferRecord> loadTransfer(const Tdata &data, const QString &number)
{
    Result<QSqlQuery> found =
        data.read(QStringLiteral("select 日期,金额,转出帐户,转入帐户,经手人,备注,相关单据,审核状态 "
                                 "from 存取款表 where 单据=?"),
                  {number});
    if (!found) return found.error();
    QSqlQuery &q = found.value();
    // Reads without a right check or a transaction; any 审核状态 other than 1 counts as unapproved.
    if (!q.next()) return makeError(QStringLiteral("当前无记录"));
    TransferRecord r;
    r.number = number;
    r.values = {q.value(0).toString(), Money::fromDouble(q.value(1).toDouble()),
                q.value(2).toString(), q.value(3).toString(),
                q.value(4).toString(), q.value(5).toString(),
                q.value(6).toString()};
    r.approved = q.value(7).toInt() == 1;
    return r;
}

Result<void> approveTransfer(Tdata &data, const ActingOperator &by, const QString &number)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("审核单据")); !allowed) return allowed;
    TransactionScope tx(data);
    if (Result<void> logged = logAction(data, by, transferKind().logApprove, number); !logged) return logged;
    // Switching from 0 to 1 refuses a transfer that is not unapproved.
    if (Result<void> switched = switchApproval(data, transferKind(), number, 0, 1); !switched) return switched;
    // The rows are confirmed from the stored values read after the switch, not from anything the
    // caller passed.
    Result<TransferRecord> transfer = loadTransfer(data, number);
    if (!transfer) return transfer.error();
    // Moves both balances; an account missing from 银行帐户表 fails here, before the commit.
    if (Result<void> rows = CashLedger(data).confirmTransferRows(rowsOf(number, transfer->values)); !rows) return rows;
    return tx.commit();
}

} // namespace finance
