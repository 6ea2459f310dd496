/*
 * Tests planning and confirming a settlement with loadOpenDebts, settlementPanel and
 * applySettlement, running each table on both the receipt and the payment side. A test seeds open
 * rows, loads a party's rows and builds the panel for the first one. The panel proposes the rest
 * owed, the credit of negative rows and an amount, and inputFor confirms it. The checks cover the
 * chosen case, each row's settled/owed/state, the settlement written with its approval flag,
 * refusals of amounts the rest owed does not allow, and deleting the resulting settlements.
 * Confirming alone never touches the journal or account A.
 */
#include "finance/logic/Settlement.h"
#include "finance/logic/SettlementApproval.h"
#include "tests/finance/SettlementFixture.h"

using namespace finance;
using SettlementPlanTest = SettlementFixture;

namespace {
const SettlementSide kSides[] = {SettlementSide::Receipt, SettlementSide::Payment};

// Confirms against the panel's rest owed. A null amount takes the panel's proposed amount;
// otherwise the given text is used as typed.
SettlementInput inputFor(const QString &party, const QString &document, const QString &code,
                         const SettlementPanel &panel, const QString &amount)
{
    SettlementInput in;
    in.party = party;
    in.document = document;
    in.code = code;
    in.restOwed = panel.restOwed;
    in.amount = amount.isNull() ? panel.amount : amount;
    in.date = QStringLiteral("2026-05-20");
    in.handler = QStringLiteral("系统操作员");
    in.method = QStringLiteral("现金");
    in.account = QStringLiteral("A");
    in.invoice = QStringLiteral("0001");
    return in;
}
} // namespace

