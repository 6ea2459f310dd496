#pragma once

#include "masterdata/windows/PartyMasterForm.h"

namespace masterdata {

// 客户信息管理: the customer file.
// Form: Tfrm_khzl
class CustomerForm : public PartyMasterForm {
    Q_OBJECT
  public:
    explicit CustomerForm(Tdata &data, QWidget *parent = nullptr);

  protected:
    void deleteEntry() override;
    void sortList() override;

  private:
    void explainPriceKind();
};

} // namespace masterdata
