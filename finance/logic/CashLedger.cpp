/*
 * Posts cash journal rows to 现金明细表 and moves account balances in 银行帐户表. An effective posting first
 * moves the balance with a relative update and then writes its row with the balance reached. A
 * transfer's rows are first written provisional with a projected balance and are later confirmed,
 * which is when the balances move. Every account is matched through kOneAccount, and all rows
 * written by one CashLedger share the stamp taken at its first insert.
 */
#include "finance/logic/CashLedger.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"

#include <QSqlQuery>

namespace finance {

namespace {
AppError missingAccount(const QString &account)
{
    return makeError(QStringLiteral("银行账户“%1”已不在银行帐户表中，不能过账!").arg(account));
}

// Postings name an account; where an older set holds two accounts of one name, the one of the lowest 编号 alone
// is meant, so a posting never moves two balances.
const QString kOneAccount = QStringLiteral("账户名称=? and 编号=(select min(编号) from 银行帐户表 where 账户名称=?)");

// An entry carries one amount and a side; these split it into the debit and credit columns, with 0
// on the other side.
double debitOf(const JournalEntry &e)
{
    return e.side == Side::Debit ? e.amount.toDouble() : 0.0;
}
double creditOf(const JournalEntry &e)
{
    return e.side == Side::Credit ? e.amount.toDouble() : 0.0;
}
} // namespace

JournalEntry journalEntryFor(CashEvent event, const QString &account, Money amount, const QString &number,
                             const QString &date, const QString &reference, const QString &item)
{
    // The side comes from the event's table entry, and the 业务类型 from businessTypeOf with item.
    return {account, cashEvent(event).side, amount, businessTypeOf(event, item), number, date, reference};
}

QString CashLedger::journalStamp()
{
    // Stamps have a resolution of one second, so ledgers started in the same second share one.
    return QStringLiteral("ZDBM") + clock_seam::now().toString(QStringLiteral("yyyyMMddhhmmss"));
}

Result<Money> CashLedger::accountBalance(const QString &account) const
{
    Result<QVariant> balance =
        m_data.scalar(QStringLiteral("select 期未额 from 银行帐户表 where ") + kOneAccount, {account, account});
    if (!balance) return balance.error();
    // No matching row gives an invalid value, which is reported as the account being gone.
    if (!balance->isValid()) return missingAccount(account);
    return Money::fromDouble(balance->toDouble());
}

Result<Money> CashLedger::moveBalance(const QString &account, Side side, Money amount) const
{
    // A credit of 50 gives -50 and a debit of 50 gives +50.
    const double delta = balanceSign(side) * amount.toDouble();
    // relative, rounded to cents by the database: concurrent postings add up, nothing is overwritten
    const QString move =
        QStringLiteral("update 银行帐户表 set 期未额=round(cast(期未额+? as numeric),2) where ") + kOneAccount;
    // the server hands the new balance back with the update (a round trip less); on SQLite an update and a read
    // of the row cost less than a returning clause
    if (m_data.dialect().isServer()) {
        Result<QVariant> reached =
            m_data.writeReturning(move + QStringLiteral(" returning 期未额"), {delta, account, account});
        if (!reached) return reached.error();
        // The update matched no row, so no balance came back.
        if (!reached->isValid()) return missingAccount(account);
        return Money::fromDouble(reached->toDouble());
    }
    Result<int> moved = m_data.write(move, {delta, account, account});
    if (!moved) return moved.error();
    // Zero rows updated means there is no account of that name.
    if (*moved < 1) return missingAccount(account);
    return accountBalance(account);
}

Result<void> CashLedger::insertRow(const JournalEntry &e, Money balance, bool effective) const
{
    // Taken once per CashLedger, on its first row.
    if (m_stamp.isEmpty()) m_stamp = journalStamp();
    Result<int> done =
        m_data.write(QStringLiteral("insert into 现金明细表(自动编码,编码,日期,业务类型,借方发生,贷方发生,余额,"
                                    "票据号码,备注,审核状态) values(?,?,?,?,?,?,?,?,?,?)"),
                     {m_stamp, e.number, e.date, e.businessType, debitOf(e), creditOf(e), balance.toDouble(),
                      e.reference, e.account, effective ? 1 : 0});
    if (!done) return done.error();
    return {};
}

Result<Money> CashLedger::PostCashJournal(const JournalEntry &entry) const
{
    // Zero is accepted; the side, not the sign, gives the direction.
    if (entry.amount < Money()) return makeError(QStringLiteral("过账金额不能小于零!"));
    Result<Money> reached = moveBalance(entry.account, entry.side, entry.amount);
    if (!reached) return reached;
    // The row records the balance after the move.
    if (Result<void> row = insertRow(entry, *reached, true); !row) return row.error();
    return reached;
}

namespace {
JournalEntry transferEntry(const TransferRows &rows, CashEvent event)
{
    // TransferOut posts on the source account and TransferIn on the target account.
    return journalEntryFor(event, event == CashEvent::TransferOut ? rows.fromAccount : rows.toAccount, rows.amount,
                           rows.number, rows.date, rows.reference);
}
} // namespace

Result<void> CashLedger::writeTransferRows(const TransferRows &rows) const
{
    for (CashEvent event : {CashEvent::TransferOut, CashEvent::TransferIn}) {
        const JournalEntry entry = transferEntry(rows, event);
        Result<Money> balance = accountBalance(entry.account);
        if (!balance) return balance.error();
        // Projects the balance without moving it: a balance of 1000 with an outgoing 200 shows 800
        // on the row while the account stays at 1000.
        const Money provisional = *balance + (entry.side == Side::Debit ? entry.amount : -entry.amount);
        if (Result<void> row = insertRow(entry, provisional, false); !row) return row;
    }
    return {};
}

Result<int> CashLedger::updateTransferRow(const TransferRows &rows, CashEvent event, Money balance, bool confirm) const
{
    const JournalEntry e = transferEntry(rows, event);
    // Matches the unapproved row of this number and 业务类型, so each event updates only its own row
    // and confirmed rows are never touched.
    Result<int> done = m_data.write(
        QStringLiteral("update 现金明细表 set 日期=?,借方发生=?,贷方发生=?,余额=?,票据号码=?,备注=?,审核状态=? "
                       "where 编码=? and 业务类型=? and 审核状态=0"),
        {e.date, debitOf(e), creditOf(e), balance.toDouble(), e.reference, e.account, confirm ? 1 : 0, e.number,
         e.businessType});
    if (!done) return done.error();
    return *done;
}

Result<void> CashLedger::rewriteTransferRows(const TransferRows &rows) const
{
    for (CashEvent event : {CashEvent::TransferOut, CashEvent::TransferIn}) {
        const JournalEntry entry = transferEntry(rows, event);
        Result<Money> balance = accountBalance(entry.account);
        if (!balance) return balance.error();
        const Money provisional = *balance + (entry.side == Side::Debit ? entry.amount : -entry.amount);
        Result<int> changed = updateTransferRow(rows, event, provisional, false);
        if (!changed) return changed.error();
        // a row lost since the save is written again, so the transfer always owns its two rows
        if (*changed == 0)
            if (Result<void> row = insertRow(entry, provisional, false); !row) return row;
    }
    return {};
}

Result<void> CashLedger::confirmTransferRows(const TransferRows &rows) const
{
    for (CashEvent event : {CashEvent::TransferOut, CashEvent::TransferIn}) {
        const JournalEntry entry = transferEntry(rows, event);
        // The balance moves before its row is updated, so the confirmed row shows the balance
        // reached.
        Result<Money> reached = moveBalance(entry.account, entry.side, entry.amount);
        if (!reached) return reached.error();
        Result<int> changed = updateTransferRow(rows, event, *reached, true);
        if (!changed) return changed.error();
        // every balance move has its effective row, even when the provisional one went missing
        if (*changed == 0)
            if (Result<void> row = insertRow(entry, *reached, true); !row) return row;
    }
    return {};
}

Result<void> CashLedger::removeTransferRows(const QString &number) const
{
    // Removes only the unapproved transfer rows of the number; removing none is not an error.
    Result<int> done =
        m_data.write(QStringLiteral("delete from 现金明细表 where 编码=? and 审核状态=0 and 业务类型 in (?,?)"),
                     {number, businessTypeOf(CashEvent::TransferOut), businessTypeOf(CashEvent::TransferIn)});
    if (!done) return done.error();
    return {};
}

} // namespace finance