// The settlement of one open row, on both sides: the panel it opens, then what the confirmation writes.
TEST_F(SettlementPlanTest, SettlesTheChosenRowConsumingTheCreditOfNegativeRows)
{
    struct Row {
        const char *document;
        double due, settled;
    };
    // rest and credit are the panel's texts, and amount overrides the proposal (nullptr keeps it).
    // receipts, receiptAmount and approvedFlag describe the settlement row written; rowsLeft is
    // the open-row count the outcome reports.
    struct Case {
        const char *name;
        QList<Row> rows; // the first row is chosen
        const char *rest, *credit, *amount;
        SettlementCase kase;
        const char *chosen; // settled/owed/state of the chosen row afterwards
        const char *others; // the same of the second row, when there is one
        int receipts;       // receipt rows written
        double receiptAmount;
        int approvedFlag;
        int rowsLeft;
    };
    // 100 against -100 leaves a rest of 0, so one zero settlement, approved, closes both rows.
    // Against -150 the rest is -50: no settlement is written, both rows close and a new offset row
    // owing -50 stays open. Paying in full leaves a row 正待审核 until approval, and 30 leaves
    // 30/70/未付清. A row of 100 already settled 40 proposes 60 and ends with settled 100.
    const Case cases[] = {
        {"100 against -100: a zero settlement",
         {{"X1", 100, 0}, {"XT1", -100, 0}},
         "0",
         "-100",
         nullptr,
         SettlementCase::Ordinary,
         "100/0/已付清",
         "-100/0/已付清",
         1,
         0,
         1,
         0},
        {"100 against -150: an offset row",
         {{"X1", 100, 0}, {"XT1", -150, 0}},
         "-50",
         "-150",
         nullptr,
         SettlementCase::CreditExceedsDebt,
         "100/0/已付清",
         "-150/0/已付清",
         0,
         0,
         0,
         1},
        {"partial 30",
         {{"X1", 100, 0}},
         "100",
         "0",
         "30",
         SettlementCase::Ordinary,
         "30/70/未付清",
         nullptr,
         1,
         30,
         0,
         1},
        {"in full: pending, nothing left open",
         {{"X1", 100, 0}},
         "100",
         "0",
         nullptr,
         SettlementCase::Ordinary,
         "100/0/正待审核",
         nullptr,
         1,
         100,
         0,
         0},
        {"only a negative row",
         {{"XT1", -100, 0}},
         "-100",
         "0",
         nullptr,
         SettlementCase::NegativeRow,
         "-100/0/正待审核",
         nullptr,
         1,
         -100,
         0,
         0},
        {"a partly settled row",
         {{"X1", 100, 40}},
         "60",
         "0",
         nullptr,
         SettlementCase::Ordinary,
         "100/0/正待审核",
         nullptr,
         1,
         60,
         0,
         0},
    };
    for (SettlementSide which : kSides) {
        const SettlementSideInfo &s = side(which);
        for (const Case &k : cases) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(s.table.toString(), QString::fromUtf8(k.name)).toStdString());
            db.exec(QStringLiteral("delete from %1").arg(c(s.debtTable)));
            db.exec(QStringLiteral("delete from %1").arg(c(s.table)));
            db.exec(QStringLiteral("delete from 日志"));
            int n = 0;
            for (const Row &r : k.rows)
                addDebt(s, QStringLiteral("华联"), QString::fromUtf8(r.document), QStringLiteral("YS%1").arg(++n),
                        r.due, r.settled);
            // The party name is padded with blanks and its rows are still found.
            Result<QList<DebtRow>> rows = loadOpenDebts(db.data(), s, QStringLiteral(" 华联 "));
            ASSERT_TRUE(rows.ok());
            // The first loaded row is the chosen one; the panel's credit reflects the negative row
            // beside it.
            const SettlementPanel panel = settlementPanel(s, rows->first(), *rows);
            EXPECT_EQ(panel.restOwed, QString::fromUtf8(k.rest));
            EXPECT_EQ(panel.credit, QString::fromUtf8(k.credit));
            const QString document = QString::fromUtf8(k.rows.first().document);
            Result<SettlementOutcome> done =
                applySettlement(db.data(), s, by,
                                inputFor(QStringLiteral("华联"), document, QStringLiteral("YS1"), panel,
                                         k.amount ? QString::fromUtf8(k.amount) : QString()));
            ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
            EXPECT_EQ(done->kase, k.kase);
            EXPECT_EQ(done->openRowsLeft, k.rowsLeft);
            EXPECT_EQ(debtState(s, document), QString::fromUtf8(k.chosen));
            if (k.others) {
                EXPECT_EQ(debtState(s, QString::fromUtf8(k.rows[1].document)), QString::fromUtf8(k.others));
            }
            EXPECT_EQ(settlements(s), k.receipts);
            // Each settlement written logs one row; the offset case writes neither.
            EXPECT_EQ(logRows(), k.receipts);
            if (k.receipts) {
                EXPECT_DOUBLE_EQ(
                    db.value(QStringLiteral("select %1 from %2").arg(c(s.amountColumn), c(s.table))).toDouble(),
                    k.receiptAmount);
                EXPECT_EQ(settlements(s, QStringLiteral("审核标志=?"), {k.approvedFlag}), 1);
                EXPECT_EQ(settlements(s, QStringLiteral("%1=?").arg(c(s.documentColumn)), {document}), 1);
            }
            // The offset row carries the side's entryPrefix in its document, -50 due and owed,
            // offsetRemark() as 备注, and stays 未付清.
            if (k.kase == SettlementCase::CreditExceedsDebt) {
                EXPECT_EQ(
                    db.count(s.debtTable.toString(),
                             QStringLiteral("处理单据 like ? and %1=-50 and %2=-50 and 备注=? and 付清状态='未付清'")
                                 .arg(c(s.dueColumn), c(s.owedColumn)),
                             {s.entryPrefix.toString() + QStringLiteral("%"), offsetRemark()}),
                    1);
            }
            EXPECT_EQ(db.count(QStringLiteral("现金明细表")), 0); // money moves only at approval
            EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);
        }
    }
}

