#pragma once

#include "finance/logic/CashEvents.h"

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QString>

class Tdata;

namespace finance {

// One movement of money on one account, as the journal records it.
struct JournalEntry {
    QString account; // 账户名称, written to 备注
    Side side = Side::Debit;
    Money amount; // 0 or more
    QString businessType;
    QString number;    // 编码: the causing record
    QString date;      // "yyyy-mm-dd"
    QString reference; // 票据号码
};

// The entry an event writes: its 业务类型 (named after `item` for other income and expenses) and its side.
JournalEntry journalEntryFor(CashEvent event, const QString &account, Money amount, const QString &number,
                             const QString &date, const QString &reference, const QString &item = {});

// The two rows of a bank transfer.
struct TransferRows {
    QString number; // the transfer's 单据
    QString date;
    Money amount;
    QString fromAccount;
    QString toAccount;
    QString reference; // 相关单据
};

// The only writer of 现金明细表 and of 期未额 in 银行帐户表. Every function runs inside the caller's
// transaction and never begins or commits one; a failure leaves the rollback to the caller.
// 期未额 moves only by a relative update rounded to cents in the statement, so it stays the opening amount
// plus the effective rows, to the cent. A posting to an account no longer in 银行帐户表 is refused.
class CashLedger {
  public:
    // The rows one ledger writes share one 自动编码 (journalStamp() at its first row): an action keeps one ledger
    // for all its postings.
    explicit CashLedger(Tdata &data) : m_data(data) {}

    // Moves the account's balance by the amount on its side, reads it back and appends one effective row whose
    // 余额 is that balance. Returns the balance reached.
    Result<Money> PostCashJournal(const JournalEntry &entry) const;
    // The account's 期未额; fails naming the account when it is not in 银行帐户表.
    Result<Money> accountBalance(const QString &account) const;

    // Inserts the two provisional rows of a saved transfer; balances stay, 余额 shows where each would go.
    Result<void> writeTransferRows(const TransferRows &rows) const;
    // Rewrites the provisional rows of an unapproved transfer (found by 编码 and 业务类型) for its new values.
    Result<void> rewriteTransferRows(const TransferRows &rows) const;
    // Approval: moves the source balance down and the target balance up, each row getting the balance its
    // own movement reached, and makes both rows effective.
    Result<void> confirmTransferRows(const TransferRows &rows) const;
    // Removes the provisional rows of an unapproved transfer; effective rows are never removed.
    Result<void> removeTransferRows(const QString &number) const;

    // "ZDBM" followed by the date and time of now; rows written within one second share it.
    static QString journalStamp();

  private:
    Result<Money> moveBalance(const QString &account, Side side, Money amount) const;
    Result<void> insertRow(const JournalEntry &entry, Money balance, bool effective) const;
    Result<int> updateTransferRow(const TransferRows &rows, CashEvent event, Money balance, bool confirm) const;

    Tdata &m_data;
    mutable QString m_stamp;
};

} // namespace finance
