#include "finance/logic/SettlementApproval.h"

#include "finance/logic/CashLedger.h"
#include "finance/logic/FinanceActions.h"
#include "finance/logic/SettlementNetting.h"
#include "finance/logic/SettlementRows.h"

#include "foundation/logic/database/PreparedStatement.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"

namespace finance {

namespace {
QString col(QStringView name)
{
    return quoteIdentifier(name.toString());
}

// The posting of an approval (forward) or of the delete of an approved row, by the sign of the amount.
JournalEntry postingOf(const SettlementSideInfo &s, const SettlementRow &row, bool forward)
{
    const bool negative = row.amount < Money();
    const CashEvent event =
        forward ? (negative ? s.approvedNegative : s.approved) : (negative ? s.deletedNegative : s.deleted);
    return journalEntryFor(event, row.account.trimmed(), negative ? -row.amount : row.amount, row.number.trimmed(),
                           row.date, row.invoice);
}

// The open rows a deleted settlement had settled, open again by exactly its amount: a negative row owes again
// what it owed before (after its 去零头), not its amount due.
Result<void> reopenSettledRows(Tdata &data, const SettlementSideInfo &s, const SettlementRow &row)
{
    const QString settled = col(s.settledColumn), owed = col(s.owedColumn);
    QString sql = QStringLiteral("update %1 set 付清状态='未付清',%2=round(cast(%2-? as numeric),2),"
                                 "%3=round(cast(%3+? as numeric),2) where 处理单据=?")
                      .arg(col(s.debtTable), settled, owed);
    QVariantList values{row.amount.toDouble(), row.amount.toDouble(), row.document};
    if (!row.amount.isPositive()) {
        sql += QStringLiteral(" and %1=?").arg(col(s.partyColumn));
        values << row.party;
    }
    Result<int> done = data.write(sql, values);
    if (!done) return done.error();
    return {};
}
} // namespace

namespace {
// The statements of an approval run, prepared once for all its rows.
class Approver {
  public:
    Approver(Tdata &data, const SettlementSideInfo &s)
        : m_data(data), m_side(s), m_read(QStringLiteral("select %1,%2,%3,%4,%5,发票号,审核标志 from %6 where %1=?")
                                              .arg(col(s.numberColumn), col(s.dateColumn), col(s.amountColumn),
                                                   col(s.accountColumn), col(s.documentColumn), col(s.table))),
          m_flag(data, QStringLiteral("update %1 set 审核标志=1 where %2=? and 审核标志=0")
                           .arg(col(s.table), col(s.numberColumn))),
          // the open rows of the document are settled once no unapproved settlement of it remains
          m_settle(data, QStringLiteral("update %1 set 付清状态='已付清' where 处理单据=? and 付清状态='正待审核' and "
                                        "not exists(select 1 from %2 where %3=? and 审核标志=0)")
                             .arg(col(s.debtTable), col(s.table), col(s.documentColumn)))
    {}

    Result<void> prepare()
    {
        for (PreparedStatement *p : {&m_flag, &m_settle})
            if (Result<void> ready = p->prepare(); !ready) return ready;
        return {};
    }

    Result<bool> approve(const ActingOperator &by, const QString &number)
    {
        Result<ReadRows> read = m_data.rows(m_read, {number.trimmed()});
        if (!read) return read.error();
        ReadRows q = std::move(read).value();
        if (!q.next()) return makeError(QStringLiteral("当前无记录"), {}, ErrorKind::NotFound);
        SettlementRow row;
        row.number = q.value(0).toString();
        row.date = q.value(1).toString();
        row.amount = Money::fromDouble(q.value(2).toDouble());
        row.account = q.value(3).toString();
        row.document = q.value(4).toString();
        row.invoice = q.value(5).toString();
        const bool approved = q.value(6).toInt() == 1;
        if (approved) return false;
        // the posting is the first write: an account missing from 银行帐户表 stops the row before anything is written
        if (Result<Money> posted = m_ledger.PostCashJournal(postingOf(m_side, row, true)); !posted)
            return posted.error();
        // where 审核标志=0: a second window or program approving the same row posts nothing twice
        Result<int> flagged = m_flag.write({row.number});
        if (!flagged) return flagged.error();
        if (*flagged != 1) return makeError(QStringLiteral("单据%1已经审核!").arg(row.number), {}, ErrorKind::Refused);
        if (Result<void> logged = logAction(m_data, by, m_side.logApprove, row.number.trimmed(), m_moment); !logged)
            return logged.error();
        if (Result<int> settled = m_settle.write({row.document, row.document}); !settled) return settled.error();
        return true;
    }

