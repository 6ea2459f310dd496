#pragma once

#include "finance/windows/FinanceRegisterForm.h"

// 银行存取款管理: the register of bank transfers; approval only, no 反审.
class Tfrm_bank_access : public finance::FinanceRegisterForm {
    Q_OBJECT
  public:
    explicit Tfrm_bank_access(Tdata &data, QWidget *parent = nullptr);

  protected:
    void runEntry(const QString &number) override;
};
