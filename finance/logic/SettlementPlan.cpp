#include "finance/logic/SettlementPlan.h"

namespace finance {

Money NegativeDebtSum(const QList<DebtRow> &rows)
{
    Money sum;
    for (const DebtRow &r : rows)
        if (r.owed < Money()) sum += r.owed;
    return sum;
}

bool HasPositiveDebts(const QList<DebtRow> &rows)
{
    for (const DebtRow &r : rows)
        if (r.owed.isPositive()) return true;
    return false;
}

namespace {
// The rest owed of a row: its outstanding amount less the credit while positive rows remain, else its outstanding
// amount (a negative row pays back what is still owed after its 去零头, not its amount due).
Money restOwedOf(const DebtRow &row, const QList<DebtRow> &rows)
{
    if (HasPositiveDebts(rows) && row.owed.isPositive()) return row.owed + NegativeDebtSum(rows);
    return row.owed;
}

AppError invalidAmount(const QString &text)
{
    return makeError(QStringLiteral("“%1”不是有效的金额!").arg(text.trimmed()), {}, ErrorKind::Invalid);
}
} // namespace

SettlementPanel settlementPanel(const SettlementSideInfo &side, const DebtRow &row, const QList<DebtRow> &rows)
{
    const bool credited = HasPositiveDebts(rows) && row.owed.isPositive();
    const Money rest = restOwedOf(row, rows);
    SettlementPanel p;
    p.due = row.due.toString();
    p.waived = Money::fromCents(row.waived.cents() * side.panelWaivedSign).toString();
    p.settled = row.settled.toString();
    p.occurred = row.occurred;
    p.restOwed = rest.toString();
    p.credit = credited ? NegativeDebtSum(rows).toString() : QStringLiteral("0");
    p.amount = p.restOwed;
    return p;
}

Result<Money> checkSettlement(const SettlementSideInfo &side, SettlementInput &in)
{
    const QString typed = in.amount.trimmed();
    if (side.emptyAmountIsZero && (typed.isEmpty() || typed == QStringLiteral("."))) in.amount = QStringLiteral("0");
    if (in.method.trimmed().isEmpty() || in.account.trimmed().isEmpty())
        return makeError(side.noMethod.toString(), {}, ErrorKind::Invalid);
    const std::optional<Money> amount = Money::parse(in.amount);
    if (!amount) return invalidAmount(in.amount);
    const std::optional<Money> rest = Money::parse(in.restOwed);
    if (!rest) return invalidAmount(in.restOwed);
    const bool sameText = in.amount.trimmed() == in.restOwed.trimmed();
    if (amount->isZero() && !sameText) return makeError(side.amountRefused.toString(), {}, ErrorKind::Invalid);
    if (*amount > *rest) return makeError(side.amountRefused.toString(), {}, ErrorKind::Invalid);
    if (*amount < Money() && !sameText) return makeError(side.negativeRefused.toString(), {}, ErrorKind::Invalid);
    return *amount;
}

Result<SettlementPlan> planSettlement(const QList<DebtRow> &rows, const SettlementInput &in, Money amount)
{
    const DebtRow *current = nullptr;
    for (const DebtRow &r : rows)
        if (r.document == in.document.trimmed() && r.code == in.code.trimmed()) current = &r;
    if (!current) return makeError(QStringLiteral("所选欠款已不是未付清状态，请重新选择!"), {}, ErrorKind::NotFound);
    const Money due = restOwedOf(*current, rows);
    // the rest owed shown must still hold: another window may have settled the party's rows meanwhile
    if (Money::parse(in.restOwed) != due)
        return makeError(QStringLiteral("此单位的欠款已经变动，请重新选择!"), {}, ErrorKind::NotFound);
    const bool positive = HasPositiveDebts(rows);
    const Money owed = current->owed;
    SettlementPlan plan;
    if (due < Money() && positive && owed.isPositive()) {
        plan.kase = SettlementCase::CreditExceedsDebt;
        plan.clearNegatives = true;
        plan.currentSettledAdd = owed;
        plan.currentState = QStringLiteral("已付清");
        plan.offsetRow = amount;
        return plan;
    }
    const bool paysInFull = amount == due;
    if ((due >= Money() || positive) && owed >= Money()) {
        plan.kase = SettlementCase::Ordinary;
        // the credit is consumed only where the rest owed netted it; it is then settled on this row with the
        // amount, so that 应收 − 去零头 − 已收 = 欠款 holds on every row
        plan.clearNegatives = positive && owed.isPositive();
        plan.currentOwed = due - amount;
        plan.currentSettledAdd = owed - plan.currentOwed;
        if (paysInFull) plan.currentState = QStringLiteral("正待审核");
        plan.zeroSettlement = due.isZero() && amount.isZero(); // exactly 0, in cents
        plan.receipt = amount;
        return plan;
    }
    plan.kase = SettlementCase::NegativeRow;
    plan.currentSettledAdd = owed;
    if (paysInFull) plan.currentState = QStringLiteral("正待审核");
    plan.receipt = amount;
    return plan;
}

} // namespace finance
