/*
 * Query window for other-income vouchers; VoucherQueryForm does all the work, given the
 * OtherIncome kind description.
 */
#pragma once

#include "finance/windows/VoucherQueryForm.h"

namespace finance {

// 其它费用收入查询
// Form: Tfrm_other_input_loc
class OtherIncomeLookup : public VoucherQueryForm {
    Q_OBJECT
  public:
    explicit OtherIncomeLookup(Tdata &data, QWidget *parent = nullptr)
        : VoucherQueryForm(data, financeKind(FinanceKind::OtherIncome), parent)
    {}
};

} // namespace finance
