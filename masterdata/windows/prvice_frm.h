/*
 * Supplier master window on the shared party master form, constructor only.
 */
#pragma once

#include "masterdata/windows/PartyMasterForm.h"

// 供应商信息管理: the supplier file.
class Tfrm_prvice : public masterdata::PartyMasterForm {
    Q_OBJECT
  public:
    explicit Tfrm_prvice(Tdata &data, QWidget *parent = nullptr);
};
