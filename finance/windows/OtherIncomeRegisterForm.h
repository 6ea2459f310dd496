/*
 * Register window for other-income vouchers; VoucherRegisterForm supplies all behaviour,
 * constructed with the OtherIncome kind description.
 */
#pragma once

#include "finance/windows/VoucherRegisterForm.h"

namespace finance {

// 其它费用收入管理
// Form: Tfrm_other_money_input
class OtherIncomeRegisterForm : public VoucherRegisterForm {
    Q_OBJECT
  public:
    explicit OtherIncomeRegisterForm(Tdata &data, QWidget *parent = nullptr)
        : VoucherRegisterForm(data, financeKind(FinanceKind::OtherIncome), parent)
    {}
};

} // namespace finance
