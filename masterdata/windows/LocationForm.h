#pragma once

#include "masterdata/windows/PartyMasterForm.h"

class QCheckBox;

namespace masterdata {

// 货位信息管理: the locations, each with its own stock table.
// Form: Tfrm_hwxx_info
class LocationForm : public PartyMasterForm {
    Q_OBJECT
  public:
    explicit LocationForm(Tdata &data, QWidget *parent = nullptr);

  protected:
    bool asksBeforeDelete() const override;

  private:
    QCheckBox *m_askBeforeDelete;
};

} // namespace masterdata
