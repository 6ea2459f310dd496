/*
 * Salesman master window on the shared party master form, constructor only.
 */
#pragma once

#include "masterdata/windows/PartyMasterForm.h"

// 业务员信息管理: the salesman file.
class Tfrm_ywy_info : public masterdata::PartyMasterForm {
    Q_OBJECT
  public:
    explicit Tfrm_ywy_info(Tdata &data, QWidget *parent = nullptr);
};
