/*
 * Fixes the finance kind on the shared voucher windows. There are two registers and two entry
 * windows, one of each for other income and one of each for other expense. Each constructor only
 * forwards to its base with the descriptor that financeKind returns for its kind, so behaviour
 * lives in VoucherRegisterForm and VoucherEntryForm.
 */
#pragma once

#include "finance/windows/VoucherEntryForm.h"
#include "finance/windows/VoucherRegisterForm.h"

// 其它费用收入管理
class Tfrm_other_money_input : public finance::VoucherRegisterForm {
    Q_OBJECT
  public:
    explicit Tfrm_other_money_input(Tdata &data, QWidget *parent = nullptr)
        : VoucherRegisterForm(data, finance::financeKind(finance::FinanceKind::OtherIncome), parent)
    {}
};

// 其它费用支出管理
class Tfrm_other_money_out : public finance::VoucherRegisterForm {
    Q_OBJECT
  public:
    explicit Tfrm_other_money_out(Tdata &data, QWidget *parent = nullptr)
        : VoucherRegisterForm(data, finance::financeKind(finance::FinanceKind::OtherExpense), parent)
    {}
};

// 新增其它费用收入
class Tfrm_other_money_inadd : public finance::VoucherEntryForm {
    Q_OBJECT
  public:
    // The voucher number is passed through untouched, and what it selects is decided by
    // VoucherEntryForm.
    Tfrm_other_money_inadd(Tdata &data, const QString &number, QWidget *parent = nullptr)
        : VoucherEntryForm(data, finance::financeKind(finance::FinanceKind::OtherIncome), number, parent)
    {}
};

// 新增其它费用支出
class Tfrm_other_money_outadd : public finance::VoucherEntryForm {
    Q_OBJECT
  public:
    Tfrm_other_money_outadd(Tdata &data, const QString &number, QWidget *parent = nullptr)
        : VoucherEntryForm(data, finance::financeKind(finance::FinanceKind::OtherExpense), number, parent)
    {}
};
