/*
 * Exercises the debt register of both settlement sides on the data that SettlementFixture seeds.
 * Rows are made with addDebt and addSettlement, and the statements and operations from the debt
 * logic run against db.data(). Results are read back through debtState, debt, balance and logRows.
 * The tests cover listing filters and ordering, the delete and dispatch guards, the ordered checks
 * of the manual entry form, per-party balances, which line query a document number opens, and
 * settlement followed by approval. They also check that cent amounts stay exact across many
 * settlements.
 */
#include "finance/logic/DebtEntry.h"
#include "finance/logic/DebtQueries.h"
#include "finance/logic/Settlement.h"
#include "finance/logic/SettlementApproval.h"
#include "tests/finance/SettlementFixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace finance;
using DebtRegisterTest = SettlementFixture;

namespace {
// Runs a built statement and gathers one named column as strings, in the order the query returns
// its rows.
QStringList codesOf(Tdata &data, const FinanceStatement &s, const QString &column)
{
    QStringList codes;
    Result<QSqlQuery> r = data.run(s.sql, s.values);
    // A failed run becomes a one-item list carrying the error message, so the EXPECT_EQ that
    // follows prints the cause instead of just showing an empty list.
    if (!r) return {QStringLiteral("error: ") + r.error().message};
    QSqlQuery q = std::move(r).value();
    while (q.next())
        codes << q.value(q.record().indexOf(column)).toString();
    return codes;
}
} // namespace

TEST_F(DebtRegisterTest, ListsByDatesAndContainedTextsInTheChosenOrder)
{
    // The same rows and cases run on the receipt side and on the payment side, so both sides'
    // tables and code columns must behave alike.
    for (SettlementSide which : {SettlementSide::Receipt, SettlementSide::Payment}) {
        const SettlementSideInfo &s = side(which);
        // addDebt takes party, document number, code and amount, followed by optional settled,
        // owed and state. Y2 is seeded fully settled and 已付清.
        addDebt(s, QStringLiteral("华联超市"), QStringLiteral("X2026051200"), QStringLiteral("Y1"), 100);
        addDebt(s, QStringLiteral("大润发"), QStringLiteral("X2026051300"), QStringLiteral("Y2"), 50, 50, 0,
                QStringLiteral("已付清"));
        addDebt(s, QStringLiteral("华联超市"), QStringLiteral("ysk9"), QStringLiteral("Y3"), 20);
        // Y3's 发生日期 moves to 2026-04-01, before May. Only the cases whose range starts on
        // 2026-01-01 pick it up.
        db.exec(
            QStringLiteral("update %1 set 发生日期='2026-04-01' where %2='Y3'").arg(c(s.debtTable), c(s.codeColumn)));
        const QString code = s.codeColumn.toString();
        struct Case {
            const char *name;
            DebtFilter filter;
            QStringList codes;
        };
        const QDate may1(2026, 5, 1), may31(2026, 5, 31);
        // DebtFilter is filled by position: from, to, an unused slot, document text, party, state,
        // order column and descending flag. The expected codes are compared in order, so ordering
        // matters as much as membership.
        const Case cases[] = {
            {"the month", {may1, may31}, {"Y1", "Y2"}},
            {"any date", {QDate(2026, 1, 1), may31}, {"Y1", "Y2", "Y3"}},
            {"a document text inside the number", {QDate(2026, 1, 1), may31, {}, QStringLiteral("0513")}, {"Y2"}},
            {"a party", {QDate(2026, 1, 1), may31, {}, {}, QStringLiteral(" 华联 ")}, {"Y1", "Y3"}},
            {"a state", {QDate(2026, 1, 1), may31, {}, {}, {}, QStringLiteral("已付清")}, {"Y2"}},
            {"全部", {QDate(2026, 1, 1), may31, {}, {}, {}, QStringLiteral("全部")}, {"Y1", "Y2", "Y3"}},
            {"by code, descending", {QDate(2026, 1, 1), may31, {}, {}, {}, {}, code, true}, {"Y3", "Y2", "Y1"}},
            {"an unknown order column falls back",
             {may1, may31, {}, {}, {}, {}, QStringLiteral("x;drop"), true},
             {"Y2", "Y1"}},
        };
        // "0513" matches inside X2026051300 only, which is why the result is Y2. " 华联 " is trimmed
        // and matched as a contained text, so it finds both 华联超市 rows. The state 全部 applies no
        // state filter. The order column "x;drop" is not one the query knows, yet the statement
        // still runs and lists Y2 before Y1.
        for (const Case &k : cases) {
            SCOPED_TRACE(k.name);
            EXPECT_EQ(codesOf(db.data(), debtRegisterStatement(s, k.filter), code), k.codes);
        }
        // The register's column list must stay at 14 entries on each side.
        EXPECT_EQ(debtListColumns(s).size(), 14);
    }
}

