#pragma once

#include "finance/logic/SettlementSides.h"

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QList>
#include <QString>

class Tdata;

namespace finance {

// One receipt (销售收款表) or payment (采购付款表) row, in the columns' written order.
struct SettlementRow {
    QString party;
    QString number; // "SK…" / "FK…", unique
    QString date;   // "yyyy-mm-dd"
    Money amount;   // negative when a negative open row is settled
    QString invoice;
    QString handler;
    QString method;
    QString account;
    bool approved = false;
    QString remark;
    QString document; // the 处理单据 of the open row it settles
};

// The one writer of receipt and payment rows (the entry windows, the cash sale, the till). Every value bound;
// a number already taken fails (unique index). Expects an open transaction.
Result<void> writeSettlementRow(Tdata &data, const SettlementSideInfo &side, const SettlementRow &row);
// The stored row of a number; NotFound when there is none.
Result<SettlementRow> readSettlementRow(const Tdata &data, const SettlementSideInfo &side, const QString &number);

// What the settlement reads of one open receivable or payable row (the entry window lists the row through its own
// statement).
struct DebtRow {
    QString occurred; // 发生日期
    Money due;
    Money waived;
    Money settled;
    Money owed;
    QString document; // 处理单据
    QString code;     // 应收款编码 / 应付款编码
};

// The nine list columns of a party's "未付清" rows, in the table's own order.
QString openDebtStatement(const SettlementSideInfo &side);
// The party's "未付清" rows (the party name trimmed).
Result<QList<DebtRow>> loadOpenDebts(const Tdata &data, const SettlementSideInfo &side, const QString &party);

} // namespace finance

// moved as bytes when the list grows
Q_DECLARE_TYPEINFO(finance::DebtRow, Q_RELOCATABLE_TYPE);
