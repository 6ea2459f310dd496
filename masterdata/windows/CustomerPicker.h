#pragma once

#include "masterdata/windows/PartyPickerForm.h"

namespace masterdata {

// 客户档案浏览: the customer picker (see pickCustomer).
// Form: Tfrm_check_khzl
class CustomerPicker : public PartyPickerForm {
    Q_OBJECT
  public:
    explicit CustomerPicker(Tdata &data, PartyWants wants = PartyWants::Name, QWidget *parent = nullptr);

  protected:
    void openNewWindow() override;
};

} // namespace masterdata