TEST_F(DebtRegisterTest, GuardsAndDispatchFollowTheRow)
{
    // Only an owed amount of exactly zero counts as closed. One cent either way, including a
    // negative cent, keeps the row open.
    EXPECT_TRUE(isClosedDebt(Money()));
    EXPECT_FALSE(isClosedDebt(Money::fromCents(1)));
    EXPECT_FALSE(isClosedDebt(Money::fromCents(-1)));
    // The dispatch goes by the row's state text. 未付清 opens the settlement entry, 正待审核 opens the
    // register, and 已付清 does nothing.
    EXPECT_EQ(settleActionFor(QStringLiteral("未付清")), SettleAction::OpenEntry);
    EXPECT_EQ(settleActionFor(QStringLiteral("正待审核")), SettleAction::OpenRegister);
    EXPECT_EQ(settleActionFor(QStringLiteral("已付清")), SettleAction::Nothing);

    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    addDebt(s, QStringLiteral("华联"), QStringLiteral("X1"), QStringLiteral("YS1"), 100);
    addDebt(s, QStringLiteral("华联"), QStringLiteral("X2"), QStringLiteral("YS2"), 50, 50, 0,
            QStringLiteral("已付清"));
    // The settlement SK1 names document X3 and is added before YS3's row exists. That gives YS3 a
    // receipt, settled 10 and owed 90.
    addSettlement(s, QStringLiteral("华联"), QStringLiteral("SK1"), 10, QStringLiteral("X3"));
    addDebt(s, QStringLiteral("华联"), QStringLiteral("X3"), QStringLiteral("YS3"), 100, 10, 90);
    // closed, or with a receipt: refused; an open row without one goes, with its log row
    EXPECT_FALSE(
        deleteDebtRow(db.data(), s, by, QStringLiteral("X2"), QStringLiteral("YS2"), QStringLiteral("华联")).ok());
    // The refusal for a row with a receipt carries the side's own debtDeleteRefused text.
    EXPECT_EQ(deleteDebtRow(db.data(), s, by, QStringLiteral("X3"), QStringLiteral("YS3"), QStringLiteral("华联"))
                  .error()
                  .message,
              s.debtDeleteRefused.toString());
    // Neither refusal writes a log row.
    EXPECT_EQ(logRows(), 0);
    ASSERT_TRUE(
        deleteDebtRow(db.data(), s, by, QStringLiteral("X1"), QStringLiteral("YS1"), QStringLiteral("华联")).ok());
    // 销售应收款表 is the receipt side's debt table. Three rows less the one deletion leaves 2.
    EXPECT_EQ(db.count(QStringLiteral("销售应收款表")), 2);
    EXPECT_EQ(logRows(), 1);
}

