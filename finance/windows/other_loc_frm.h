/*
 * Two query windows that differ only in the finance kind they pass to VoucherQueryForm, one for
 * other income and one for other expense; everything else comes from the shared base.
 */
#pragma once

#include "finance/windows/VoucherQueryForm.h"

// 其它费用收入查询
class Tfrm_other_input_loc : public finance::VoucherQueryForm {
    Q_OBJECT
  public:
    explicit Tfrm_other_input_loc(Tdata &data, QWidget *parent = nullptr)
        : VoucherQueryForm(data, finance::financeKind(finance::FinanceKind::OtherIncome), parent)
    {}
};

// 其它费用支出查询: a click on 明细表 or 汇总表 switches without reloading.
class Tfrm_other_out_loc : public finance::VoucherQueryForm {
    Q_OBJECT
  public:
    explicit Tfrm_other_out_loc(Tdata &data, QWidget *parent = nullptr)
        : VoucherQueryForm(data, finance::financeKind(finance::FinanceKind::OtherExpense), parent)
    {}
};
