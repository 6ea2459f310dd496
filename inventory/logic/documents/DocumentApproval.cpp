/*
 * Carries out DocumentEngine's approval and reversal of a stored document, each inside one
 * TransactionScope. Both read the head through storedHead and flip 审核标志 only where it still holds
 * the opposite value. Both then update a linked order and post stock through postDocumentStock
 * with the head's date. Approval then books the ledger; reversal removes it before touching stock.
 * approveRefusal and reverseRefusal run the same refusals without writing. Every step returns on
 * its first error, so the transaction is committed only when all of them succeed.
 */
#include "finance/logic/LedgerPosting.h"
#include "foundation/logic/Clock.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/operators/OperationLog.h"
#include "foundation/logic/operators/OperatorContext.h"
#include "inventory/logic/StockPosting.h"
#include "inventory/logic/documents/DocumentEngine.h"
#include "inventory/logic/documents/DocumentRows.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace inventory {
namespace {

struct StoredHead {
    QString date, orderNumber, party, invoiceNumber, account;
    Money total, rounding;
    int lineCount = 0;
};

QString textOf(const QSqlRecord &row, QStringView column)
{
    // An empty column name, or a column the head does not have, reads as "".
    const int at = column.isEmpty() ? -1 : row.indexOf(column.toString());
    return at < 0 ? QString() : row.value(at).toString().trimmed();
}

// Read by name: a kind's head lacks the columns it does not use (a stocktake has no party or money).
Result<StoredHead> storedHead(const Tdata &data, const DocumentKindInfo &kind, const QString &number)
{
    // select * lets each kind's differing head columns be read by name.
    Result<QSqlQuery> q =
        data.read(QStringLiteral("select * from %1 where 单号=?").arg(kind.numberTable.toString()), {number});
    if (!q) return q.error();
    QSqlQuery head = std::move(q).value();
    if (!head.next())
        return makeError(QStringLiteral("单据[%1]不存在,可能已被删除!").arg(number), {}, ErrorKind::NotFound);
    const QSqlRecord r = head.record();
    const DocumentColumns &c = kind.columns;
    StoredHead h{textOf(r, c.date),
                 textOf(r, u"发票号"),
                 textOf(r, c.partyName),
                 textOf(r, u"发票号码"),
                 textOf(r, c.account),
                 Money::fromDouble(textOf(r, c.amountTotal).toDouble()),
                 Money::fromDouble(textOf(r, c.rounding).toDouble())};
    // a line without a product (a sheet kept with one empty line) is nothing to approve
    Result<QVariant> lines = data.scalar(
        QStringLiteral("select count(*) from %1 where 单号=? and 编码<>''").arg(kind.lineTable.toString()), {number});
    if (!lines) return lines.error();
    h.lineCount = lines->toInt();
    return h;
}

// where 审核标志 still holds `from`: a second program's approval or reversal changes nothing and is refused.
Result<void> switchFlag(Tdata &data, const DocumentKindInfo &kind, const QString &number, bool approve)
{
    // Approval also stamps the kind's approval date with todayText. The 审核标志 condition makes a
    // second approval or reversal match no row.
    Result<int> done = approve ? data.write(QStringLiteral("update %1 set 审核标志=1,%2=? where 单号=? and 审核标志=0")
                                                .arg(kind.numberTable.toString(), kind.columns.approvalDate.toString()),
                                            {todayText(), number})
                               : data.write(QStringLiteral("update %1 set 审核标志=0 where 单号=? and 审核标志=1")
                                                .arg(kind.numberTable.toString()),
                                            {number});
    if (!done) return done.error();
    // Exactly one changed row is required; zero means the flag was already switched.
    if (*done != 1)
        return makeError(approve ? QStringLiteral("该单据已经审核,不能重复审核!")
                                 : QStringLiteral("该单据尚未审核或已经反审,不能反审!"),
                         {}, ErrorKind::Refused);
    return {};
}

// An approval is refused while the stored head's 帐户 is the kind's refused one (a loan still 借出).
Result<void> accountRefusal(const DocumentKindInfo &kind, const StoredHead &head)
{
    // A kind without a refused account never refuses here.
    if (kind.approvalRefusedAccount.isEmpty() || head.account != kind.approvalRefusedAccount) return {};
    return makeError(kind.approvalRefusedMessage.toString(), {}, ErrorKind::Refused);
}

} // namespace

