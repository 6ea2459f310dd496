#pragma once

#include "finance/windows/FinanceRegisterForm.h"

namespace finance {

// 银行存取款管理: the register of bank transfers; approval only, no 反审.
// Form: Tfrm_bank_access
class BankTransferRegisterForm : public FinanceRegisterForm {
    Q_OBJECT
  public:
    explicit BankTransferRegisterForm(Tdata &data, QWidget *parent = nullptr);

  protected:
    void runEntry(const QString &number) override;
};

} // namespace finance
