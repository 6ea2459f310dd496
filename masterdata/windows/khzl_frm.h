/*
 * Customer master window on the party master form; it overrides delete and sort and adds
 * explainPriceKind.
 */
#pragma once

#include "masterdata/windows/PartyMasterForm.h"

// 客户信息管理: the customer file.
class Tfrm_khzl : public masterdata::PartyMasterForm {
    Q_OBJECT
  public:
    explicit Tfrm_khzl(Tdata &data, QWidget *parent = nullptr);

  protected:
    void deleteEntry() override;
    void sortList() override;

  private:
    void explainPriceKind();
};
