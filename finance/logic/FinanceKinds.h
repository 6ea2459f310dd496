#pragma once

#include "finance/logic/CashEvents.h"
#include "foundation/logic/documents/DocumentKinds.h"
#include "foundation/logic/settings/ComboLists.h"

#include <QStringList>
#include <QStringView>

namespace finance {

// The money vouchers that share one register and entry pattern.
enum class FinanceKind { BankTransfer, OtherIncome, OtherExpense };

// Everything that differs between the kinds; windows and logic read it, nothing switches on the kind.
struct FinanceKindInfo {
    FinanceKind kind;
    QStringView table;
    QStringView prefix;
    QStringView numberColumn;
    TDocumentKind numberKind; // the document kind its numbers are taken as
    QStringView dateColumn;
    QStringView itemColumn;      // the item a voucher is named after; empty for transfers
    QStringView methodColumn;    // empty for transfers
    QStringView accountColumn;   // the account a voucher posts to; 转出帐户 for transfers
    QStringView registerColumns; // the register's list columns, comma-separated, in the order shown

    QStringView registerClass;
    QStringView registerCaption;
    QStringView registerRight; // the main window's right for the register
    QStringView entryClass;
    QStringView entryCaption;
    // entry labels: date, amount, item, method, account
    QStringView dateLabel, amountLabel, itemLabel, methodLabel, accountLabel;
    MoneyList itemList; // the items a voucher is named after; for transfers the accounts the register filters
    int itemPage;       // page of the base-lists window for "增加项目>>" (-1: none)

    CashEvent approveEvent; // its side: 借方 for income, 贷方 for expenses
    CashEvent reverseEvent;
    bool reversible; // offers 反审
    QStringView approveHint, reverseHint;
    // operation-log texts, each followed by the number
    QStringView logNew, logEdit, logDelete, logApprove, logReverse;
    QStringView printTemplate, printTitle, exportName;

    // the read-only query of approved vouchers (empty for transfers)
    QStringView queryClass, queryCaption, queryColumns, queryTemplate, queryTitle, queryExportName;
    bool querySwitchReloads; // a click on 明细表/汇总表 reloads (else it only switches)
};

const FinanceKindInfo &financeKind(FinanceKind kind);
QStringList registerColumnsOf(const FinanceKindInfo &kind);
QStringList queryColumnsOf(const FinanceKindInfo &kind);

} // namespace finance