// The manual entry's checks in their order, on both sides; a good row is stored open with its codes.
TEST_F(DebtRegisterTest, ManualEntryChecksInOrderAndStoresAnOpenRow)
{
    // A null message means the row must save. The message "waived" stands for the side's own
    // waivedRefused text, because that text differs by side.
    struct Case {
        const char *name;
        const char *amount, *waived;
        QDate second;
        const char *party;
        const char *message; // nullptr: saved
    };
    const QDate day(2026, 5, 20);
    // The first case gets the waived message although its dates and party are also bad, which
    // shows the waived check runs first. The last case stores amount 10 less waived 9.5, giving
    // 0.5 owed.
    const Case cases[] = {
        {"0 and 0: the waived text first", "0", "0", day.addDays(-1), "", "waived"},
        {"waived equal to the amount", "10", "10", day, "华联", "waived"},
        {"dates", "100", "10", day.addDays(-1), "华联", "发生日期不能大于收款日期!"},
        {"no party", "100", "10", day, " ", "客户不能为空!"},
        {"not a number", ".", "0", day, "华联", "“.”不是有效的金额!"},
        {"10 less 9.5", "10", "9.5", day, "华联", nullptr},
    };
    // The cases run on both sides against the same database. The stored-row check below filters by
    // the returned code, so rows saved on earlier passes do not disturb it.
    for (SettlementSide which : {SettlementSide::Receipt, SettlementSide::Payment}) {
        const SettlementSideInfo &s = side(which);
        for (const Case &k : cases) {
            SCOPED_TRACE(k.name);
            // A new entry: it has no code yet, its 发生日期 is day, its second date comes from the
            // case, and the amount, waived and party fields come from the case.
            DebtEntryInput in{true,
                              {},
                              day,
                              k.second,
                              QString::fromUtf8(k.amount),
                              QString::fromUtf8(k.waived),
                              QStringLiteral("0.0"),
                              QString::fromUtf8(k.party)};
            Result<QString> saved = saveDebtEntry(db.data(), s, by, in);
            if (k.message) {
                ASSERT_FALSE(saved.ok());
                const QString expected = QString::fromUtf8(k.message) == QStringLiteral("waived")
                                             ? s.waivedRefused.toString()
                                             : QString::fromUtf8(k.message);
                EXPECT_EQ(saved.error().message, expected);
                continue;
            }
            ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
            // New codes start with YS on the receipt side and YF on the payment side.
            EXPECT_TRUE(saved->startsWith(which == SettlementSide::Receipt ? u"YS" : u"YF"));
            // The saved row must hold owed 0.5, settled 0 and state 未付清, an empty 订单号, 录入日期 equal
            // to the fixed clock's day, and a 处理单据 that starts with the side's entryPrefix.
            EXPECT_EQ(db.count(s.debtTable.toString(),
                               QStringLiteral("%1=? and 处理单据 like ? and %2=0.5 and %3=0 and 付清状态='未付清' and "
                                              "订单号='' and 录入日期='2026-05-20'")
                                   .arg(c(s.codeColumn), c(s.owedColumn), c(s.settledColumn)),
                               {*saved, s.entryPrefix.toString() + QStringLiteral("%")}),
                      1);
            // a change keeps settled, state and 订单号; once a settlement names the row, every change is refused
            const QString doc =
                db.value(QStringLiteral("select 处理单据 from %1 where %2=?").arg(c(s.debtTable), c(s.codeColumn)),
                         {*saved})
                    .toString();
            // An edit of the saved code with amount 20 and waived 5 carries the row's 处理单据 so the
            // change finds its row.
            DebtEntryInput edit{false,
                                *saved,
                                day,
                                day,
                                QStringLiteral("20"),
                                QStringLiteral("5"),
                                QStringLiteral("0"),
                                QStringLiteral("华联"),
                                doc};
            ASSERT_TRUE(saveDebtEntry(db.data(), s, by, edit).ok());
            // debtState reads as settled/owed/state. 20 less 5 gives owed 15, while settled 0 and
            // 未付清 are kept from the stored row.
            EXPECT_EQ(debtState(s, doc), QStringLiteral("0/15/未付清"));
            // Once any settlement names the document, the same edit is refused with the side's
            // head and tail text around the code.
            addSettlement(s, QStringLiteral("华联"), QStringLiteral("N") + *saved, 1, doc);
            EXPECT_EQ(saveDebtEntry(db.data(), s, by, edit).error().message,
                      s.editRefusalHead.toString() + *saved + s.editRefusalTail.toString());
        }
    }
}

