#pragma once

#include "masterdata/windows/PartyMasterForm.h"

namespace masterdata {

// 供应商信息管理: the supplier file.
// Form: Tfrm_prvice
class SupplierForm : public PartyMasterForm {
    Q_OBJECT
  public:
    explicit SupplierForm(Tdata &data, QWidget *parent = nullptr);
};

} // namespace masterdata
