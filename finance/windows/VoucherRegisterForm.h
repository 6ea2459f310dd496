#pragma once

#include "finance/windows/FinanceRegisterForm.h"

namespace finance {

// The register of other income or other expenses, with 审核 and 反审; its entry window is VoucherEntryForm.
class VoucherRegisterForm : public FinanceRegisterForm {
    Q_OBJECT
  public:
    VoucherRegisterForm(Tdata &data, const FinanceKindInfo &kind, QWidget *parent = nullptr);

  protected:
    void runEntry(const QString &number) override;
};

} // namespace finance
