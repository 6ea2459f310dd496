#pragma once

#include "finance/logic/SettlementRows.h"
#include "finance/logic/SettlementSides.h"

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QList>
#include <QString>

#include <optional>

namespace finance {

// The sum of the outstanding amounts below 0 over the party's open rows (0 when there are none).
Money NegativeDebtSum(const QList<DebtRow> &rows);
// True when one of the party's open rows has an outstanding amount above 0.
bool HasPositiveDebts(const QList<DebtRow> &rows);

// What the settlement panel shows for one open row; the texts as the labels show them.
struct SettlementPanel {
    QString due, waived, settled, occurred;
    QString restOwed; // 尚欠款: the outstanding amount, less the credit on a positive row
    QString credit;   // 应扣款
    QString amount;   // the amount box, the rest owed at first
};
SettlementPanel settlementPanel(const SettlementSideInfo &side, const DebtRow &row, const QList<DebtRow> &openRows);

// What the operator typed in the panel and the header boxes.
struct SettlementInput {
    QString party;
    QString document, code; // the chosen open row: 处理单据 and row code
    QString restOwed;       // the panel's 尚欠款 as shown
    QString amount;         // the amount box as typed
    QString date;           // "yyyy-mm-dd"
    QString invoice, handler, method, account, remark;
    bool byCard = false; // receipts: 使用会员卡余额
    QString card;        // the card box
    QString cardBalance; // the balance box as shown
};

// The checks before anything is written, in order: (receipts) an empty amount or "." reads "0"; method and
// account; a zero amount only where its text is the rest owed's text; not above the rest owed; a negative amount
// only as the rest owed's text; (card) a balance that covers the amount. Returns the amount.
Result<Money> checkSettlement(const SettlementSideInfo &side, SettlementInput &input);

enum class SettlementCase {
    CreditExceedsDebt, // A: the credit is larger than the row: a new open row carries the rest
    Ordinary,          // B
    NegativeRow,       // C: settling a negative row
};

// The writes of one settlement, planned from the party's open rows as they stand.
struct SettlementPlan {
    SettlementCase kase = SettlementCase::Ordinary;
    bool clearNegatives = false; // every negative open row: settled += outstanding, outstanding 0, "已付清"
    Money currentSettledAdd;     // added to the chosen row's settled amount: the amount and the credit netted
    Money currentOwed;           // the chosen row's new outstanding amount
    QString currentState;        // empty: unchanged; "正待审核" or "已付清"
    bool zeroSettlement = false; // every row of the document: settled = due − waived, "已付清"; receipt approved
    std::optional<Money> offsetRow; // A: a new open row carrying this credit
    std::optional<Money> receipt;   // B and C: the receipt's amount
};

// Plans the settlement of the chosen row with the checked amount; refuses when the row is no longer open or the
// rest owed shown no longer holds (another window changed the party's rows meanwhile), both as NotFound: the
// rows shown are stale.
Result<SettlementPlan> planSettlement(const QList<DebtRow> &openRows, const SettlementInput &input, Money amount);

} // namespace finance
