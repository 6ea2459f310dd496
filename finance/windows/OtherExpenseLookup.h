#pragma once

#include "finance/windows/VoucherQueryForm.h"

namespace finance {

// 其它费用支出查询: a click on 明细表 or 汇总表 switches without reloading.
// Form: Tfrm_other_out_loc
class OtherExpenseLookup : public VoucherQueryForm {
    Q_OBJECT
  public:
    explicit OtherExpenseLookup(Tdata &data, QWidget *parent = nullptr)
        : VoucherQueryForm(data, financeKind(FinanceKind::OtherExpense), parent)
    {}
};

} // namespace finance
