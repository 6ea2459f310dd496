// The receipts, payments and open rows written straight through the logic, as another program or a forged window
// could: each checks its side's right and its operator itself, and none leaves anything behind when it fails.
#include "tests/support/WritingActions.h"
#include "finance/logic/DebtEntry.h"
#include "finance/logic/Settlement.h"
#include "finance/logic/SettlementApproval.h"
#include "finance/logic/SettlementRows.h"
#include "finance/logic/SettlementSides.h"

#include "foundation/logic/database/SqlIdentifier.h"

#include <gtest/gtest.h>

using namespace finance;

namespace {

// Quotes a table or column name taken from a side's description, so it can be spliced into SQL
// text.
QString c(QStringView name)
{
    return quoteIdentifier(name.toString());
}

// Account A, and on each side 华联's open row X1 of 100.00 with an unapproved settlement SK1 of 40.00 on it.
void openRows(TestDatabase &db)
{
    // Account A starts at 300, and every settlement below is posted against it.
    db.exec(QStringLiteral("insert into 银行帐户表(编号,账户名称,期初额,期未额) values('01','A',300,300)"));
    // Both sides get the same rows, written into the tables and columns named by their
    // SettlementSideInfo.
    for (SettlementSide which : {SettlementSide::Receipt, SettlementSide::Payment}) {
        const SettlementSideInfo &s = settlementSide(which);
        // Open row X1 of 100 is recorded as 40 already settled and 60 still owed, matching SK1's
        // 40.
        db.exec(QStringLiteral("insert into %1(处理单据,%2,%3,发生日期,%4,%5,去零头,%6,%7,录入日期,付清状态) "
                               "values('X1','华联','Y1','2026-03-19','2026-03-19',100,0,40,60,'2026-03-19','未付清')")
                    .arg(c(s.debtTable), c(s.partyColumn), c(s.codeColumn), c(s.secondDate), c(s.dueColumn),
                         c(s.settledColumn), c(s.owedColumn)));
        // SK1 has 审核标志 0, so it is unapproved. Its document column is bound to X1, which ties it
        // to the open row.
        db.exec(QStringLiteral("insert into %1(%2,%3,%4,%5,发票号,经手人,%6,%7,审核标志,备注,%8) "
                               "values('华联','SK1','2026-03-19',40,'FP1','王出纳','现金','A',0,'',?)")
                    .arg(c(s.table), c(s.partyColumn), c(s.numberColumn), c(s.dateColumn), c(s.amountColumn),
                         c(s.methodColumn), c(s.accountColumn), c(s.documentColumn)),
                {QStringLiteral("X1")});
    }
}

// Settles 20 of 华联's first open row, paid in cash from account A. restOwed comes from
// settlementPanel for that row rather than being typed in.
Result<void> settle(TestDatabase &db, const SettlementSideInfo &s, const OperatorContext &by)
{
    Result<QList<DebtRow>> rows = loadOpenDebts(db.data(), s, QStringLiteral("华联"));
    if (!rows) return rows.error();
    // An empty list becomes an error, so the action fails instead of doing nothing.
    if (rows->isEmpty()) return makeError(QStringLiteral("no open row"));
    SettlementInput in;
    in.party = QStringLiteral("华联");
    in.document = QStringLiteral("X1");
    in.code = QStringLiteral("Y1");
    in.restOwed = settlementPanel(s, rows->first(), *rows).restOwed;
    in.amount = QStringLiteral("20");
    in.date = QStringLiteral("2026-04-01");
    in.method = QStringLiteral("现金");
    in.account = QStringLiteral("A");
    // outcome reduces the settlement result to success or its error, which is the shape every
    // action returns.
    return outcome(applySettlement(db.data(), s, by, in));
}

// Builds one side's four writes. Each carries its name, the right it needs, a setup of the
// database and the call under test.
std::vector<WritingAction> sideActions(SettlementSide which)
{
    const SettlementSideInfo &s = settlementSide(which);
    const bool r = which == SettlementSide::Receipt;
    return {
        {r ? "receipts: settle an open row" : "payments: settle an open row", s.settleRight.toString(), openRows,
         [&s](TestDatabase &db, const OperatorContext &by) { return settle(db, s, by); }},
        {r ? "receipts: delete a settlement" : "payments: delete a settlement", s.settleRight.toString(), openRows,
         [&s](TestDatabase &db, const OperatorContext &by) {
             return deleteSettlement(db.data(), s, by, QStringLiteral("SK1"));
         }},
        {r ? "receipts: enter an open row by hand" : "payments: enter an open row by hand", s.debtRight.toString(),
         openRows,
         [&s](TestDatabase &db, const OperatorContext &by) {
             return outcome(saveDebtEntry(db.data(), s, by,
                                          {true,
                                           {},
                                           QDate(2026, 4, 1),
                                           QDate(2026, 4, 1),
                                           QStringLiteral("80"),
                                           QStringLiteral("0"),
                                           QStringLiteral("0.0"),
                                           QStringLiteral("华联")}));
         }},
        {r ? "receipts: delete an open row" : "payments: delete an open row", s.debtRight.toString(),
         [&s](TestDatabase &db) {
             openRows(db);
             db.exec(QStringLiteral("delete from %1").arg(c(s.table)));
         },
         [&s](TestDatabase &db, const OperatorContext &by) {
             return deleteDebtRow(db.data(), s, by, QStringLiteral("X1"), QStringLiteral("Y1"), QStringLiteral("华联"));
         }},
    };
}

// Receipt actions come first, then payment actions, eight in all. Every name carries its side, so
// no two names are the same.
std::vector<WritingAction> settlementActions()
{
    std::vector<WritingAction> all = sideActions(SettlementSide::Receipt);
    for (WritingAction &a : sideActions(SettlementSide::Payment))
        all.push_back(std::move(a));
    return all;
}

} // namespace

TEST(CallingTheLogicDirectly, EverySettlementAndOpenRowWriteRefusesAnOperatorWithoutTheRightOrUnknown)
{
    // For each action, an operator without the right and an unknown operator must both be refused.
    expectEveryActionChecksItsRight(settlementActions());
}

TEST(InjectedFailure, EverySettlementAndOpenRowWriteLeavesEveryTableAsItWas)
{
    // Each action is made to fail at each table it writes, and every table must then match its
    // state before the call.
    expectEveryActionAtomicAtEveryWrittenTable(settlementActions());
}

// A settlement's receipt or payment and an open row entered by hand take their numbers inside their transaction:
// while another program holds the number lock, each says the busy sentence and is undone whole.
TEST(AnotherProgramHoldingTheNumbers, EverySettlementAndOpenRowThatTakesANumberSaysBusyAndLeavesNothing)
{
    // Only the four actions that take a number are checked; the two deletions are left out.
    expectEveryActionBusyWhileAnotherProgramHoldsTheNumbers(
        actionsNamed(settlementActions(),
                     {QStringLiteral("receipts: settle an open row"), QStringLiteral("payments: settle an open row"),
                      QStringLiteral("receipts: enter an open row by hand"),
                      QStringLiteral("payments: enter an open row by hand")}));
}
