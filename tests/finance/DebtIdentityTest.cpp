/*
 * Drives receivable and payable settlements through the production calls and checks that every
 * figure still balances. DebtIdentity is both the fixture and the library of steps. Its field s
 * selects the receipt or payment side, and every query takes its table and column names from that
 * side. book writes a document's debt row through the approval writer, and settle loads the
 * party's open rows and applies a settlement with the panel's figures. approveLast and deleteLast
 * act on the number settle remembered, and row, totals and expectIdentity read the results.
 */
#include "finance/logic/DebtEntry.h"
#include "finance/logic/LedgerPosting.h"
#include "finance/logic/Settlement.h"
#include "finance/logic/SettlementApproval.h"
#include "tests/finance/SettlementFixture.h"

#include "foundation/logic/database/TransactionScope.h"

#include <functional>

using namespace finance;

// 应收 − 去零头 − 已收 = 欠款 on every receivable and payable row, and so on every total, after each step of the
// settlements: a credit netted by a settlement is settled on the row it was netted against.
class DebtIdentity : public SettlementFixture {
  public: // the steps of the table call them
    // The side under test. It is null until a test sets it, and each helper dereferences it.
    const SettlementSideInfo *s = nullptr;
    // Receipt number of the latest settle, used by approveLast and deleteLast; tests reassign it
    // to act on an earlier settlement.
    QString lastNumber;

