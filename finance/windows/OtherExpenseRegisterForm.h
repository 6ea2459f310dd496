/*
 * Register window for other-expense vouchers; VoucherRegisterForm supplies all behaviour,
 * constructed with the OtherExpense kind description.
 */
#pragma once

#include "finance/windows/VoucherRegisterForm.h"

namespace finance {

// 其它费用支出管理
// Form: Tfrm_other_money_out
class OtherExpenseRegisterForm : public VoucherRegisterForm {
    Q_OBJECT
  public:
    explicit OtherExpenseRegisterForm(Tdata &data, QWidget *parent = nullptr)
        : VoucherRegisterForm(data, financeKind(FinanceKind::OtherExpense), parent)
    {}
};

} // namespace finance