Result<ApprovalOutcome> DocumentEngine::approve(const DocumentKindInfo &kind, const QString &number,
                                                const OperatorContext &by)
{
    if (Result<void> k = rows::checkEngineKind(kind); !k) return k.error();
    if (Result<void> r = rows::requireRight(m_data, by, QStringLiteral("审核单据")); !r) return r.error();
    TransactionScope tx(m_data);
    Result<StoredHead> head = storedHead(m_data, kind, number);
    if (!head) return head.error();
    // Only lines with a product are counted, so a sheet kept with one empty line is refused.
    if (head->lineCount == 0) return makeError(QStringLiteral("没有记录可审核!"), {}, ErrorKind::Invalid);
    // a head stored before the save checked it never books more than its total
    if (Result<void> r = rows::checkRounding(kind, head->rounding, head->total); !r) return r.error();
    if (Result<void> r = accountRefusal(kind, *head); !r) return r.error();
    // The flag is switched before stock and ledger postings; if a later step fails, the function
    // returns before commit.
    if (Result<void> r = switchFlag(m_data, kind, number, true); !r) return r.error();
    if (Result<void> r = CompleteLinkedOrder(m_data, kind, head->orderNumber, true); !r) return r.error();
    if (Result<void> r = postDocumentStock(m_data, kind, number, head->date, true); !r) return r.error();
    const LedgerEntry entry{number,         head->orderNumber,   head->party, head->total,
                            head->rounding, head->invoiceNumber, todayText()};
    Result<bool> booked = bookDocumentLedger(m_data, kind, entry);
    if (!booked) return booked.error();
    if (Result<void> log = writeOperatorLog(m_data, by, rows::approvalLogText(QStringLiteral("审核"), kind, number));
        !log)
        return log.error();
    if (Result<void> c = tx.commit(); !c) return c.error();
    // The amount is the total times ledgerSign, and only when booked; for example, sign -1 and
    // total 100.00 give -100.00. The last flag is true when the kind has a ledger effect and a
    // positive total.
    return ApprovalOutcome{*booked, *booked ? Money::fromCents(kind.ledgerSign * head->total.cents()) : Money(),
                           kind.ledger != LedgerEffect::None && head->total.isPositive()};
}

// Runs without a right check or transaction, reading only the head.
Result<void> DocumentEngine::approveRefusal(const DocumentKindInfo &kind, const QString &number)
{
    if (kind.approvalRefusedAccount.isEmpty()) return {};
    Result<StoredHead> head = storedHead(m_data, kind, number);
    if (!head) {
        if (head.error().kind == ErrorKind::NotFound) return {}; // approve() reports the missing document
        return head.error();
    }
    return accountRefusal(kind, *head);
}

Result<void> DocumentEngine::reverseRefusal(const DocumentKindInfo &kind, const QString &number)
{
    if (Result<void> k = rows::checkEngineKind(kind); !k) return k;
    return refuseReversalWhileSettled(m_data, kind, number); // a settlement names it or netted it
}

Result<void> DocumentEngine::reverse(const DocumentKindInfo &kind, const QString &number, const OperatorContext &by)
{
    if (Result<void> k = rows::checkEngineKind(kind); !k) return k;
    if (Result<void> r = rows::requireRight(m_data, by, QStringLiteral("反审单据")); !r) return r;
    TransactionScope tx(m_data);
    Result<StoredHead> head = storedHead(m_data, kind, number);
    if (!head) return head.error();
    // The settlement refusal comes before the flag switch, so a refused reversal changes nothing.
    if (Result<void> r = refuseReversalWhileSettled(m_data, kind, number); !r) return r;
    if (Result<void> r = switchFlag(m_data, kind, number, false); !r) return r;
    // The ledger entry is removed before the order and stock are reversed.
    if (Result<void> r = removeDocumentLedger(m_data, kind, number); !r) return r;
    if (Result<void> r = CompleteLinkedOrder(m_data, kind, head->orderNumber, false); !r) return r;
    if (Result<void> r = postDocumentStock(m_data, kind, number, head->date, false); !r) return r;
    if (Result<void> log = writeOperatorLog(m_data, by, rows::approvalLogText(QStringLiteral("反审核"), kind, number));
        !log)
        return log;
    return tx.commit();
}

} // namespace inventory