    // On the receipt side this gives a sale or a sales return, and on the payment side a purchase
    // receipt or a purchase return.
    const DocumentKindInfo &kindOf(bool isReturn) const
    {
        const bool customers = s->side == SettlementSide::Receipt;
        return documentKind(customers
                                ? (isReturn ? TDocumentKind::dkSalesReturn : TDocumentKind::dkSale)
                                : (isReturn ? TDocumentKind::dkPurchaseReturn : TDocumentKind::dkPurchaseReceipt));
    }
    // The row an approved document books, through the approval's own writer.
    void book(const QString &document, double total, double rounding = 0)
    {
        TransactionScope tx(db.data());
        // The entry holds the absolute amount and the kind carries the sign. book("R1", -2.40)
        // therefore books a return whose row shows −2.4 due.
        const LedgerEntry e{document,
                            {},
                            QStringLiteral("华联"),
                            Money::fromDouble(std::abs(total)),
                            Money::fromDouble(rounding),
                            {},
                            QStringLiteral("2026-05-19")};
        // A failed ASSERT here returns from book only, and the calling test goes on with its later
        // steps.
        ASSERT_TRUE(bookDocumentLedger(db.data(), kindOf(total < 0), e).ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    // Reads the debt row's code column, which settle and deleteDebtRow take alongside the
    // document.
    QString code(const QString &document)
    {
        return db
            .value(QStringLiteral("select %1 from %2 where 处理单据=?").arg(c(s->codeColumn), c(s->debtTable)),
                   {document})
            .toString();
    }
    // Settles the document's row with the amount typed (the rest owed when empty).
    void settle(const QString &document, const QString &amount = {})
    {
        // The whole list of open rows goes to settlementPanel, because the other open rows of 华联
        // are where netted credits come from.
        Result<QList<DebtRow>> rows = loadOpenDebts(db.data(), *s, QStringLiteral("华联"));
        ASSERT_TRUE(rows.ok());
        const QString rowCode = code(document);
        auto row = std::find_if(rows->begin(), rows->end(), [&](const DebtRow &r) { return r.document == document; });
        ASSERT_NE(row, rows->end());
        const SettlementPanel panel = settlementPanel(*s, *row, *rows);
        SettlementInput in;
        in.party = QStringLiteral("华联");
        in.document = document;
        in.code = rowCode;
        in.restOwed = panel.restOwed;
        // An empty amount takes the panel's proposal, which is the rest owed. For example, after
        // 100 on D1 (163.2 due, 2.4 credit) the rest is 60.8.
        in.amount = amount.isEmpty() ? panel.amount : amount;
        in.date = QStringLiteral("2026-05-20");
        in.method = QStringLiteral("现金");
        in.account = QStringLiteral("A");
        Result<SettlementOutcome> done = applySettlement(db.data(), *s, by, in);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        lastNumber = done->receiptNumber;
    }
    void approveLast() { ASSERT_TRUE(approveSettlements(db.data(), *s, by, {lastNumber}).ok()); }
    void deleteLast()
    {
        Result<void> done = deleteSettlement(db.data(), *s, by, lastNumber);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
    }
    // Saves a debt row typed by hand for 华联; its document carries the side's entry prefix, which
    // handRow searches for.
    void enterByHand(double amount, double waived)
    {
        DebtEntryInput in;
        in.occurred = in.second = QDate(2026, 5, 20);
        in.amount = QString::number(amount);
        in.waived = QString::number(waived);
        in.party = QStringLiteral("华联");
        ASSERT_TRUE(saveDebtEntry(db.data(), *s, by, in).ok());
    }
    // The tests that call this hold a single prefixed row: the hand-entered row, or the offset row
    // left by an oversized credit.
    QString handRow()
    {
        return db
            .value(QStringLiteral("select 处理单据 from %1 where 处理单据 like ?").arg(c(s->debtTable)),
                   {s->entryPrefix.toString() + QStringLiteral("%")})
            .toString();
    }
    // "due/waived/settled/owed" of a document's row
    QString row(const QString &document)
    {
        // Gives, for example, 163.2/0/102.4/60.8, since QString::number drops trailing zeros.
        QStringList parts;
        for (QStringView column : {s->dueColumn, QStringView(u"去零头"), s->settledColumn, s->owedColumn})
            parts << QString::number(
                db.value(QStringLiteral("select %1 from %2 where 处理单据=?").arg(c(column), c(s->debtTable)),
                         {document})
                    .toDouble());
        return parts.join(QLatin1Char('/'));
    }
    // "due/settled/owed" summed over the party, as its balance line shows them
    QString totals()
    {
        QStringList parts;
        // Each sum passes through Money before printing, for example 160.8/100/60.8.
        for (QStringView column : {s->dueColumn, s->settledColumn, s->owedColumn})
            parts << QString::number(
                Money::fromDouble(
                    db.value(QStringLiteral("select sum(%1) from %2").arg(c(column), c(s->debtTable))).toDouble())
                    .toDouble());
        return parts.join(QLatin1Char('/'));
    }
    void expectIdentity()
    {
        // No row may miss the identity by half a cent or more.
        EXPECT_EQ(db.count(s->debtTable.toString(), QStringLiteral("abs(%1-去零头-%2-%3)>=0.005")
                                                        .arg(c(s->dueColumn), c(s->settledColumn), c(s->owedColumn))),
                  0);
        // The sums must balance as well; coalesce turns the null sum of an empty table into 0.
        const double gap = db.value(QStringLiteral("select coalesce(sum(%1)-sum(去零头)-sum(%2)-sum(%3),0) from %4")
                                        .arg(c(s->dueColumn), c(s->settledColumn), c(s->owedColumn), c(s->debtTable)))
                               .toDouble();
        EXPECT_NEAR(gap, 0, 0.005);
    }
};

TEST_F(DebtIdentity, HoldsOnEveryRowAfterEachSettlementStep)
{
    using Step = std::function<void(DebtIdentity &)>;
    // A case's steps run in order on emptied tables. A null document skips the final row check.
    struct Case {
        const char *name;
        QList<Step> steps;
        const char *document; // a row to look at afterwards, with its "due/waived/settled/owed"
        const char *expected;
    };
    // Worked figures: 100 typed plus the 2.40 credit settles 102.4 of 163.2 and leaves 60.8.
    // 800.90 less 0.50 rounding less the 10.80 credit leaves 789.60 to type, and the row's settled
    // figure becomes 800.40. With 10 rounding and a 100 credit, the 110 needs no cash. A 150
    // credit pays D1's 100 and carries 50, so 20 typed on D2's 80 settles 70 and leaves 10. A −20
    // row with −0.3 rounding settles −19.7.
    const Case cases[] = {
        {"a return netted into a partial receipt",
         {[](DebtIdentity &t) { t.book("D1", 163.20); }, [](DebtIdentity &t) { t.book("R1", -2.40); },
          [](DebtIdentity &t) { t.settle("D1", "100"); }, [](DebtIdentity &t) { t.approveLast(); }},
         "D1",
         "163.2/0/102.4/60.8"},
        {"then the rest in full",
         {[](DebtIdentity &t) { t.book("D1", 163.20); }, [](DebtIdentity &t) { t.book("R1", -2.40); },
          [](DebtIdentity &t) { t.settle("D1", "100"); }, [](DebtIdentity &t) { t.settle("D1"); },
          [](DebtIdentity &t) { t.approveLast(); }},
         "D1",
         "163.2/0/163.2/0"},
        {"the receipt deleted: the credit it netted is given back",
         {[](DebtIdentity &t) { t.book("D1", 163.20); }, [](DebtIdentity &t) { t.book("R1", -2.40); },
          [](DebtIdentity &t) { t.settle("D1", "100"); }, [](DebtIdentity &t) { t.deleteLast(); }},
         "D1",
         "163.2/0/0/163.2"},
        {"paid in full against a return, with rounding",
         {[](DebtIdentity &t) { t.book("D1", 800.90, 0.50); }, [](DebtIdentity &t) { t.book("R1", -10.80); },
          [](DebtIdentity &t) { t.settle("D1", "789.60"); }, [](DebtIdentity &t) { t.approveLast(); }},
         "D1",
         "800.9/0.5/800.4/0"},
        {"a zero settlement with rounding",
         {[](DebtIdentity &t) { t.book("D1", 110, 10); }, [](DebtIdentity &t) { t.book("R1", -100); },
          [](DebtIdentity &t) { t.settle("D1"); }},
         "D1",
         "110/10/100/0"},
        {"a credit larger than the debt, carried and used",
         {[](DebtIdentity &t) { t.book("D1", 100); }, [](DebtIdentity &t) { t.book("R1", -150); },
          [](DebtIdentity &t) { t.settle("D1"); }, [](DebtIdentity &t) { t.book("D2", 80); },
          [](DebtIdentity &t) { t.settle("D2", "20"); }, [](DebtIdentity &t) { t.approveLast(); }},
         "D2",
         "80/0/70/10"},
        {"a negative row paid back with its rounding",
         {[](DebtIdentity &t) { t.book("R1", -20, 0.30); }, [](DebtIdentity &t) { t.settle("R1"); },
          [](DebtIdentity &t) { t.approveLast(); }},
         "R1",
         "-20/-0.3/-19.7/0"},
        {"a row entered by hand, settled in part",
         {[](DebtIdentity &t) { t.enterByHand(50, 5); }, [](DebtIdentity &t) { t.book("R1", -3); },
          [](DebtIdentity &t) { t.settle(t.handRow(), "12"); }},
         nullptr,
         nullptr},
    };
    for (SettlementSide which : {SettlementSide::Receipt, SettlementSide::Payment}) {
        s = &side(which);
        for (const Case &k : cases) {
            SCOPED_TRACE(
                QStringLiteral("%1: %2").arg(s->debtTable.toString(), QString::fromUtf8(k.name)).toStdString());
            // Without clearing, settle would list open rows left by earlier cases and net their
            // credits as well.
            db.exec(QStringLiteral("delete from %1").arg(c(s->debtTable)));
            db.exec(QStringLiteral("delete from %1").arg(c(s->table)));
            db.exec(QStringLiteral("delete from %1").arg(c(s->nettingTable)));
            int n = 0;
            for (const Step &step : k.steps) {
                // Numbers the step, so a failure shows which step broke the identity.
                SCOPED_TRACE(++n);
                step(*this);
                expectIdentity();
            }
            if (k.document) {
                EXPECT_EQ(row(QString::fromUtf8(k.document)), QString::fromUtf8(k.expected));
            }
        }
    }
}

// The figures of a sale of 163.20 with a return of 2.40 netted into a receipt of 100: the row and the party's
// balance line agree.
TEST_F(DebtIdentity, BalanceLineCountsTheNettedCreditAsSettled)
{
    for (SettlementSide which : {SettlementSide::Receipt, SettlementSide::Payment}) {
        s = &side(which);
        SCOPED_TRACE(s->debtTable.toString().toStdString());
        // Only the debt table is cleared here, and this settlement is never approved.
        db.exec(QStringLiteral("delete from %1").arg(c(s->debtTable)));
        book("D1", 163.20);
        book("R1", -2.40);
        settle("D1", "100");
        EXPECT_EQ(row("D1"), "163.2/0/102.4/60.8");
        EXPECT_EQ(row("R1"), "-2.4/0/-2.4/0");
        // The return's −2.4 counts as both due and settled. The sums are therefore due
        // 163.2−2.4=160.8, settled 102.4−2.4=100 (the cash actually typed) and owed 60.8.
        EXPECT_EQ(totals(), "160.8/100/60.8");
    }
}

// A return whose credit was netted into a settlement cannot be reversed while that settlement stands, and the
// refusal names it; deleting it gives every credit back with the part of the document they paid, so the return and
// the document are free again (the payment side deletes its approved payment too).
TEST_F(DebtIdentity, DeletingTheSettlementThatNettedCreditsGivesThemBack)
{
    for (SettlementSide which : {SettlementSide::Receipt, SettlementSide::Payment}) {
        s = &side(which);
        SCOPED_TRACE(s->debtTable.toString().toStdString());
        const bool customers = which == SettlementSide::Receipt;
        book("D1", 138);
        book("R1", -5);
        book("R2", -19);
        settle("D1", "50"); // 24 of credit and 50 paid
        const QString netting = lastNumber;
        settle("D1"); // the rest, 64
        const QString rest = lastNumber;
        // The settlement is approved only where the side allows an approved settlement to be
        // deleted, so the later deleteLast of it can still succeed.
        if (s->approvedDeletable) approveLast();
        // 24 of credit plus 50 plus 64 settles all 138.
        EXPECT_EQ(row("D1"), "138/0/138/0");
        for (const char *document : {"R1", "R2"}) {
            SCOPED_TRACE(document);
            // Each return is refused while the netting settlement exists, and the message names
            // that settlement. The payment message has an extra space after its line break.
            Result<void> refused = refuseReversalWhileSettled(db.data(), kindOf(true), QString::fromUtf8(document));
            ASSERT_FALSE(refused.ok());
            EXPECT_EQ(refused.error().message,
                      customers ? "对不起,此单据已经有对应的收款业务发生,不能反审单据,如果你一定要反审,\n"
                                  "请您先将此单据对应的收款单据" +
                                      netting + "删除后再反审!"
                                : "对不起,此单据已经有对应的付款业务发生,不能反审单据,如果你一定要反审,\n"
                                  " 请您先将此单据对应的付款单据" +
                                      netting + "删除后再反审!");
        }
        // The netting settlement is deleted, not the later one.
        lastNumber = netting;
        deleteLast();
        expectIdentity();
        // The 24 of credit and the 50 paid are given back, leaving only the second settlement's
        // 64: owed 138−64=74.
        EXPECT_EQ(row("D1"), "138/0/64/74");
        EXPECT_EQ(row("R1"), "-5/0/0/-5");
        EXPECT_EQ(row("R2"), "-19/0/0/-19");
        // D1, R1 and R2 are all unpaid again.
        EXPECT_EQ(db.count(s->debtTable.toString(), QStringLiteral("付清状态='未付清'")), 3);
        EXPECT_EQ(db.count(s->nettingTable.toString()), 0);
        for (const char *document : {"R1", "R2"})
            EXPECT_TRUE(refuseReversalWhileSettled(db.data(), kindOf(true), QString::fromUtf8(document)).ok())
                << document;
        lastNumber = rest;
        deleteLast();
        EXPECT_EQ(row("D1"), "138/0/0/138");
        // With no settlement left, D1 itself may be reversed.
        EXPECT_TRUE(refuseReversalWhileSettled(db.data(), kindOf(false), QStringLiteral("D1")).ok());
    }
}

// A credit larger than the debt leaves its rest on an offset row: the return and the document it paid are refused
// in words that name that row, and deleting the row gives both back.
TEST_F(DebtIdentity, DeletingTheOffsetRowGivesBackTheCreditItCarried)
{
    for (SettlementSide which : {SettlementSide::Receipt, SettlementSide::Payment}) {
        s = &side(which);
        SCOPED_TRACE(s->debtTable.toString().toStdString());
        const bool customers = which == SettlementSide::Receipt;
        book("D1", 100);
        book("R1", -150);
        // D1's 100 uses 100 of R1's 150, and the remaining 50 goes onto an offset row carrying the
        // entry prefix.
        settle("D1");
        const QString offset = handRow();
        ASSERT_FALSE(offset.isEmpty());
        EXPECT_EQ(row(offset), "-50/0/0/-50");
        for (const auto &[document, isReturn] : {std::pair{"R1", true}, std::pair{"D1", false}}) {
            SCOPED_TRACE(document);
            Result<void> refused = refuseReversalWhileSettled(db.data(), kindOf(isReturn), QString::fromUtf8(document));
            ASSERT_FALSE(refused.ok());
            // The refusal names the offset row with the side's prefix; the payment message again
            // adds a space after the line break.
            const QString named = (customers ? QStringLiteral("应收款单据") : QStringLiteral("应付款单据")) + offset;
            EXPECT_EQ(refused.error().message, "对不起,此单据的金额已冲抵到" + named +
                                                   "中,不能反审单据,如果你一定要反审,\n" + (customers ? "" : " ") +
                                                   "请您先将" + named + "删除后再反审!");
        }
        // Deleting the offset row by its document, code and party undoes the whole netting: D1 and
        // R1 return to fully owed, unpaid rows.
        ASSERT_TRUE(deleteDebtRow(db.data(), *s, by, offset, code(offset), QStringLiteral("华联")).ok());
        expectIdentity();
        EXPECT_EQ(row("D1"), "100/0/0/100");
        EXPECT_EQ(row("R1"), "-150/0/0/-150");
        EXPECT_EQ(db.count(s->debtTable.toString(), QStringLiteral("付清状态='未付清'")), 2);
        EXPECT_EQ(db.count(s->nettingTable.toString()), 0);
        for (const auto &[document, isReturn] : {std::pair{"R1", true}, std::pair{"D1", false}})
            EXPECT_TRUE(refuseReversalWhileSettled(db.data(), kindOf(isReturn), QString::fromUtf8(document)).ok());
    }
}
