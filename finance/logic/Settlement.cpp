/*
 * Settles one open debt row of a customer or supplier. applySettlement checks the rights, the
 * party and the amount, then, inside one transaction, loads the party's open rows, asks
 * planSettlement what to do, and carries out the plan. Depending on the plan it closes the party's
 * negative rows, updates the chosen row, inserts an offset row for leftover credit, writes a
 * receipt or payment, and records the netting under the receipt or offset number. On the
 * member-card path it also charges the card and approves the receipt. The helpers each perform one
 * of these writes, and the commit comes last, after the open-row count.
 */
#include "finance/logic/Settlement.h"

#include "finance/logic/FinanceActions.h"
#include "finance/logic/SettlementApproval.h"
#include "finance/logic/SettlementNetting.h"

#include "masterdata/logic/MemberCardCharge.h"

#include "foundation/logic/Clock.h"
#include "foundation/logic/database/SqlIdentifier.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/logic/database/TransactionScope.h"
#include "foundation/logic/documents/DocumentNumber.h"

#include <QSqlQuery>

namespace finance {

namespace {
const QString kCardEmpty = QStringLiteral("提示:会员账号余额不够!请充值!");
const QString kCardShort = QStringLiteral("提示:会员账号余额不够,请充值后再支付!");
const QString kCardUnknown = QStringLiteral("没有找到此会员!");

QString col(QStringView name)
{
    return quoteIdentifier(name.toString());
}

// Drops the affected-row count, for writes where touching no rows is not an error.
Result<void> runChecked(Tdata &data, const QString &sql, const QVariantList &values)
{
    Result<int> done = data.write(sql, values);
    if (!done) return done.error();
    return {};
}

// Adds each negative row's outstanding amount to its settled amount and closes it.
Result<void> clearNegativeRows(Tdata &data, const SettlementSideInfo &s, const QString &party)
{
    const QString settled = col(s.settledColumn), owed = col(s.owedColumn);
    // Example: an open row with settled 0 and owed −30 ends with settled −30, owed 0 and 已付清. Only
    // the party's open rows below zero are touched.
    return runChecked(data,
                      QStringLiteral("update %1 set %2=round(cast(%2+%3 as numeric),2),%3=0,付清状态='已付清' "
                                     "where %4=? and 付清状态='未付清' and %3<0")
                          .arg(col(s.debtTable), settled, owed, col(s.partyColumn)),
                      {party});
}

// The plan supplies the amounts: settled grows by currentSettledAdd, owed is replaced by
// currentOwed, and the paid state changes only when the plan names one.
Result<void> updateChosenRow(Tdata &data, const SettlementSideInfo &s, const SettlementInput &in,
                             const SettlementPlan &plan)
{
    const QString settled = col(s.settledColumn);
    QString sql = QStringLiteral("update %1 set %2=round(cast(%2+? as numeric),2),%3=?")
                      .arg(col(s.debtTable), settled, col(s.owedColumn));
    QVariantList values = {plan.currentSettledAdd.toDouble(), plan.currentOwed.toDouble()};
    if (!plan.currentState.isEmpty()) {
        sql += QStringLiteral(",付清状态=?");
        values << plan.currentState;
    }
    // The 未付清 condition makes the update a check as well: if the row was already closed, nothing
    // matches and NotFound stops applySettlement before any further write.
    sql += QStringLiteral(" where 处理单据=? and %1=? and 付清状态='未付清'").arg(col(s.codeColumn));
    values << in.document.trimmed() << in.code.trimmed();
    Result<int> done = data.write(sql, values);
    if (!done) return done.error();
    if (*done < 1) return makeError(QStringLiteral("所选欠款已不是未付清状态，请重新选择!"), {}, ErrorKind::NotFound);
    return {};
}

// Returns the offset row's 处理单据.
Result<QString> insertOffsetRow(Tdata &data, const SettlementSideInfo &s, const QString &party, Money credit)
{
    Result<QString> document = MakeDocumentNumber(data, s.entryKind);
    if (!document) return document;
    Result<QString> code = MakeDocumentNumber(data, s.codeKind);
    if (!code) return code;
    const QString today = todayText();
    Result<void> done = runChecked(
        data,
        QStringLiteral("insert into %1(处理单据,%2,%3,发生日期,%4,录入日期,%5,去零头,%6,%7,付清状态,备注,订单号) "
                       "values(?,?,?,?,?,?,?,0,0,?,'未付清',?,'')")
            .arg(col(s.debtTable), col(s.partyColumn), col(s.codeColumn), col(s.secondDate), col(s.dueColumn),
                 col(s.settledColumn), col(s.owedColumn)),
        {*document, party, *code, today, today, today, credit.toDouble(), credit.toDouble(), offsetRemark()});
    if (!done) return done.error();
    return document;
}

// What the netting settles beyond the amount paid: every negative row its outstanding amount, and the chosen row
// the part its credit paid (the whole row when the credit exceeds it).
QList<NettedRow> nettedRows(const QList<DebtRow> &rows, const DebtRow &chosen, const SettlementPlan &plan)
{
    QList<NettedRow> netted;
    for (const DebtRow &r : rows)
        if (r.owed < Money()) netted << NettedRow{r.document, r.code, r.owed};
    const Money paidByCredit = plan.currentSettledAdd - plan.receipt.value_or(Money());
    netted << NettedRow{chosen.document, chosen.code, paidByCredit};
    return netted;
}

Result<int> openRowCount(const Tdata &data, const SettlementSideInfo &s, const QString &party)
{
    // Runs after every write inside the transaction, so the count includes this settlement's
    // effect.
    Result<QVariant> n = data.scalar(QStringLiteral("select count(*) from %1 where %2=? and 付清状态='未付清'")
                                         .arg(col(s.debtTable), col(s.partyColumn)),
                                     {party});
    if (!n) return n.error();
    return n->toInt();
}

// The member card pays the receipt, or takes a refund: the card debited (credited for a negative amount) with
// the points of the part of the document this amount pays, the receipt approved. The approval moves the account
// either way: a card payment books the money when the card is spent (a top-up books none), so a refund onto the
// card takes it back out, and card and account stay in step.
Result<void> payFromCard(Tdata &data, const SettlementSideInfo &s, const ActingOperator &by, const SettlementInput &in,
                         const DebtRow &row, Money amount, const QString &number)
{
    // paymentPoints derives this amount's points from the sale's points, the row's due less its
    // waived part, and the amount already settled.
    Result<double> points = masterdata::salePoints(data, in.document.trimmed());
    if (!points) return points.error();
    const double earned = masterdata::paymentPoints(*points, row.due - row.waived, row.settled, amount);
    const bool refund = amount < Money();
    // A refund (negative amount) passes kCardUnknown to chargeMemberCard as its refusal text; a
    // payment passes kCardShort.
    if (Result<void> charged =
            masterdata::chargeMemberCard(data, in.card.trimmed(), amount, earned, refund ? kCardUnknown : kCardShort);
        !charged)
        return charged;
    // The receipt is approved only after the card was charged; a failed charge returns before
    // approval.
    Result<bool> approved = approveSettlementRow(data, s, by, number);
    if (!approved) return approved.error();
    return {};
}

// Matches on the trimmed document and code, the same keys updateChosenRow uses; returns nullptr
// when the loaded rows hold no such pair.
const DebtRow *chosenRow(const QList<DebtRow> &rows, const SettlementInput &in)
{
    for (const DebtRow &r : rows)
        if (r.document == in.document.trimmed() && r.code == in.code.trimmed()) return &r;
    return nullptr;
}
} // namespace

// A blank balance or a lone "." counts as empty, and unparsable text is refused as a shortfall.
// Example: balance "50.00" accepts an amount of 50 but refuses 50.01.
Result<void> checkCardBalance(const QString &balanceText, Money amount)
{
    const QString t = balanceText.trimmed();
    if (t.isEmpty() || t == QStringLiteral(".")) return makeError(kCardEmpty, {}, ErrorKind::Refused);
    const std::optional<Money> balance = Money::parse(t);
    if (!balance || amount > *balance) return makeError(kCardShort, {}, ErrorKind::Refused);
    return {};
}

Result<SettlementOutcome> applySettlement(Tdata &data, const SettlementSideInfo &s, const ActingOperator &by,
                                          SettlementInput in)
{
    // Both rights are checked before the transaction opens, so a refused operator causes no read
    // or write of debt rows.
    if (Result<void> allowed = requireRight(data, by, s.settleRight.toString()); !allowed) return allowed.error();
    // The card path needs the side to allow cards and the input to ask for one.
    const bool byCard = s.byCard && in.byCard;
    // the card path approves the receipt: without the right nothing is written, the card is not debited
    if (byCard)
        if (Result<void> allowed = requireRight(data, by, QStringLiteral("审核单据")); !allowed) return allowed.error();
    const QString party = in.party.trimmed();
    if (party.isEmpty()) return makeError(s.noParty.toString(), {}, ErrorKind::Invalid);
    Result<Money> amount = checkSettlement(s, in);
    if (!amount) return amount.error();
    if (byCard)
        if (Result<void> covered = checkCardBalance(in.cardBalance, *amount); !covered) return covered.error();

    TransactionScope tx(data);
    Result<QList<DebtRow>> rows = loadOpenDebts(data, s, party);
    if (!rows) return rows.error();
    // The plan is built from the rows read inside this transaction, not from what the window
    // showed earlier.
    Result<SettlementPlan> plan = planSettlement(*rows, in, *amount);
    if (!plan) return plan.error();
    if (plan->clearNegatives)
        if (Result<void> cleared = clearNegativeRows(data, s, party); !cleared) return cleared.error();
    if (Result<void> chosen = updateChosenRow(data, s, in, *plan); !chosen) return chosen.error();

    SettlementOutcome outcome;
    outcome.kase = plan->kase;
    // the netting is recorded under what a user can delete to give it back: the receipt, else the offset row
    QString nettingKey;
    // When both an offset row and a receipt are written, the receipt number is assigned last and
    // becomes the netting key.
    if (plan->offsetRow) {
        Result<QString> offset = insertOffsetRow(data, s, party, *plan->offsetRow);
        if (!offset) return offset.error();
        nettingKey = *offset;
    }
    if (plan->receipt) {
        Result<QString> receipt = MakeDocumentNumber(data, s.numberKind);
        if (!receipt) return receipt.error();
        nettingKey = outcome.receiptNumber = *receipt;
    }
    // Netting is recorded only when negative rows were cleared, and only after the offset row and
    // receipt number exist, so the key is final.
    if (plan->clearNegatives)
        if (Result<void> recorded = recordNetting(data, s, nettingKey, nettedRows(*rows, *chosenRow(*rows, in), *plan));
            !recorded)
            return recorded.error();
    // Example: due 200 with 去零头 0.50 ends with settled 199.50, owed 0 and 已付清 on every row of the
    // document. This overwrites what the chosen-row update set.
    if (plan->zeroSettlement)
        if (Result<void> zero =
                runChecked(data,
                           QStringLiteral("update %1 set %2=round(cast(%3-去零头 as numeric),2),%4=0,"
                                          "付清状态='已付清' where 处理单据=?")
                               .arg(col(s.debtTable), col(s.settledColumn), col(s.dueColumn), col(s.owedColumn)),
                           {in.document.trimmed()});
            !zero)
            return zero.error();
    if (plan->receipt) {
        // A zero-settlement receipt is written already approved; any other receipt starts
        // unapproved.
        outcome.approved = plan->zeroSettlement;
        if (Result<void> logged = logAction(data, by, s.logNew, outcome.receiptNumber); !logged) return logged.error();
        if (Result<void> written =
                writeSettlementRow(data, s,
                                   {party, outcome.receiptNumber, in.date, *plan->receipt, in.invoice.trimmed(),
                                    in.handler.trimmed(), in.method.trimmed(), in.account.trimmed(),
                                    plan->zeroSettlement, in.remark.trimmed(), in.document.trimmed()});
            !written)
            return written.error();
        // a card pays only a receipt that was written; an offset row takes nothing from the card
        if (byCard && !outcome.approved) {
            if (Result<void> paid =
                    payFromCard(data, s, by, in, *chosenRow(*rows, in), *plan->receipt, outcome.receiptNumber);
                !paid)
                return paid.error();
            // Set only after payFromCard has approved the new receipt by its number.
            outcome.approved = true;
        }
    }
    Result<int> left = openRowCount(data, s, party);
    if (!left) return left.error();
    outcome.openRowsLeft = *left;
    // The commit is the last step, so the outcome is returned only when every write above is
    // stored.
    if (Result<void> committed = tx.commit(); !committed) return committed.error();
    return outcome;
}

} // namespace finance
