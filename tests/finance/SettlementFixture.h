/*
 * Extends FinanceFixture with helpers that seed and read open rows and settlements of either side.
 * Every column is named through the side's SettlementSideInfo, so one test body runs on both the
 * receipt and the payment tables. Names pass through quoteIdentifier before going into the SQL
 * text, and values are bound as parameters.
 */
#pragma once

#include "finance/logic/SettlementRows.h"
#include "finance/logic/SettlementSides.h"
#include "tests/finance/FinanceFixture.h"

#include "foundation/logic/database/SqlIdentifier.h"

// Open rows and settlements on either side, by the side's own columns.
class SettlementFixture : public FinanceFixture {
  public:
    using FinanceFixture::FinanceFixture;

  protected:
    static const finance::SettlementSideInfo &side(finance::SettlementSide s) { return finance::settlementSide(s); }
    static QString c(QStringView name) { return quoteIdentifier(name.toString()); }

    // Inserts one open row dated 2026-05-19 with 去零头 0. An owed of exactly 1e9 is replaced by due
    // - settled: addDebt(..., 100) owes 100, and addDebt(..., 100, 100, 0) owes nothing.
    void addDebt(const finance::SettlementSideInfo &s, const QString &party, const QString &document,
                 const QString &code, double due, double settled = 0, double owed = 1e9,
                 const QString &state = QStringLiteral("未付清"))
    {
        if (owed == 1e9) owed = due - settled;
        db.exec(QStringLiteral("insert into %1(处理单据,%2,%3,发生日期,%4,%5,去零头,%6,%7,录入日期,付清状态) "
                               "values(?,?,?,'2026-05-19','2026-05-19',?,0,?,?,'2026-05-19',?)")
                    .arg(c(s.debtTable), c(s.partyColumn), c(s.codeColumn), c(s.secondDate), c(s.dueColumn),
                         c(s.settledColumn), c(s.owedColumn)),
                {document, party, code, due, settled, owed, state});
    }
    // Reads the column the caller names from the document's open row and returns it as text.
    QString debt(const finance::SettlementSideInfo &s, const QString &document, const QString &what)
    {
        return db.value(QStringLiteral("select %1 from %2 where 处理单据=?").arg(what, c(s.debtTable)), {document})
            .toString();
    }
    // "settled/owed/state" of a document's row
    QString debtState(const finance::SettlementSideInfo &s, const QString &document)
    {
        // QString::arg prints 100 as 100 and -50 as -50, giving strings such as 100/0/已付清 or
        // 0/-50/未付清.
        const double settled =
            db.value(QStringLiteral("select %1 from %2 where 处理单据=?").arg(c(s.settledColumn), c(s.debtTable)),
                     {document})
                .toDouble();
        const double owed =
            db.value(QStringLiteral("select %1 from %2 where 处理单据=?").arg(c(s.owedColumn), c(s.debtTable)),
                     {document})
                .toDouble();
        return QStringLiteral("%1/%2/%3").arg(settled).arg(owed).arg(debt(s, document, QStringLiteral("付清状态")));
    }
    void addSettlement(const finance::SettlementSideInfo &s, const QString &party, const QString &number, double amount,
                       const QString &document, bool approved = false, const QString &account = QStringLiteral("A"),
                       const QString &remark = {})
    {
        // Every settlement gets date 2026-05-19, invoice FP1, handler 王出纳 and method 现金; the other
        // columns come from the arguments.
        db.exec(QStringLiteral("insert into %1(%2,%3,%4,%5,发票号,经手人,%6,%7,审核标志,备注,%8) "
                               "values(?,?,'2026-05-19',?,'FP1','王出纳','现金',?,?,?,?)")
                    .arg(c(s.table), c(s.partyColumn), c(s.numberColumn), c(s.dateColumn), c(s.amountColumn),
                         c(s.methodColumn), c(s.accountColumn), c(s.documentColumn)),
                {party, number, amount, account, approved ? 1 : 0, remark, document});
    }
    // Counts the side's settlement rows that match where, with v bound to its placeholders.
    int settlements(const finance::SettlementSideInfo &s, const QString &where = {}, const QVariantList &v = {})
    {
        return db.count(s.table.toString(), where, v);
    }
};
