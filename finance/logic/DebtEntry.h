#pragma once

#include "finance/logic/FinanceOperator.h"
#include "finance/logic/SettlementSides.h"

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QDate>
#include <QString>

class Tdata;

namespace finance {

// The boxes of the manual receivable or payable entry, as typed.
struct DebtEntryInput {
    bool isNew = true;
    QString code = {}; // the row's code (edit mode)
    QDate occurred = {}, second = {};
    QString amount = {}, waived = {}, settled = {}; // 应收款, 去零头, 已收款 as typed
    QString party = {}, document = {}, order = {}, remark = {};
    QString draft = {}; // a new row's 处理单据 as the entry keeps it across its tries (empty: none kept)
};

// amount − waived − settled in the general number format, or nothing when a box is no number.
std::optional<QString> outstandingText(const QString &amount, const QString &waived, const QString &settled);

// Saves a row entered by hand, or a change of one, in one transaction with its log row, for an operator holding
// the side's debtRight. The checks in order:
// waived not below the amount; (a change) no receipt or payment names its document; the dates; a party; an
// amount above 0. A change acts on the row by its code and only while it is open (outstanding not 0); a row
// that came from a document keeps its stored amount. A new row tried again after a try whose answer was lost is a
// change of the row that try stored under the draft. Returns the row's code.
Result<QString> saveDebtEntry(Tdata &data, const SettlementSideInfo &side, const ActingOperator &by,
                              const DebtEntryInput &input);
// True when a receipt or payment names the document.
Result<bool> debtHasSettlements(const Tdata &data, const SettlementSideInfo &side, const QString &document);
// Deletes the register's row (its document, code and party) in one transaction with its log row, only while it
// is open and no receipt or payment names its document; an offset row gives back the credits netted under it.
// The operator needs the side's debtRight.
Result<void> deleteDebtRow(Tdata &data, const SettlementSideInfo &side, const ActingOperator &by,
                           const QString &document, const QString &code, const QString &party);

} // namespace finance
