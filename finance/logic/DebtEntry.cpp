/*
 * Saves and deletes hand-entered receivable or payable rows. Every table and column name comes
 * from the SettlementSideInfo, so one path serves both sides. saveDebtEntry checks the right,
 * opens a transaction and settles the number (a retried draft becomes a change). It then asks
 * debtHasSettlements, runs checkEntry, calls insertEntry or updateEntry (which log before writing)
 * and commits last. deleteDebtRow keeps that order and gives back netted credits after deleting.
 */
#include "finance/logic/DebtEntry.h"

#include "finance/logic/FinanceActions.h"
#include "finance/logic/SettlementNetting.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/documents/DocumentNumber.h"

#include <QSqlQuery>

namespace finance {

namespace {
// Quotes a table or column name from the side info for the SQL text; typed values go through bound
// parameters instead.
QString col(QStringView name)
{
    return quoteIdentifier(name.toString());
}

// A blank or all-space box parses as 0, so "" and "  " both give 0. Any other text goes to
// Money::parse, and nothing comes back when it is no number.
std::optional<Money> amountOf(const QString &text)
{
    return Money::parse(text.trimmed().isEmpty() ? QStringLiteral("0") : text);
}

AppError notANumber(const QString &text)
{
    return makeError(QStringLiteral("“%1”不是有效的金额!").arg(text.trimmed()), {}, ErrorKind::Invalid);
}

// The parsed boxes; owed is amount − waived − settled, e.g. 100.00 − 5.00 − 20.00 = 75.00.
struct CheckedEntry {
    Money amount, waived, settled, owed;
};

// The first failing check returns; unparsable boxes are reported first, naming the trimmed text.
// hasSettlements is false for a new row, so the change refusal only fires when editing.
Result<CheckedEntry> checkEntry(const SettlementSideInfo &s, const DebtEntryInput &in, bool hasSettlements)
{
    const std::optional<Money> amount = amountOf(in.amount), waived = amountOf(in.waived),
                               settled = amountOf(in.settled);
    if (!amount) return notANumber(in.amount);
    if (!waived) return notANumber(in.waived);
    if (!settled) return notANumber(in.settled);
    if (*waived >= *amount) return makeError(s.waivedRefused.toString(), {}, ErrorKind::Invalid);
    if (hasSettlements)
        return makeError(s.editRefusalHead.toString() + in.code.trimmed() + s.editRefusalTail.toString(), {},
                         ErrorKind::Refused);
    if (in.second < in.occurred) return makeError(QStringLiteral("发生日期不能大于收款日期!"), {}, ErrorKind::Invalid);
    if (in.party.trimmed().isEmpty()) return makeError(QStringLiteral("客户不能为空!"), {}, ErrorKind::Invalid);
    if (!amount->isPositive()) return makeError(QStringLiteral("应收款不能为零!"), {}, ErrorKind::Invalid);
    return CheckedEntry{*amount, *waived, *settled, *amount - *waived - *settled};
}

// A new row takes a fresh code and logs it, then stores nothing settled and 未付清. The typed settled
// box is not used here, so 欠款 is amount − waived, e.g. 100.00 − 5.00 = 95.00.
Result<QString> insertEntry(Tdata &data, const SettlementSideInfo &s, const ActingOperator &by,
                            const DebtEntryInput &in, const CheckedEntry &e)
{
    Result<QString> made = MakeDocumentNumber(data, s.codeKind);
    if (!made) return made;
    const QString code = *made;
    if (Result<void> logged = logAction(data, by, s.logDebtNew, code); !logged) return logged.error();
    Result<int> done = data.write(
        QStringLiteral("insert into %1(处理单据,%2,%3,发生日期,%4,%5,去零头,%6,%7,录入日期,付清状态,备注,订单号) "
                       "values(?,?,?,?,?,?,?,0,?,?,'未付清',?,?)")
            .arg(col(s.debtTable), col(s.partyColumn), col(s.codeColumn), col(s.secondDate), col(s.dueColumn),
                 col(s.settledColumn), col(s.owedColumn)),
        {in.document, in.party.trimmed(), code, dateText(in.occurred), dateText(in.second), e.amount.toDouble(),
         e.waived.toDouble(), (e.amount - e.waived).toDouble(), todayText(), in.remark.trimmed(), in.order.trimmed()});
    if (!done) return done.error();
    return code;
}

Result<QString> updateEntry(Tdata &data, const SettlementSideInfo &s, const ActingOperator &by,
                            const DebtEntryInput &in, const CheckedEntry &e)
{
    const QString code = in.code.trimmed();
    if (Result<void> logged = logAction(data, by, s.logDebtEdit, code); !logged) return logged.error();
    // by its code and only while open; the amount of a row that came from a document stays as stored; the
    // outstanding amount follows from the stored settled amount, so 应收 − 去零头 − 已收 = 欠款 holds
    const bool byHand = in.document.trimmed().startsWith(s.entryPrefix.toString());
    // A hand row binds the typed amount; a document row writes the due column onto itself, leaving
    // it unchanged.
    const QString amountSql = byHand ? QStringLiteral("?") : col(s.dueColumn);
    const QString owedSql =
        QStringLiteral("round(cast(%1-?-%2 as numeric),2)")
            .arg(byHand ? QStringLiteral("cast(? as numeric)") : col(s.dueColumn), col(s.settledColumn));
    QVariantList values = {in.party.trimmed(), dateText(in.occurred), dateText(in.second)};
    // For a hand row the amount is pushed twice, once for the due column and once inside the owed
    // expression, so the values follow the placeholders' order. E.g. a document row with stored
    // due 200.00, settled 50.00 and waived 10.00 gets 欠款 140.00.
    if (byHand) values << e.amount.toDouble();
    values << e.waived.toDouble();
    if (byHand) values << e.amount.toDouble();
    values << e.waived.toDouble();
    values << todayText() << in.remark.trimmed() << code;
    Result<int> done = data.write(
        QStringLiteral("update %1 set %2=?,发生日期=?,%3=?,%4=%5,去零头=?,%6=%7,录入日期=?,备注=? where %8=? and %6<>0")
            .arg(col(s.debtTable), col(s.partyColumn), col(s.secondDate), col(s.dueColumn), amountSql,
                 col(s.owedColumn), owedSql, col(s.codeColumn)),
        values);
    if (!done) return done.error();
    // No row changed: either the code is not found or the row's outstanding amount is already 0,
    // and both are reported as closed.
    if (*done < 1) return makeError(QStringLiteral("此单据已经结账,不能再进行修改了!"), {}, ErrorKind::Refused);
    return code;
}
} // namespace

// Any box that is no number gives nothing; blanks count as 0, so "100", "" and "20" give the text
// of 80.
std::optional<QString> outstandingText(const QString &amount, const QString &waived, const QString &settled)
{
    const std::optional<Money> a = amountOf(amount), w = amountOf(waived), s = amountOf(settled);
    if (!a || !w || !s) return std::nullopt;
    return (*a - *w - *s).toString();
}

Result<bool> debtHasSettlements(const Tdata &data, const SettlementSideInfo &s, const QString &document)
{
    // Looks for the first row of the settlement table naming the trimmed document; no row gives an
    // invalid value, hence false.
    Result<QVariant> found =
        data.scalar(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(col(s.table), col(s.documentColumn)),
                    {document.trimmed()});
    if (!found) return found.error();
    return found->isValid();
}

Result<QString> saveDebtEntry(Tdata &data, const SettlementSideInfo &s, const ActingOperator &by,
                              const DebtEntryInput &in)
{
    if (Result<void> allowed = requireRight(data, by, s.debtRight.toString()); !allowed) return allowed.error();
    TransactionScope tx(data);
    DebtEntryInput entry = in;
    if (entry.isNew) {
        Result<TakenNumber> taken = takeNewNumber(data, s.entryKind, in.draft);
        if (!taken) return taken.error();
        entry.document = taken->number;
        if (taken->stored) {
            // the draft's earlier save, whose answer was lost, stored its row: that row is changed, never stored twice
            Result<QVariant> code = data.scalar(
                QStringLiteral("select %1 from %2 where 处理单据=?").arg(col(s.codeColumn), col(s.debtTable)),
                {entry.document});
            if (!code) return code.error();
            entry.isNew = false;
            entry.code = code->toString();
        }
    }
    bool settled = false;
    // Only a stored row can already be named by a receipt or payment; a new one skips the lookup.
    if (!entry.isNew) {
        Result<bool> found = debtHasSettlements(data, s, entry.document);
        if (!found) return found.error();
        settled = *found;
    }
    Result<CheckedEntry> checked = checkEntry(s, entry, settled);
    if (!checked) return checked.error();
    Result<QString> code =
        entry.isNew ? insertEntry(data, s, by, entry, *checked) : updateEntry(data, s, by, entry, *checked);
    if (!code) return code;
    if (Result<void> committed = tx.commit(); !committed) return committed.error();
    return code;
}

Result<void> deleteDebtRow(Tdata &data, const SettlementSideInfo &s, const ActingOperator &by, const QString &document,
                           const QString &code, const QString &party)
{
    if (Result<void> allowed = requireRight(data, by, s.debtRight.toString()); !allowed) return allowed;
    TransactionScope tx(data);
    // Settlements are checked first; the delete itself then also requires the document, code and
    // party to match and the row to be open.
    Result<bool> settled = debtHasSettlements(data, s, document);
    if (!settled) return settled.error();
    if (*settled) return makeError(s.debtDeleteRefused.toString(), {}, ErrorKind::Refused);
    if (Result<void> logged = logAction(data, by, s.logDebtDelete, code.trimmed()); !logged) return logged;
    Result<int> done = data.write(QStringLiteral("delete from %1 where 处理单据=? and %2=? and %3=? and %4<>0")
                                      .arg(col(s.debtTable), col(s.codeColumn), col(s.partyColumn), col(s.owedColumn)),
                                  {document.trimmed(), code.trimmed(), party.trimmed()});
    if (!done) return done.error();
    // No row deleted: the row is closed or the three values match none, reported with the same
    // refusal as a settled row.
    if (*done < 1) return makeError(s.debtDeleteRefused.toString(), {}, ErrorKind::Refused);
    // an offset row gives back the credits whose rest it carried, and the row they paid
    if (Result<void> givenBack = giveBackNetting(data, s, document.trimmed()); !givenBack) return givenBack;
    return tx.commit();
}

} // namespace finance
