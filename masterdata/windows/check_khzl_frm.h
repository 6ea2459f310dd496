/*
 * Customer picker that defaults to the Name want and overrides only the hook that opens a new
 * window.
 */
#pragma once

#include "masterdata/windows/PartyPickerForm.h"

// 客户档案浏览: the customer picker (see pickCustomer).
class Tfrm_check_khzl : public masterdata::PartyPickerForm {
    Q_OBJECT
  public:
    explicit Tfrm_check_khzl(Tdata &data, masterdata::PartyWants wants = masterdata::PartyWants::Name,
                             QWidget *parent = nullptr);

  protected:
    void openNewWindow() override;
};