  private:
    Tdata &m_data;
    const SettlementSideInfo &m_side;
    const QString m_read;
    PreparedStatement m_flag, m_settle;
    // the run is one action: its journal rows share one stamp, its log rows one date and time
    CashLedger m_ledger{m_data};
    const LogMoment m_moment = LogMoment::now();
};
} // namespace

Result<bool> approveSettlementRow(Tdata &data, const SettlementSideInfo &s, const ActingOperator &by,
                                  const QString &number)
{
    Approver approver(data, s);
    if (Result<void> ready = approver.prepare(); !ready) return ready.error();
    return approver.approve(by, number);
}

Result<int> approveSettlements(Tdata &data, const SettlementSideInfo &s, const ActingOperator &by,
                               const QStringList &numbers)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("审核单据")); !allowed) return allowed.error();
    TransactionScope tx(data);
    Approver approver(data, s);
    if (Result<void> ready = approver.prepare(); !ready) return ready.error();
    int approved = 0;
    for (const QString &number : numbers) {
        Result<bool> one = approver.approve(by, number);
        if (!one) return one.error();
        approved += *one ? 1 : 0;
    }
    if (Result<void> committed = tx.commit(); !committed) return committed.error();
    return approved;
}

Result<int> approveAllSettlements(Tdata &data, const SettlementSideInfo &s, const ActingOperator &by)
{
    if (Result<void> allowed = requireRight(data, by, QStringLiteral("审核单据")); !allowed) return allowed.error();
    TransactionScope tx(data);
    Result<QStringList> numbers = data.column(
        QStringLiteral("select %1 from %2 where 审核标志=0 order by %1").arg(col(s.numberColumn), col(s.table)));
    if (!numbers) return numbers.error();
    Approver approver(data, s);
    if (Result<void> ready = approver.prepare(); !ready) return ready.error();
    for (const QString &number : *numbers)
        if (Result<bool> one = approver.approve(by, number); !one) return one.error();
    if (Result<void> committed = tx.commit(); !committed) return committed.error();
    return int(numbers->size());
}

Result<void> checkSettlementDelete(const Tdata &data, const SettlementSideInfo &s, const QString &number)
{
    Result<SettlementRow> row = readSettlementRow(data, s, number.trimmed());
    if (!row) return row.error();
    // a zero settlement netted the party's negative rows against the document: deleting it would open the document
    // again at its full amount while the credit stays consumed
    if (row->amount.isZero())
        return makeError(QStringLiteral("此单据为正负冲账产生的单据,不能删除!"), {}, ErrorKind::Refused);
    if (!s.approvedDeletable && row->approved)
        return makeError(QStringLiteral("审核的单据,不能删除!"), {}, ErrorKind::Refused);
    return {};
}

Result<void> deleteSettlement(Tdata &data, const SettlementSideInfo &s, const ActingOperator &by, const QString &number)
{
    if (Result<void> allowed = requireRight(data, by, s.settleRight.toString()); !allowed) return allowed;
    TransactionScope tx(data);
    if (Result<void> allowed = checkSettlementDelete(data, s, number); !allowed) return allowed;
    Result<SettlementRow> row = readSettlementRow(data, s, number.trimmed());
    if (!row) return row.error();
    if (row->approved)
        if (Result<Money> account = CashLedger(data).accountBalance(row->account.trimmed()); !account)
            return account.error();
    if (Result<void> logged = logAction(data, by, s.logDelete, row->number.trimmed()); !logged) return logged;
    // only an approved row moved money; its delete posts the reversing row
    if (row->approved)
        if (Result<Money> posted = CashLedger(data).PostCashJournal(postingOf(s, *row, false)); !posted)
            return posted.error();
    if (Result<void> reopened = reopenSettledRows(data, s, *row); !reopened) return reopened;
    // the credits it netted open again with the part of the document they paid
    if (Result<void> givenBack = giveBackNetting(data, s, row->number); !givenBack) return givenBack;
    Result<int> removed =
        data.write(QStringLiteral("delete from %1 where %2=? and 审核标志=?").arg(col(s.table), col(s.numberColumn)),
                   {row->number, row->approved ? 1 : 0});
    if (!removed) return removed.error();
    if (*removed != 1)
        return makeError(QStringLiteral("单据%1已被其他用户修改，请刷新后再试!").arg(row->number), {},
                         ErrorKind::Refused);
    return tx.commit();
}

} // namespace finance