// Every row, closed or negative, counts toward its party's totals.
TEST_F(DebtRegisterTest, BalancesSumEveryRowPerParty)
{
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    addDebt(s, QStringLiteral("华联"), QStringLiteral("X1"), QStringLiteral("Y1"), 100);
    addDebt(s, QStringLiteral("华联"), QStringLiteral("X2"), QStringLiteral("Y2"), 50, 50, 0, QStringLiteral("已付清"));
    addDebt(s, QStringLiteral("大润发"), QStringLiteral("X3"), QStringLiteral("Y3"), 100);
    // An XT document with a negative amount nets against the party's other row.
    addDebt(s, QStringLiteral("大润发"), QStringLiteral("XT1"), QStringLiteral("Y4"), -30);
    const FinanceStatement st = debtBalanceStatement(s);
    Result<QSqlQuery> r = db.data().run(st.sql, st.values);
    ASSERT_TRUE(r.ok());
    QSqlQuery q = std::move(r).value();
    QStringList lines;
    // Each line reads as party, amount, settled, owed.
    while (q.next())
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(q.value(0).toString())
                     .arg(q.value(1).toDouble())
                     .arg(q.value(2).toDouble())
                     .arg(q.value(3).toDouble());
    // 大润发: 100 − 30 gives 70, with nothing settled, so 70 owed. 华联: 100 + 50 gives 150, of which
    // 50 is settled, leaving 100 owed. Both the row order and the numbers must match.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("大润发 70 0 70"), QStringLiteral("华联 150 50 100")}));
}

TEST_F(DebtRegisterTest, DocumentLinesFollowTheNumbersPrefix)
{
    struct Case {
        const char *number;
        LineSide side;
        const char *heading; // nullptr: nothing opens
    };
    // Only an upper-case XT prefix picks the sales return lines. "xt2026" falls to the plain sales
    // heading, while ysk, yfk and G numbers open nothing. On the supplier side C opens returns and
    // J opens purchases.
    const Case cases[] = {
        {"XT2026", LineSide::Customer, "销售商品退货明细"},
        {"X2026", LineSide::Customer, "销售商品明细"},
        {"POS2026", LineSide::Customer, "销售商品明细"},
        {"xt2026", LineSide::Customer, "销售商品明细"},
        {"ysk2026", LineSide::Customer, nullptr},
        {"C2026", LineSide::Supplier, "采购商品退货明细"},
        {"J2026", LineSide::Supplier, "采购商品进货明细"},
        {"yfk2026", LineSide::Supplier, nullptr},
        {"G2026", LineSide::Supplier, nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.number);
        const std::optional<DocumentLinesQuery> q = documentLinesQuery(QString::fromUtf8(k.number), k.side);
        // A heading is expected exactly when a query comes back.
        ASSERT_EQ(q.has_value(), k.heading != nullptr);
        if (!q) continue;
        EXPECT_EQ(q->heading, QString::fromUtf8(k.heading));
        Result<QSqlQuery> rows = db.data().run(q->statement.sql, q->statement.values);
        ASSERT_TRUE(rows.ok()) << rows.error().detail.toStdString();
        const QSqlRecord record = rows.value().record();
        // Every lines query must run and return five columns, the last named 来往单位.
        EXPECT_EQ(record.count(), 5);
        EXPECT_EQ(record.fieldName(4), QStringLiteral("来往单位"));
    }
}

// A document's receivable (as approval books it), a hand-entered row, a settlement, then its approval: closed.
TEST_F(DebtRegisterTest, SettlingAndApprovingClosesTheRow)
{
    // The row is owed 100. The amount paid is whatever rest the settlement panel computes for it,
    // so the payment clears the row exactly.
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    addDebt(s, QStringLiteral("华联"), QStringLiteral("X1"), QStringLiteral("YS1"), 100);
    Result<QList<DebtRow>> rows = loadOpenDebts(db.data(), s, QStringLiteral("华联"));
    ASSERT_TRUE(rows.ok());
    SettlementInput in;
    in.party = QStringLiteral("华联");
    in.document = QStringLiteral("X1");
    in.code = QStringLiteral("YS1");
    in.restOwed = settlementPanel(s, rows->first(), *rows).restOwed;
    in.amount = in.restOwed;
    in.date = QStringLiteral("2026-05-20");
    in.method = QStringLiteral("现金");
    in.account = QStringLiteral("A");
    Result<SettlementOutcome> settled = applySettlement(db.data(), s, by, in);
    ASSERT_TRUE(settled.ok());
    // The state only becomes 已付清 once the settlement is approved.
    ASSERT_TRUE(approveSettlements(db.data(), s, by, {settled->receiptNumber}).ok());
    EXPECT_EQ(debtState(s, QStringLiteral("X1")), QStringLiteral("100/0/已付清"));
    // Account A opens at 300, and the approved receipt of 100 brings it to 400.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("A")), 400);
}

