#pragma once

#include "masterdata/windows/PartyPickerForm.h"

// 客户档案浏览: the customer picker. The caller sets CustomerPickNameEdit (and CustomerPickCodeEdit and
// CustomerPickKeyPress) before exec().
class Tfrm_check_khzl : public masterdata::PartyPickerForm {
    Q_OBJECT
  public:
    explicit Tfrm_check_khzl(Tdata &data, QWidget *parent = nullptr);

  protected:
    void openNewWindow() override;
};
