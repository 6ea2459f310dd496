/*
 * Entry window for other-expense vouchers; it only binds VoucherEntryForm to the OtherExpense
 * kind, passing the number and parent through.
 */
#pragma once

#include "finance/windows/VoucherEntryForm.h"

namespace finance {

// 新增其它费用支出
// Form: Tfrm_other_money_outadd
class OtherExpenseEntryForm : public VoucherEntryForm {
    Q_OBJECT
  public:
    OtherExpenseEntryForm(Tdata &data, const QString &number, QWidget *parent = nullptr)
        : VoucherEntryForm(data, financeKind(FinanceKind::OtherExpense), number, parent)
    {}
};

} // namespace finance
