#pragma once

#include "finance/logic/CashEvents.h"

#include "foundation/logic/documents/DocumentKinds.h"

#include <QStringView>

#include <span>

namespace finance {

// The two sides of settling debts: customers (receivables and receipts) and suppliers (payables and payments).
enum class SettlementSide { Receipt, Payment };

// Whose goods lines a money row's document holds: a sale's or a purchase's.
enum class LineSide { Customer, Supplier };

// The rules that differ between the two sides; the logic reads them, nothing switches on the side. The windows'
// words are in `SettlementSideWords`.
struct SettlementSideInfo {
    SettlementSide side;
    // the open-row table and its columns
    QStringView debtTable;                 // 销售应收款表 / 采购应付款表
    QStringView partyColumn;               // 客户名称 / 供应商
    QStringView codeColumn;                // 应收款编码 / 应付款编码
    QStringView secondDate;                // 收款日期 / 付款日期
    QStringView dueColumn;                 // 应收款 / 应付金额
    QStringView settledColumn;             // 已收款 / 已付金额
    QStringView owedColumn;                // 欠款 / 还欠进货款
    std::span<const QStringView> debtList; // the register's columns, in the side's order
    // the per-party totals' columns: due, settled, owed
    QStringView balanceDue, balanceSettled, balanceOwed;
    // the settlement table and its columns
    QStringView table;          // 销售收款表 / 采购付款表
    QStringView numberColumn;   // 收款单编码 / 付款单编码
    QStringView dateColumn;     // 收款日期 / 付款日期
    QStringView amountColumn;   // 收款金额 / 付款金额
    QStringView methodColumn;   // 收款方式 / 付款方式
    QStringView accountColumn;  // 收款去向 / 付款来源
    QStringView documentColumn; // 处理单号 / 处理单据
    QStringView nettingTable;   // 销售收款冲抵 / 采购付款冲抵: the credits a settlement netted
    TDocumentKind numberKind;   // "SK" / "FK"
    TDocumentKind codeKind;     // "YS" / "YF"
    TDocumentKind entryKind;    // "ysk" / "yfk"
    QStringView entryPrefix;    // "ysk" / "yfk"
    LineSide lines;             // the goods lines a row's document holds
    // approval and delete postings by the sign of the amount
    CashEvent approved, approvedNegative, deleted, deletedNegative;
    QStringView settleRight; // 销售收款管理 / 采购付款管理
    QStringView debtRight;   // 销售应收款管理 / 采购应付款管理
    int panelWaivedSign;     // the settlement panel shows 去零头 with this sign
    bool emptyAmountIsZero;  // an empty amount (or ".") is read as 0 before the checks
    bool approvedDeletable;  // an approved settlement may be deleted
    bool byCard;             // a settlement may be paid from a member card
    // log texts, each followed by a number
    QStringView logNew, logApprove, logDelete, logDebtNew, logDebtEdit, logDebtDelete;
    // the refusals the logic returns
    QStringView noParty, noMethod, amountRefused, negativeRefused, waivedRefused, editRefusalHead, editRefusalTail,
        debtDeleteRefused;
};

const SettlementSideInfo &settlementSide(SettlementSide side);

// The remark of the open row that carries a credit left over.
inline QString offsetRemark()
{
    return QStringLiteral("抵扣负数欠款所生成单据");
}

} // namespace finance
