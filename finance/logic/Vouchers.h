#pragma once

#include "finance/logic/FinanceKinds.h"
#include "finance/logic/FinanceOperator.h"

#include "foundation/logic/Result.h"
#include "foundation/logic/text/Money.h"

#include <QDate>
#include <QString>

class Tdata;

namespace finance {

// What the entry window of other income or expenses holds, as typed.
struct VoucherInput {
    QDate date;
    QString amountText;
    QString item;
    QString method;
    QString account;
    QString handler;
    QString remark;
    QString reference; // 相关单据
    QString customer;  // 付款客户
};

// A voucher that passed the checks: trimmed texts and an exact amount above 0.
struct CheckedVoucher {
    QString date;
    Money amount;
    QString item, method, account, handler, remark, reference, customer;
};

// A stored voucher.
struct VoucherRecord {
    QString number;
    CheckedVoucher values;
    bool approved = false;
};

// The entry's checks in their order, with no database: "请确保：带红色*号的资料不为空!", then
// "请输入金额,且金额不能小于或等于零!".
Result<CheckedVoucher> checkVoucher(const VoucherInput &input);

// Each action below is one transaction with its log row; on failure nothing of it stays. Saving, changing and
// deleting need the kind's register right, approving 审核单据 and reversing 反审单据.
// Saves a new unapproved voucher and returns its number; nothing is posted. `draft` is the number the entry keeps
// for it across its tries: a try after one whose answer was lost changes the voucher that one stored.
Result<QString> saveNewVoucher(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by,
                               const CheckedVoucher &voucher, const QString &draft = {});
// Changes an unapproved voucher; an approved or missing one is refused.
Result<void> saveVoucherEdit(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by, const QString &number,
                             const CheckedVoucher &voucher);
// Deletes an unapproved voucher; its journal rows of earlier cycles stay.
Result<void> deleteVoucher(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by, const QString &number);
// 审核: only where the voucher is still unapproved; posts its amount to its account.
Result<void> approveVoucher(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by, const QString &number);
// 反审: only where the voucher is still approved; posts the reversing row.
Result<void> reverseVoucher(Tdata &data, const FinanceKindInfo &kind, const ActingOperator &by, const QString &number);
Result<VoucherRecord> loadVoucher(const Tdata &data, const FinanceKindInfo &kind, const QString &number);

} // namespace finance
