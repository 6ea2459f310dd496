/*
 * Entry window for other-income vouchers; it only binds VoucherEntryForm to the OtherIncome kind,
 * passing the number and parent through.
 */
#pragma once

#include "finance/windows/VoucherEntryForm.h"

namespace finance {

// 新增其它费用收入
// Form: Tfrm_other_money_inadd
class OtherIncomeEntryForm : public VoucherEntryForm {
    Q_OBJECT
  public:
    OtherIncomeEntryForm(Tdata &data, const QString &number, QWidget *parent = nullptr)
        : VoucherEntryForm(data, financeKind(FinanceKind::OtherIncome), number, parent)
    {}
};

} // namespace finance
