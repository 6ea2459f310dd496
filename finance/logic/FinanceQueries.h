#pragma once

#include "finance/logic/FinanceKinds.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace finance {

// One statement with its bound values.
struct FinanceStatement {
    QString sql;
    QVariantList values;
};

// The filter area of a register.
struct RegisterFilter {
    QDate from;
    QDate to;
    QString choice;        // item (vouchers) or account (transfers); empty or "全部": no condition
    bool incoming = false; // transfers: the account box filters 转入帐户 instead of 转出帐户
    QString state;         // "全部", "未审核" or "已审核"
    QString remark;
};

// The register's list: dates both ends included, texts by containment, every value bound.
FinanceStatement registerStatement(const FinanceKindInfo &kind, const RegisterFilter &filter);
// 明细账: effective journal rows of the period whose account contains the text ("全部" or empty: every
// account), newest written first.
FinanceStatement journalStatement(const QDate &from, const QDate &to, const QString &account);
// 余额账: every account with its opening amount (帐户初始金额) and balance (帐户余额); no filter applies.
FinanceStatement balanceStatement();
// 明细表 of the approved vouchers of a period whose item contains the text.
FinanceStatement voucherDetailStatement(const FinanceKindInfo &kind, const QDate &from, const QDate &to,
                                        const QString &item);
// 汇总表: one row per item (项目名称) with the sum over every approved voucher of all dates.
FinanceStatement voucherTotalsStatement(const FinanceKindInfo &kind);
// The account box's pattern: "%" + text + "%", or "%%" for an empty text or "全部".
QString containsPattern(const QString &text);

} // namespace finance
