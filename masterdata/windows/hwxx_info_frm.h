#pragma once

#include "masterdata/windows/PartyMasterForm.h"

class QCheckBox;

// 货位信息管理: the locations, each with its own stock table.
class Tfrm_hwxx_info : public masterdata::PartyMasterForm {
    Q_OBJECT
  public:
    explicit Tfrm_hwxx_info(Tdata &data, QWidget *parent = nullptr);

  protected:
    bool asksBeforeDelete() const override;

  private:
    QCheckBox *m_askBeforeDelete;
};