TEST_F(SettlementPlanTest, RefusesAmountsTheRestOwedDoesNotAllowAndWritesNothing)
{
    // credit seeds a negative row beside X1 (100), making the rest 0 for -100 and -50 for -150.
    struct Case {
        const char *name;
        double credit; // the negative row beside the row of 100
        const char *amount;
        bool negativeMessage;
    };
    // With a rest of 0, the text 0.0 is refused even though it equals 0. With a rest of 100, both
    // 100.01 and 0 are refused. With a rest of -50, -40 (nearer zero) gets amountRefused and -60
    // (beyond the rest) gets negativeRefused.
    const Case cases[] = {
        {"0.0 is not the text 0", -100, "0.0", false},
        {"above the rest owed", 0, "100.01", false},
        {"zero against a rest of 100", 0, "0", false},
        {"a negative amount raised above the rest", -150, "-40", false},
        {"a negative amount lowered below the rest", -150, "-60", true},
    };
    for (SettlementSide which : kSides) {
        const SettlementSideInfo &s = side(which);
        for (const Case &k : cases) {
            SCOPED_TRACE(k.name);
            db.exec(QStringLiteral("delete from %1").arg(c(s.debtTable)));
            addDebt(s, QStringLiteral("华联"), QStringLiteral("X1"), QStringLiteral("YS1"), 100);
            if (k.credit != 0)
                addDebt(s, QStringLiteral("华联"), QStringLiteral("XT1"), QStringLiteral("YS2"), k.credit);
            Result<QList<DebtRow>> rows = loadOpenDebts(db.data(), s, QStringLiteral("华联"));
            ASSERT_TRUE(rows.ok());
            const SettlementPanel panel = settlementPanel(s, rows->first(), *rows);
            Result<SettlementOutcome> done =
                applySettlement(db.data(), s, by,
                                inputFor(QStringLiteral("华联"), QStringLiteral("X1"), QStringLiteral("YS1"), panel,
                                         QString::fromUtf8(k.amount)));
            ASSERT_FALSE(done.ok());
            EXPECT_EQ(done.error().message, (k.negativeMessage ? s.negativeRefused : s.amountRefused).toString());
            // Every refusal leaves X1 open at 0/100/未付清 with no settlement.
            EXPECT_EQ(debtState(s, QStringLiteral("X1")), QStringLiteral("0/100/未付清"));
            EXPECT_EQ(settlements(s), 0);
        }
    }
    // an empty method or account is refused first
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    // This input has no method or account and is refused with noMethod before its amount is looked
    // at.
    SettlementInput in;
    in.party = QStringLiteral("华联");
    in.amount = QStringLiteral("10");
    in.restOwed = QStringLiteral("100");
    EXPECT_EQ(applySettlement(db.data(), s, by, in).error().message, s.noMethod.toString());
    // a stale rest owed (another window settled part meanwhile) is refused
    db.exec(QStringLiteral("update 销售应收款表 set 欠款=80,已收款=20"));
    in = inputFor(QStringLiteral("华联"), QStringLiteral("X1"), QStringLiteral("YS1"),
                  SettlementPanel{{}, {}, {}, {}, QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("100")},
                  QStringLiteral("100"));
    EXPECT_FALSE(applySettlement(db.data(), s, by, in).ok());
    EXPECT_EQ(settlements(s), 0);
}

