/*
 * Supplier picker that defaults to the Name want and overrides only the hook that opens a new
 * window, nothing else.
 */
#pragma once

#include "masterdata/windows/PartyPickerForm.h"

// 供应商档案浏览: the supplier picker (see pickSupplier).
class Tfrm_gyshz_check : public masterdata::PartyPickerForm {
    Q_OBJECT
  public:
    explicit Tfrm_gyshz_check(Tdata &data, masterdata::PartyWants wants = masterdata::PartyWants::Name,
                              QWidget *parent = nullptr);

  protected:
    void openNewWindow() override;
};
