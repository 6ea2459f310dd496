#pragma once

#include "masterdata/windows/PartyPickerForm.h"

namespace masterdata {

// 供应商档案浏览: the supplier picker (see pickSupplier).
// Form: Tfrm_gyshz_check
class SupplierPicker : public PartyPickerForm {
    Q_OBJECT
  public:
    explicit SupplierPicker(Tdata &data, PartyWants wants = PartyWants::Name, QWidget *parent = nullptr);

  protected:
    void openNewWindow() override;
};

} // namespace masterdata
