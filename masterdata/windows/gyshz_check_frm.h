#pragma once

#include "masterdata/windows/PartyPickerForm.h"

// 供应商档案浏览: the supplier picker. The caller sets SupplierPickNameEdit (and SupplierPickCodeEdit and
// SupplierPickKeyPress) before exec().
class Tfrm_gyshz_check : public masterdata::PartyPickerForm {
    Q_OBJECT
  public:
    explicit Tfrm_gyshz_check(Tdata &data, QWidget *parent = nullptr);

  protected:
    void openNewWindow() override;
};