// A return of -100 with 去零头 -5 still owes -95: that is what its settlement pays back, on both sides, and
// deleting the unapproved settlement owes it again, not the amount due.
TEST_F(SettlementPlanTest, ANegativeRowPaysBackWhatItStillOwesAndItsDeleteOwesThatAgain)
{
    // The row is inserted by hand because addDebt always writes 去零头 0; here due is -100, 去零头 -5
    // and owed -95.
    for (SettlementSide side_ : kSides) {
        const SettlementSideInfo &s = side(side_);
        SCOPED_TRACE(s.table.toString().toStdString());
        db.exec(
            QStringLiteral("insert into %1(处理单据,%2,%3,发生日期,%4,%5,去零头,%6,%7,录入日期,付清状态) "
                           "values('T1','华联','YS9','2026-05-19','2026-05-19',-100,-5,0,-95,'2026-05-19','未付清')")
                .arg(c(s.debtTable), c(s.partyColumn), c(s.codeColumn), c(s.secondDate), c(s.dueColumn),
                     c(s.settledColumn), c(s.owedColumn)));
        Result<QList<DebtRow>> rows = loadOpenDebts(db.data(), s, QStringLiteral("华联"));
        ASSERT_TRUE(rows.ok());
        ASSERT_EQ(rows->size(), 1);
        const SettlementPanel panel = settlementPanel(s, rows->first(), *rows);
        EXPECT_EQ(panel.restOwed, QStringLiteral("-95"));
        // The proposal is the -95 still owed, not the -100 due. The settlement leaves -95/0/正待审核,
        // and deleting it sets settled back to 0 and owed to -95.
        Result<SettlementOutcome> done = applySettlement(
            db.data(), s, by,
            inputFor(QStringLiteral("华联"), QStringLiteral("T1"), QStringLiteral("YS9"), panel, QString()));
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        EXPECT_DOUBLE_EQ(db.value(QStringLiteral("select %1 from %2").arg(c(s.amountColumn), c(s.table))).toDouble(),
                         -95);
        EXPECT_EQ(debtState(s, QStringLiteral("T1")), QStringLiteral("-95/0/正待审核"));
        ASSERT_TRUE(deleteSettlement(db.data(), s, by, done->receiptNumber).ok());
        EXPECT_EQ(debtState(s, QStringLiteral("T1")), QStringLiteral("0/-95/未付清"));
    }
}

// A payable of 100 netted against a return of -100 by a zero settlement: the settlement cannot be deleted, so
// the supplier, owed nothing, is never offered the 100 again.
TEST_F(SettlementPlanTest, AZeroSettlementCannotBeDeletedSoANettedDebtIsNotOwedAgain)
{
    // Each side uses its own tables, so rows added on the first pass do not reach the second.
    for (SettlementSide side_ : kSides) {
        const SettlementSideInfo &s = side(side_);
        SCOPED_TRACE(s.table.toString().toStdString());
        addDebt(s, QStringLiteral("华联"), QStringLiteral("G1"), QStringLiteral("YF1"), 100);
        addDebt(s, QStringLiteral("华联"), QStringLiteral("CH1"), QStringLiteral("YF2"), -100);
        Result<QList<DebtRow>> rows = loadOpenDebts(db.data(), s, QStringLiteral("华联"));
        ASSERT_TRUE(rows.ok());
        const SettlementPanel panel = settlementPanel(s, rows->first(), *rows);
        // 100 and -100 net to a rest of 0, so the proposal is a zero settlement.
        ASSERT_EQ(panel.restOwed, QStringLiteral("0"));
        Result<SettlementOutcome> done = applySettlement(
            db.data(), s, by,
            inputFor(QStringLiteral("华联"), QStringLiteral("G1"), QStringLiteral("YF1"), panel, QString()));
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        ASSERT_TRUE(done->approved);
        // The zero settlement is approved yet leaves A at 300. Its delete is refused with the
        // netting message, so no row of the party becomes 未付清 again.
        const Result<void> removed = deleteSettlement(db.data(), s, by, done->receiptNumber);
        ASSERT_FALSE(removed.ok());
        EXPECT_EQ(removed.error().message, QStringLiteral("此单据为正负冲账产生的单据,不能删除!"));
        EXPECT_EQ(settlements(s), 1);
        EXPECT_EQ(db.count(s.debtTable.toString(), QStringLiteral("付清状态='未付清'")), 0);
        EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 300);
    }
}
