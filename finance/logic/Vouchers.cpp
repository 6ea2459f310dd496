/*
 * Saves, edits, deletes, loads, approves and reverses vouchers of one finance kind. The table,
 * columns, rights, log texts and cash events all come from FinanceKindInfo. checkVoucher turns
 * typed input into a CheckedVoucher, and the save paths write it in the order that voucherColumns
 * and valuesOf share. Each write checks the kind's right, runs inside a TransactionScope, logs its
 * action, and changes a row only while its 审核状态 is 0. Approving and reversing flip that flag with
 * switchApproval, reload the voucher, and post a journal entry through CashLedger.
 */
#include "finance/logic/Vouchers.h"

#include "finance/logic/CashLedger.h"
#include "finance/logic/FinanceActions.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/documents/DocumentNumber.h"

#include <QSqlQuery>

namespace finance {

namespace {
QString col(QStringView name)
{
    return quoteIdentifier(name.toString());
}

QVariantList valuesOf(const CheckedVoucher &v)
{
    // This order must match voucherColumns, because inserts, updates and loadVoucher's indexes 0–8
    // pair the two lists by position.
    return {v.date, v.amount.toDouble(), v.item, v.method, v.account, v.handler, v.remark, v.reference, v.customer};
}

// date, amount, item, method, account, handler, remark, reference, customer: the columns valuesOf() fills
QStringList voucherColumns(const FinanceKindInfo &k)
{
    return {col(k.dateColumn),      QStringLiteral("金额"),     col(k.itemColumn),
            col(k.methodColumn),    col(k.accountColumn),       QStringLiteral("经手人"),
            QStringLiteral("备注"), QStringLiteral("相关单据"), QStringLiteral("付款客户")};
}

const QString kEditRefused = QStringLiteral("当前无记录，或审核记录，不能修改!");
const QString kDeleteRefused = QStringLiteral("审核单据，不能删除!");
} // namespace

Result<CheckedVoucher> checkVoucher(const VoucherInput &in)
{
    // The amount is checked below; remark, reference and customer may be blank.
    if (in.item.trimmed().isEmpty() || in.account.trimmed().isEmpty() || in.handler.trimmed().isEmpty() ||
        in.method.trimmed().isEmpty())
        return makeError(QStringLiteral("请确保：带红色*号的资料不为空!"));
    const std::optional<Money> amount = Money::parse(in.amountText);
    // A parse failure and a value of zero or less share one message. For example, "0" and "-5" are
    // both refused.
    if (!amount || !amount->isPositive()) return makeError(QStringLiteral("请输入金额,且金额不能小于或等于零!"));
    return CheckedVoucher{dateText(in.date),    *amount,
                          in.item.trimmed(),    in.method.trimmed(),
                          in.account.trimmed(), in.handler.trimmed(),
                          in.remark.trimmed(),  in.reference.trimmed(),
                          in.customer.trimmed()};
}

namespace {
// The voucher's values by its number while it is unapproved, with the log row of a change.
Result<void> changeVoucher(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by, const QString &number,
                           const CheckedVoucher &voucher)
{
    // The log row is written before the update, and the callers return without committing when the
    // update is refused.
    if (Result<void> logged = logAction(data, by, kind.logEdit, number); !logged) return logged;
    QStringList sets;
    for (const QString &c : voucherColumns(kind))
        sets << c + QStringLiteral("=?");
    QVariantList values = valuesOf(voucher);
    // The number fills the trailing where placeholder, after the nine set values.
    values << number;
    Result<int> done = data.write(QStringLiteral("update %1 set %2 where %3=? and 审核状态=0")
                                      .arg(col(kind.table), sets.join(QLatin1Char(',')), col(kind.numberColumn)),
                                  values);
    if (!done) return done.error();
    // Zero rows changed means the number is missing or already approved; both cases get the same
    // refusal.
    if (*done != 1) return makeError(kEditRefused);
    return {};
}
} // namespace

Result<QString> saveNewVoucher(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by,
                               const CheckedVoucher &voucher, const QString &draft)
{
    // The right is checked before the transaction opens, so a refusal writes nothing.
    if (Result<void> allowed = requireRight(data, by, kind.registerRight.toString()); !allowed) return allowed.error();
    TransactionScope tx(data);
    Result<TakenNumber> taken = takeNewNumber(data, kind.numberKind, draft);
    if (!taken) return taken.error();
    const QString number = taken->number;
    if (taken->stored) {
        // the draft's earlier save, whose answer was lost, is changed: never stored twice
        if (Result<void> changed = changeVoucher(data, kind, by, number, voucher); !changed) return changed.error();
    } else {
        if (Result<void> logged = logAction(data, by, kind.logNew, number); !logged) return logged.error();
        QVariantList values = {number};
        // The values are the number, the nine voucher values and the operator, filling eleven
        // placeholders; 审核状态 is fixed at 0 in the statement itself.
        values << valuesOf(voucher) << by.name.trimmed();
        Result<int> done =
            data.write(QStringLiteral("insert into %1(%2,%3,审核状态,操作员) values(?,?,?,?,?,?,?,?,?,?,0,?)")
                           .arg(col(kind.table), col(kind.numberColumn), voucherColumns(kind).join(QLatin1Char(','))),
                       values);
        if (!done) return done.error();
    }
    if (Result<void> committed = tx.commit(); !committed) return committed.error();
    return number;
}

Result<void> saveVoucherEdit(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by, const QString &number,
                             const CheckedVoucher &voucher)
{
    if (Result<void> allowed = requireRight(data, by, kind.registerRight.toString()); !allowed) return allowed;
    TransactionScope tx(data);
    if (Result<void> changed = changeVoucher(data, kind, by, number, voucher); !changed) return changed;
    return tx.commit();
}

Result<void> deleteVoucher(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by, const QString &number)
{
    if (Result<void> allowed = requireRight(data, by, kind.registerRight.toString()); !allowed) return allowed;
    TransactionScope tx(data);
    // The log row comes first, then only an unapproved row is deleted. An approved or missing
    // number affects 0 rows and is refused before the commit.
    if (Result<void> logged = logAction(data, by, kind.logDelete, number); !logged) return logged;
    Result<int> done = data.write(
        QStringLiteral("delete from %1 where %2=? and 审核状态=0").arg(col(kind.table), col(kind.numberColumn)),
        {number});
    if (!done) return done.error();
    if (*done != 1) return makeError(kDeleteRefused);
    return tx.commit();
}

Result<VoucherRecord> loadVoucher(const Tdata &data, const FinanceKindInfo &kind, const QString &number)
{
    // a quick read: kept prepared on the connection, past Qt's driver
    Result<ReadRows> found =
        data.rows(QStringLiteral("select %1,审核状态 from %2 where %3=?")
                      .arg(voucherColumns(kind).join(QLatin1Char(',')), col(kind.table), col(kind.numberColumn)),
                  {number});
    if (!found) return found.error();
    ReadRows &q = found.value();
    // A missing number returns an error rather than an empty record.
    if (!q.next()) return makeError(QStringLiteral("当前无记录"));
    VoucherRecord r;
    r.number = number;
    // Indexes 0–8 follow voucherColumns, and index 9 is the 审核状态 appended in the select.
    r.values = {q.value(0).toString(), Money::fromDouble(q.value(1).toDouble()),
                q.value(2).toString(), q.value(3).toString(),
                q.value(4).toString(), q.value(5).toString(),
                q.value(6).toString(), q.value(7).toString(),
                q.value(8).toString()};
    r.approved = q.value(9).toInt() == 1;
    return r;
}

namespace {
// 审核 (forward) or 反审: the flag where it still holds, the posting, the log row; one transaction.
Result<void> postVoucher(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by, const QString &number,
                         bool forward)
{
    // Approving and reversing need different rights, and both are checked before the transaction
    // opens.
    const QString right = forward ? QStringLiteral("审核单据") : QStringLiteral("反审单据");
    if (Result<void> allowed = requireRight(data, by, right); !allowed) return allowed;
    TransactionScope tx(data);
    // Passes the current and the new flag value: 0 then 1 when approving, 1 then 0 when reversing.
    // This runs before the posting, so a failed switch returns before anything is posted.
    if (Result<void> switched = switchApproval(data, kind, number, forward ? 0 : 1, forward ? 1 : 0); !switched)
        return switched;
    // The voucher is reloaded inside the transaction, so the posting uses its stored values rather
    // than the window's.
    Result<VoucherRecord> voucher = loadVoucher(data, kind, number);
    if (!voucher) return voucher.error();
    const CheckedVoucher &v = voucher->values;
    // Only the event differs between the two directions; the same account, amount, number, date,
    // reference and item go into either entry.
    const JournalEntry entry = journalEntryFor(forward ? kind.approveEvent : kind.reverseEvent, v.account, v.amount,
                                               number, v.date, v.reference, v.item);
    if (Result<Money> posted = CashLedger(data).PostCashJournal(entry); !posted) return posted.error();
    // The log row is written last, only after the posting has succeeded.
    if (Result<void> logged = logAction(data, by, forward ? kind.logApprove : kind.logReverse, number); !logged)
        return logged;
    return tx.commit();
}
} // namespace

Result<void> approveVoucher(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by, const QString &number)
{
    return postVoucher(data, kind, by, number, true);
}

Result<void> reverseVoucher(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by, const QString &number)
{
    return postVoucher(data, kind, by, number, false);
}

} // namespace finance