// Amounts are exact: 0.1 and then 0.2 settle a row of 0.3 to exactly 0, which closes it.
TEST_F(DebtRegisterTest, TwoTenthsAndOneTenthCloseARowOfThreeTenths)
{
    // With doubles, 0.1 + 0.2 is not exactly 0.3. The exact money type must still leave a
    // remainder of exactly zero.
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    addDebt(s, QStringLiteral("华联"), QStringLiteral("X1"), QStringLiteral("YS1"), 0.3);
    int left = -1;
    for (const char *amount : {"0.1", "0.2"}) {
        Result<QList<DebtRow>> rows = loadOpenDebts(db.data(), s, QStringLiteral("华联"));
        ASSERT_TRUE(rows.ok());
        // The row is still listed as open after the first payment of 0.1, with 0.2 owed.
        ASSERT_EQ(rows->size(), 1);
        SettlementInput in;
        in.party = QStringLiteral("华联");
        in.document = QStringLiteral("X1");
        in.code = QStringLiteral("YS1");
        // restOwed is reread from the panel before each payment, so the second payment sees the
        // reduced rest.
        in.restOwed = settlementPanel(s, rows->first(), *rows).restOwed;
        in.amount = QString::fromLatin1(amount);
        in.date = QStringLiteral("2026-05-20");
        in.method = QStringLiteral("现金");
        in.account = QStringLiteral("A");
        Result<SettlementOutcome> done = applySettlement(db.data(), s, by, in);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        left = done->openRowsLeft;
    }
    EXPECT_EQ(left, 0);
    // Before approval the row shows settled 0.3, owed 0 and state 正待审核, and no open rows are left
    // for the party.
    EXPECT_EQ(debtState(s, QStringLiteral("X1")), QStringLiteral("0.3/0/正待审核"));
    EXPECT_TRUE(isClosedDebt(Money::fromDouble(debt(s, QStringLiteral("X1"), QStringLiteral("欠款")).toDouble())));
}

// A thousand small settlements of one receivable keep its settled and owed amounts and the account to the cent.
TEST_F(DebtRegisterTest, AThousandSmallSettlementsStayToTheCent)
{
    const SettlementSideInfo &s = side(SettlementSide::Receipt);
    addDebt(s, QStringLiteral("华联"), QStringLiteral("X1"), QStringLiteral("YS1"), 200000);
    QStringList receipts;
    // Even passes pay 0.10 and odd passes pay 0.01, 500 of each.
    for (int i = 0; i < 1000; ++i) {
        Result<QList<DebtRow>> rows = loadOpenDebts(db.data(), s, QStringLiteral("华联"));
        ASSERT_TRUE(rows.ok());
        SettlementInput in;
        in.party = QStringLiteral("华联");
        in.document = QStringLiteral("X1");
        in.code = QStringLiteral("YS1");
        in.restOwed = settlementPanel(s, rows->first(), *rows).restOwed;
        in.amount = i % 2 ? QStringLiteral("0.01") : QStringLiteral("0.10");
        in.date = QStringLiteral("2026-05-20");
        in.method = QStringLiteral("现金");
        in.account = QStringLiteral("A");
        Result<SettlementOutcome> done = applySettlement(db.data(), s, by, in);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        receipts << done->receiptNumber;
        // The fixed clock moves on between settlements, so each one sees a later time than the one
        // before.
        clock.advance(1);
    }
    // All 1000 receipts are approved in one call.
    ASSERT_TRUE(approveSettlements(db.data(), s, by, receipts).ok());
    // 500 x 0.10 + 500 x 0.01
    EXPECT_EQ(debt(s, QStringLiteral("X1"), c(s.settledColumn)).toDouble(), 55.0);
    EXPECT_EQ(debt(s, QStringLiteral("X1"), c(s.owedColumn)).toDouble(), 199945.0);
    // Account A goes from its opening 300 up by the 55 received, to 355.
    EXPECT_EQ(balance(QStringLiteral("A")), 355.0);
}
