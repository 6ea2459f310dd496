#pragma once

#include "masterdata/windows/PartyMasterForm.h"

namespace masterdata {

// 业务员信息管理: the salesman file.
// Form: Tfrm_ywy_info
class SalesmanForm : public PartyMasterForm {
    Q_OBJECT
  public:
    explicit SalesmanForm(Tdata &data, QWidget *parent = nullptr);
};

} // namespace masterdata
